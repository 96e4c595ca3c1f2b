#pragma once
// Shows its children only where the stencil node lets them through: where the stencil draws
// (a DrawNode's filled shapes, a sprite's pixels with alpha above the threshold), or, when
// inverted, everywhere else. The stencil is not a child; it lives in this node's space.
#include "platform/engine/core/Node.hpp"

namespace engine {

class ClippingNode : public Node {
public:
    NodeKind kind() const override { return NodeKind::ClippingNode; }
    static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil = nullptr);

    void setStencil(std::shared_ptr<Node> stencil) { stencil_ = std::move(stencil); }
    const std::shared_ptr<Node>& getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Stencil pixels with alpha above this (0..1) count; 1 means any drawn pixel counts.
    void setAlphaThreshold(double threshold) { alphaThreshold_ = threshold; }
    double getAlphaThreshold() const { return alphaThreshold_; }

    // Whether content at this point of the node's space is shown.
    bool isPointVisible(const Vec2& nodePoint) const;

private:
    std::shared_ptr<Node> stencil_;
    bool inverted_ = false;
    double alphaThreshold_ = 1;
};

}  // namespace engine
