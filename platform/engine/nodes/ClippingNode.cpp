/*
 * Decides whether a point of the node shows content by asking whether the stencil draws there,
 * then flipping the answer if inverted.
 */
#include "platform/engine/nodes/ClippingNode.hpp"

#include <cmath>

#include "platform/engine/nodes/DrawNode.hpp"
#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto c = std::make_shared<ClippingNode>();
    c->stencil_ = std::move(stencil);
    return c;
}

bool ClippingNode::isPointVisible(const Vec2& p) const {
    // No stencil counts as one that draws nothing, as does an invisible one below: content is
    // hidden, or shown everywhere when inverted.
    if (!stencil_) return inverted_;
    bool drawn = false;
    if (stencil_->isVisible()) {
        // Into the stencil's own space (its transform relative to this node).
        Vec2 local = stencil_->getNodeToParentTransform().inverted().apply(p);
        if (auto* draw = dynamic_cast<const DrawNode*>(stencil_.get())) {
            drawn = draw->containsPoint(local);
        } else if (auto* sprite = dynamic_cast<const Sprite*>(stencil_.get())) {
            const auto& frame = sprite->getSpriteFrame();
            const Size& cs = sprite->getContentSize();
            if (frame && frame->getTexture() && local.x >= 0 && local.y >= 0 && local.x < cs.width &&
                local.y < cs.height && !frame->isRotated()) {
                const Rect& r = frame->getRect();
                int tx = int(r.origin.x + std::floor(local.x));
                // With a height of 10, local.y 9.5 gives floor(0.5) = 0, the frame's top row, and
                // local.y 0.5 gives row 9.
                int ty = int(r.origin.y + std::floor(cs.height - local.y));  // texture rows run down
                double alpha = (frame->getTexture()->pixelAt(tx, ty) & 0xFF) / 255.0;
                // No alpha exceeds 1, so a threshold of 1 needs its own test. At 0.5 an alpha byte
                // of 128 (0.502) passes and 127 (0.498) does not.
                drawn = alphaThreshold_ >= 1 ? alpha > 0 : alpha > alphaThreshold_;
            }
        } else {
            const Size& cs = stencil_->getContentSize();
            drawn = local.x >= 0 && local.y >= 0 && local.x < cs.width && local.y < cs.height;
        }
    }
    return inverted_ ? !drawn : drawn;
}

}  // namespace engine
