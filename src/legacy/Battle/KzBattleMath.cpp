#include "src/legacy/Battle/KzBattleMath.hpp"

#include <cmath>

namespace KzBattleMath {

namespace {

constexpr double HALF_PI = PI / 2;
constexpr double QUARTER_PI = PI / 4;

// Taylor series on [-π/4, π/4]; 11 terms leave an error far below one ulp of the result.
double sin_core(double x) {
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 11; ++n) {
        term = -term * x2 / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

double cos_core(double x) {
    const double x2 = x * x;
    double term = 1, sum = 1;
    for (int n = 1; n <= 11; ++n) {
        term = -term * x2 / ((2.0 * n - 1) * (2.0 * n));
        sum += term;
    }
    return sum;
}

// atan on [0, 1] by argument halving and the alternating series.
double atan_core(double t) {
    // atan(t) = 2 atan(t / (1 + sqrt(1 + t²))): two halvings bring t below 0.2.
    double scale = 1;
    for (int i = 0; i < 2; ++i) {
        t = t / (1 + std::sqrt(1 + t * t));
        scale *= 2;
    }
    const double t2 = t * t;
    double term = t, sum = t;
    for (int n = 1; n <= 14; ++n) {
        term = -term * t2;
        sum += term / (2.0 * n + 1);
    }
    return sum * scale;
}

}  // namespace

double sqrt(double v) {
    return std::sqrt(v);  // IEEE correctly rounded
}

double sin(double a) {
    // Quadrant k = nearest multiple of π/2; r in [-π/4, π/4].
    const double k = std::floor(a / HALF_PI + 0.5);
    const double r = a - k * HALF_PI;
    const long q = static_cast<long>(k) & 3;
    if (r > QUARTER_PI + 1e-12 || r < -QUARTER_PI - 1e-12) return sin_core(r);  // huge angles: best effort
    switch (q) {
        case 0:
            return sin_core(r);
        case 1:
            return cos_core(r);
        case 2:
            return -sin_core(r);
        default:
            return -cos_core(r);
    }
}

double cos(double a) {
    const double k = std::floor(a / HALF_PI + 0.5);
    const double r = a - k * HALF_PI;
    const long q = static_cast<long>(k) & 3;
    switch (q) {
        case 0:
            return cos_core(r);
        case 1:
            return -sin_core(r);
        case 2:
            return -cos_core(r);
        default:
            return sin_core(r);
    }
}

double atan2(double y, double x) {
    if (x == 0 && y == 0) return 0;
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a = ay <= ax ? atan_core(ay / ax) : HALF_PI - atan_core(ax / ay);
    if (x < 0) a = PI - a;
    return y < 0 ? -a : a;
}

double deg_to_rad(double deg) {
    return deg * PI / 180;
}

double rad_to_deg(double rad) {
    return rad * 180 / PI;
}

void direction_vector(int k, double& c, double& s) {
    constexpr double H = 0.70710678118654757;  // √2 / 2, rounded
    static const double table[8][2] = {{1, 0}, {H, H}, {0, 1}, {-H, H}, {-1, 0}, {-H, -H}, {0, -1}, {H, -H}};
    if (k < 1) k = 1;
    if (k > 8) k = 8;
    c = table[k - 1][0];
    s = table[k - 1][1];
}

}  // namespace KzBattleMath
