#pragma once
// A mutable two-dimensional point of the gesture detector.
#include "src/korin/MathExt.hpp"

namespace korin::display {

struct Point {
    double x = 0, y = 0;

    void set(double px, double py) {
        x = px;
        y = py;
    }
    void setVector(const Point& other) { set(other.x, other.y); }
    double distance(const Point& other) const { return math::sqrt2(other.x - x, other.y - y); }
};

}  // namespace korin::display
