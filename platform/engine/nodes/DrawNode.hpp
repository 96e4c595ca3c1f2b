#pragma once
// Vector shapes in the node's space: filled polygons with a border. A stencil of a
// clipping node is usually one of these.
#include <vector>

#include "platform/engine/core/Node.hpp"

namespace engine {

struct Color4f {
    double r = 1, g = 1, b = 1, a = 1;
};

class DrawNode : public Node {
public:
    NodeKind kind() const override { return NodeKind::DrawNode; }
    struct Polygon {
        std::vector<Vec2> vertices;
        Color4f fill;
        double borderWidth = 0;
        Color4f border;
    };
    static std::shared_ptr<DrawNode> create() { return std::make_shared<DrawNode>(); }

    void drawPolygon(const std::vector<Vec2>& vertices, const Color4f& fill, double borderWidth,
                     const Color4f& border);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4f& color);
    void clear() { polygons_.clear(); }
    const std::vector<Polygon>& polygons() const { return polygons_; }
    // Even-odd point-in-polygon over every filled shape (node space).
    bool containsPoint(const Vec2& p) const;

private:
    std::vector<Polygon> polygons_;
};

}  // namespace engine
