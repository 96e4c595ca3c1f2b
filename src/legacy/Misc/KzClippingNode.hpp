#pragma once
// A node that shows its children only inside a stencil. The default stencil is the filled
// rectangle (0, 0)-(width, height) of the node's own space. Every geometric query (the
// anchor getters and the hit test) uses the width and height given at construction; the
// engine node's content size is never set, and a new stencil changes none of them.
#include <memory>

#include "src/legacy/Misc/KzNode.hpp"

class KzSprite;

class KzClippingNode : public KzNode {
public:
    explicit KzClippingNode(double width = 0, double height = 0);
    // Replaces the stencil with the engine node.
    void set_stencil(std::shared_ptr<engine::Node> stencil);

    double width_ = 0;
    double height_ = 0;

protected:
    std::optional<LegacySize> geometry_box() const override { return LegacySize{width_, height_}; }
};

// A clipping node whose stencil is a sprite's shape: content shows where the sprite's alpha
// is above 0.05, or, inverted, only where it is not.
class KzClippingSprite : public KzClippingNode {
public:
    using KzClippingNode::KzClippingNode;
    void set_sprite(const KzSprite& sprite, bool intvert = false);
};

// The module also holds the scroll view and the clipped list built on it.
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScrollView.hpp"
