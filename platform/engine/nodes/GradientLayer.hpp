#pragma once
// A layer filled with a linear gradient from the start colour and opacity to the end ones
// along `vector` (default (0, -1): from top to bottom). The node's own opacity scales both.
#include "platform/engine/nodes/ColorLayer.hpp"

namespace engine {

class GradientLayer : public ColorLayer {
public:
    NodeKind kind() const override { return NodeKind::GradientLayer; }
    static std::shared_ptr<GradientLayer> create(const Color3& start, uint8_t startOpacity, const Color3& end,
                                                 uint8_t endOpacity, const Vec2& vector = Vec2(0, -1));
    const Color3& getStartColor() const { return start_; }
    const Color3& getEndColor() const { return end_; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    const Vec2& getVector() const { return vector_; }
    void setStartColor(const Color3& c) { start_ = c; }
    void setEndColor(const Color3& c) { end_ = c; }
    void setStartOpacity(uint8_t o) { startOpacity_ = o; }
    void setEndOpacity(uint8_t o) { endOpacity_ = o; }
    void setVector(const Vec2& v) { vector_ = v; }

private:
    Color3 start_, end_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    Vec2 vector_{0, -1};
};

}  // namespace engine
