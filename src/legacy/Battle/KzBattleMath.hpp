#pragma once
// Trigonometry for battle logic. Lockstep clients must compute identical doubles, so the
// battle never calls the platform's libm: these use only +, -, ×, ÷ and sqrt, which IEEE
// rounds the same everywhere. Angles in radians unless the name says degrees.
namespace KzBattleMath {

inline constexpr double PI = 3.14159265358979311600;

double sin(double a);
double cos(double a);
double atan2(double y, double x);
double sqrt(double v);
double deg_to_rad(double deg);
double rad_to_deg(double rad);
// The unit vector of pad direction k (1 right ... 8 right-near, 45° apart), exact for the
// eight directions: (cos, sin).
void direction_vector(int k, double& c, double& s);

}  // namespace KzBattleMath
