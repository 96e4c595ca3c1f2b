/*
 * Stores polygons and tests points against their fills.
 */
#include "platform/engine/nodes/DrawNode.hpp"

namespace engine {

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4f& fill, double borderWidth,
                           const Color4f& border) {
    if (vertices.size() < 3) return;
    polygons_.push_back({vertices, fill, borderWidth, border});
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4f& color) {
    drawPolygon({o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)}, color, 0, color);
}

bool DrawNode::containsPoint(const Vec2& p) const {
    for (const auto& poly : polygons_) {
        // A shape without fill alpha shows at most its border, which does not count as inside.
        if (poly.fill.a <= 0) continue;
        bool inside = false;
        const auto& v = poly.vertices;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            // The edge must span p.y, which also keeps the divisor below from being zero. Each
            // crossing right of p flips inside: in a square from (0, 0) to (4, 4), point (1, 2)
            // crosses only x = 4, so it is inside.
            if (((v[i].y > p.y) != (v[j].y > p.y)) &&
                (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                inside = !inside;
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace engine
