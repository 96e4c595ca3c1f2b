/*
 * Stacks children upwards from y = 0, in node order. Heights are shared out before anything is
 * placed, because each position depends on the heights below it. Alignment across the line is
 * taken from each child's own reference rectangle, and any value other than RIGHT or CENTER leaves
 * the child at the left.
 */
#include "src/korin/display/layouts/VerticalLayout.hpp"

#include <algorithm>

#include "src/korin/display/Align.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

VerticalLayout::VerticalLayout(UILayer* slave, UILayer* container) : LayoutBase(slave, container) {
    gap = record::number(slave->data, "gap", 6);
    childrenAlign = record::text(slave->data, "childrenAlign", Align::LEFT);
}

void VerticalLayout::updateChildDisplay(UIWidget&, bool) { requestDeferredLayout(); }

void VerticalLayout::doLayout(bool recursion) {
    if (!slaveOnStage()) return;
    std::vector<std::shared_ptr<UIWidget>> ordered;
    for (auto& node : container->cobj()->getChildren())
        if (auto child = container->childFor(node.get())) ordered.push_back(child);
    // Hidden children are counted here too, so hiding a child does not enlarge the shares of the
    // others.
    double totalPercent = 0, remaining = slave->getHeight();
    for (auto& child : ordered) {
        if (child->percentHeight > 0) totalPercent += child->percentHeight;
        else remaining -= child->getHeight();
    }
    // With a height of 400, a fixed child of 100 and children at 25 and 75 percent, one percent is
    // worth 3, giving 75 and 225. The test for zero also avoids a division by zero.
    sizePreHundred = totalPercent > 0 ? std::max(0.0, remaining / totalPercent) : 0;
    // The first child sits at the bottom edge, each following one above it.
    double running = 0;
    for (auto& child : ordered) {
        // The snapshot keeps a removed child alive, but it must not be placed any more.
        if (!child->getVisible() || child->parent != container) continue;
        geom::Bounds limit = child->getRelativeBounds();
        if (child->percentWidth >= 0) child->setWidth(limit.width() * child->percentWidth / 100);
        if (child->percentHeight >= 0) child->setHeight(child->percentHeight * sizePreHundred);
        geom::Bounds b = child->getBounds();
        double offset = 0;
        if (childrenAlign == Align::RIGHT) offset = limit.width() - b.width();
        else if (childrenAlign == Align::CENTER) offset = (limit.width() - b.width()) / 2;
        child->setPosition(offset - b.left, running - b.bottom);
        running += b.height() + gap;
        doChildLayout(*child, recursion);
    }
}

}  // namespace korin::display
