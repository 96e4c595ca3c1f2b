/*
 * Inverts affine transforms and splits polygons into triangles given as indices into the caller's
 * points. Polygons whose corners all turn one way become a simple fan; others lose one ear at a
 * time until three corners remain. Both paths rest on the sign of cross.
 */
#include "platform/engine/core/Geometry.hpp"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::inverted() const {
    // Scale 2 with tx = 10 has det 4 and inverts to scale 0.5 with tx = -5, so 3 maps to 16 and
    // back to 3.
    const double det = a * d - b * c;
    if (det == 0) return identity();  // degenerate (scale 0): no inverse; map to identity
    const double inv = 1.0 / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

namespace {

// Twice the signed area of o, a, b: positive for a counter-clockwise turn with y up, 0 when they
// lie on one line.
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::vector<int> triangulatePolygon(const std::vector<Vec2>& points) {
    const int n = int(points.size());
    std::vector<int> out;
    if (n < 3) return out;
    // Convex (all turns one way, straight runs allowed): the fan.
    bool left = false, right = false;
    for (int i = 0; i < n; ++i) {
        const double c = cross(points[size_t(i)], points[size_t((i + 1) % n)], points[size_t((i + 2) % n)]);
        left |= c > 0;
        right |= c < 0;
    }
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[size_t(i)] = i;
    if (!(left && right)) {
        // Four points give 0,1,2 and 0,2,3, in the input's winding.
        for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
        return out;
    }
    // Twice the signed area; only its sign matters.
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = points[size_t(i)];
        const Vec2& b = points[size_t((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(ring.begin(), ring.end());  // counter-clockwise from here on

    auto inside = [&](const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
        // Edges count as inside, so a vertex touching the ear blocks it.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            // Adding m first keeps the unsigned index from wrapping at i = 0.
            const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vec2 &a = points[size_t(ia)], &b = points[size_t(ib)], &c = points[size_t(ic)];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat corner: no ear
            bool blocked = false;
            for (size_t j = 0; j < m && !blocked; ++j) {
                const int ij = ring[j];
                if (ij == ia || ij == ib || ij == ic) continue;
                const Vec2& p = points[size_t(ij)];
                // Shares a corner's position under another index and would otherwise block the
                // ear.
                if (p == a || p == b || p == c) continue;  // repeated vertex
                blocked = inside(p, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            // Ends the scan, as m and i no longer fit the shortened ring.
            cut = true;
        }
        if (!cut) break;  // no ear left: degenerate rest
    }
    // Fans whatever remains, normally one triangle, so n points always give n - 2 triangles.
    for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

}  // namespace engine
