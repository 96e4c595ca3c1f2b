/*
 * Lines children up from left to right in two passes over one snapshot of the nodes. The first
 * pass finds the width that one percent is worth; the second sizes, places and completes the
 * visible children. A change to one child can shift its siblings, so it requests a deferred pass
 * over the whole line.
 */
#include "src/korin/display/layouts/HorizontalLayout.hpp"

#include <algorithm>

#include "src/korin/display/Align.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

HorizontalLayout::HorizontalLayout(UILayer* slave, UILayer* container) : LayoutBase(slave, container) {
    gap = record::number(slave->data, "gap", 6);
    childrenAlign = record::text(slave->data, "childrenAlign", Align::BOTTOM);
}

void HorizontalLayout::updateChildDisplay(UIWidget&, bool) { requestDeferredLayout(); }

void HorizontalLayout::doLayout(bool recursion) {
    if (!slaveOnStage()) return;
    // Node order (the order of addition); hidden children count against the share.
    std::vector<std::shared_ptr<UIWidget>> ordered;
    for (auto& node : container->cobj()->getChildren())
        if (auto child = container->childFor(node.get())) ordered.push_back(child);
    double totalPercent = 0, remaining = slave->getWidth();
    for (auto& child : ordered) {
        if (child->percentWidth > 0) totalPercent += child->percentWidth;
        else remaining -= child->getWidth();
    }
    // With a width of 300, one fixed child of 100 and two children at 50 percent, 200 / 100 gives
    // 2 per percent, so each gets 100. Fixed children wider than the slave give 0, never a
    // negative size.
    sizePreHundred = totalPercent > 0 ? std::max(0.0, remaining / totalPercent) : 0;
    double running = 0;
    for (auto& child : ordered) {
        // Completing an earlier child may have removed this one from the container.
        if (!child->getVisible() || child->parent != container) continue;
        geom::Bounds limit = child->getRelativeBounds();
        if (child->percentHeight >= 0) child->setHeight(limit.height() * child->percentHeight / 100);
        if (child->percentWidth >= 0) child->setWidth(child->percentWidth * sizePreHundred);
        geom::Bounds b = child->getBounds();
        double offset = 0;
        if (childrenAlign == Align::TOP) offset = limit.height() - b.height();
        else if (childrenAlign == Align::MIDDLE) offset = (limit.height() - b.height()) / 2;
        // Subtracting b.left puts the visible left edge, not the origin, at the running position.
        child->setPosition(running - b.left, offset - b.bottom);
        running += b.width() + gap;
        doChildLayout(*child, recursion);
    }
}

}  // namespace korin::display
