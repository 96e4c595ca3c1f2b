/*
 * Creates the content node of a scroll area and discards children that its position has moved out
 * of the parent's rectangle.
 */
#include "platform/engine/korin/Canvas.hpp"

namespace korin {

std::shared_ptr<Canvas> Canvas::create() { return std::make_shared<Canvas>(); }

Canvas::Canvas() { setCascadeOpacityEnabled(true); }

void Canvas::destructiveCulling() {
    Node* window = getParent();
    if (!window) return;
    const engine::Size& size = window->getContentSize();
    const engine::Vec2 offset = getPosition();
    auto children = getChildren();  // copy: removal reorders the list
    for (auto& child : children) {
        engine::Rect box = child->getBoundingBox();
        double left = box.getMinX() + offset.x, right = box.getMaxX() + offset.x;
        double bottom = box.getMinY() + offset.y, top = box.getMaxY() + offset.y;
        // The comparisons are strict, so a child that only touches an edge (right == 0) stays.
        if (right < 0 || left > size.width || top < 0 || bottom > size.height) removeChild(child.get(), true);
    }
}

}  // namespace korin
