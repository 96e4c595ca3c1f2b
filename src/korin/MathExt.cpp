#include "src/korin/MathExt.hpp"

#include <chrono>
#include <cmath>
#include <vector>

namespace korin::math {

bool equal(double a, double b) {
    const double d = a - b;
    return d >= -0.000001 && d <= 0.000001;
}

double sqrt2(double a, double b) {
    return std::sqrt(a * a + b * b);
}

int sign(double a) {
    return a < 0 ? -1 : 1;
}

ProbTable::ProbTable(RandomSource& random) {
    for (int v = 1; v <= 100; ++v) {
        const bool fewOnes = v <= 50;
        const uint8_t start = fewOnes ? 0 : 1;
        const int inserts = fewOnes ? v : 100 - v;
        std::vector<uint8_t> row(static_cast<size_t>(100 - inserts), start);
        for (int i = 0; i < inserts; ++i) {
            const int64_t pos = random.uniform(1, static_cast<int64_t>(row.size()));
            row.insert(row.begin() + (pos - 1), static_cast<uint8_t>(1 - start));
        }
        for (int c = 0; c < 100; ++c) cells_[v - 1][c] = row[c];
    }
}

const ProbTable& ProbTable::shared() {
    static const ProbTable table = [] {
        Random random(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        for (int i = 0; i < 10; ++i) random.next();
        return ProbTable(random);
    }();
    return table;
}

bool prob(double value) {
    return prob(value, Random::shared());
}

bool prob(double value, RandomSource& random, const ProbTable& table) {
    double floored = std::floor(value);
    if (!(floored >= 1)) floored = 1;  // also NaN
    if (floored > 100) floored = 100;
    const int column = static_cast<int>(random.uniform(1, 100));
    return table.at(static_cast<int>(floored), column);
}

}  // namespace korin::math
