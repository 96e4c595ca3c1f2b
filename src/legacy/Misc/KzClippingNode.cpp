/*
 * Wraps an engine clipping node whose stencil starts as a rectangle and can be swapped for any
 * engine node or a sprite's shape.
 */
#include "src/legacy/Misc/KzClippingNode.hpp"

#include "platform/engine/nodes/ClippingNode.hpp"
#include "platform/engine/nodes/DrawNode.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzClippingNode::KzClippingNode(double width, double height) : width_(width), height_(height) {
    auto stencil = engine::DrawNode::create();
    const engine::Color4f white{1, 1, 1, 1};
    stencil->drawPolygon({{0, 0}, {width, 0}, {width, height}, {0, height}}, white, 1, white);
    auto clip = engine::ClippingNode::create(stencil);
    clip->setInverted(false);
    core_ = clip;
}

// Does nothing when core_ is not a clipping node. Inversion and alpha threshold stay as they were,
// including values left by set_sprite.
void KzClippingNode::set_stencil(std::shared_ptr<engine::Node> stencil) {
    if (auto* clip = dynamic_cast<engine::ClippingNode*>(core_.get())) clip->setStencil(std::move(stencil));
}

void KzClippingSprite::set_sprite(const KzSprite& sprite, bool intvert) {
    auto* clip = dynamic_cast<engine::ClippingNode*>(core_.get());
    if (!clip) return;
    // The sprite's own engine node becomes the stencil, not a copy, so later changes to that node
    // also change the clipping.
    clip->setStencil(sprite.core_);
    clip->setInverted(intvert);
    clip->setAlphaThreshold(0.05);
}

static KzModuleRegistrar registrar("legacy.Misc.KzClippingNode", [] { return std::any{}; });
