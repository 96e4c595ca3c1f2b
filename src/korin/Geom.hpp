#pragma once
// Rectangle and bounds records of the widgets (points of the design resolution).
namespace korin::geom {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct Bounds {
    double left = 0, right = 0, bottom = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

inline Rect rect(double x, double y, double width, double height) {
    return Rect{x, y, width, height};
}
inline Bounds bounds(double left, double right, double bottom, double top) {
    return Bounds{left, right, bottom, top};
}

}  // namespace korin::geom
