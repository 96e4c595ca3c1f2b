/*
 * Maps the layout's rectangle to world space for clipping and keeps the background node in step
 * with the layout. That node is outside the child list, so its size, drawing, enter, exit and
 * cleanup are forwarded by hand in the overrides. A new override that has to reach the background
 * must forward in the same way.
 */
#include "platform/engine/nodes/Layout.hpp"

#include <algorithm>

#include "platform/engine/nodes/NineSliceSprite.hpp"

namespace engine {

Rect Layout::getClippingRect() const {
    const Size& s = getContentSize();
    // All four corners are mapped, since under rotation any of them can be the extreme one.
    Vec2 c[4] = {convertToWorldSpace(Vec2(0, 0)), convertToWorldSpace(Vec2(s.width, 0)),
                 convertToWorldSpace(Vec2(0, s.height)), convertToWorldSpace(Vec2(s.width, s.height))};
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Layout::setBackGroundNode(std::shared_ptr<Node> node) {
    // The old background leaves the scene before it is replaced; passing null just removes it.
    if (background_ && running_) background_->onExit();
    background_ = std::move(node);
    if (!background_) return;
    background_->setIgnoreAnchorPointForPosition(true);
    background_->setPosition(0, 0);
    if (auto* s9 = dynamic_cast<NineSliceSprite*>(background_.get())) s9->setContentSize(getContentSize());
    // A node set while the layout runs has missed onEnter, so it is entered here.
    if (running_) background_->onEnter();
}

void Layout::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (auto* s9 = dynamic_cast<NineSliceSprite*>(background_.get())) s9->setContentSize(size);
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Background first, in this node's space, so every child covers it.
    if (background_) background_->visit(renderer, getNodeToParentTransform().then(parentToWorld));
    Node::visit(renderer, parentToWorld);
}

void Layout::onEnter() {
    Node::onEnter();
    if (background_) background_->onEnter();
}

void Layout::onExit() {
    // Exit runs in the reverse order of onEnter: background first, then the node itself.
    if (background_) background_->onExit();
    Node::onExit();
}

void Layout::cleanup() {
    if (background_) background_->cleanup();
    Node::cleanup();
}

}  // namespace engine
