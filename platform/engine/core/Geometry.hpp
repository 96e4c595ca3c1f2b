#pragma once
// Plain value types of the node tree. Units are points of the design resolution;
// angles are degrees, clockwise positive (screen convention of the node tree).
#include <cstdint>
#include <vector>

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;
    Vec2() = default;
    Vec2(double x_, double y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double s) const { return {x * s, y * s}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Size {
    double width = 0;
    double height = 0;
    Size() = default;
    Size(double w, double h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    double getMinX() const { return origin.x; }
    double getMaxX() const { return origin.x + size.width; }
    double getMinY() const { return origin.y; }
    double getMaxY() const { return origin.y + size.height; }
    // Edges included.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
};

struct Color3 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    Color3() = default;
    Color3(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    // Packed form r x 65536 + g x 256 + b (0xRRGGBB).
    static Color3 fromPacked(uint32_t packed) {
        return {uint8_t((packed >> 16) & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t(packed & 0xFF)};
    }
    uint32_t packed() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
    bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
};

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this, then `outer` (outer * this).
    AffineTransform then(const AffineTransform& o) const {
        AffineTransform r;
        r.a = o.a * a + o.c * b;
        r.b = o.b * a + o.d * b;
        r.c = o.a * c + o.c * d;
        r.d = o.b * c + o.d * d;
        r.tx = o.a * tx + o.c * ty + o.tx;
        r.ty = o.b * tx + o.d * ty + o.ty;
        return r;
    }
    AffineTransform inverted() const;
};

// Triangles covering a simple polygon (either winding), as index triples into `points`.
// Convex polygons give the plain fan; concave ones are cut by ear clipping. Degenerate
// rests (self-intersecting or collinear) are finished with a fan rather than dropped.
// O(n^2) in the vertex count; meant for the few-vertex shapes of draw nodes.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& points);

}  // namespace engine
