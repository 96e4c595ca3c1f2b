/*
 * Sizes and places each child independently of its siblings, so one child can be updated at once
 * without a pass over the container. Percent sizes come first, since the alignment below measures
 * the child's resulting bounds.
 */
#include "src/korin/display/layouts/AbsoluteLayout.hpp"

#include "src/korin/display/Align.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

void AbsoluteLayout::doLayout(bool recursion) {
    if (!slaveOnStage()) return;
    auto children = container->getChildren();  // a child's completion may add or remove
    for (auto& child : children) updateChildDisplay(*child, recursion);
}

void AbsoluteLayout::updateChildDisplay(UIWidget& child, bool recursion) {
    geom::Bounds limit = child.getRelativeBounds();
    // A negative percentage leaves the size alone, while 0 sets it to zero.
    if (child.percentWidth >= 0) child.setWidth(limit.width() * child.percentWidth / 100);
    if (child.percentHeight >= 0) child.setHeight(limit.height() * child.percentHeight / 100);
    const std::string& h = child.horizontalAlign;
    const std::string& v = child.verticalAlign;
    if (h != Align::NONE || v != Align::NONE) {
        geom::Bounds b = child.getBounds();
        double x = child.getX(), y = child.getY();
        // Bounds are measured from the child's origin: with limit.right 200, child.right 10 and
        // b.right 50, x becomes 140 and the right edge lands on 190. An axis without alignment
        // keeps its current coordinate.
        if (h == Align::LEFT) x = limit.left + child.left - b.left;
        else if (h == Align::CENTER) x = (limit.left + limit.right) / 2 + child.center - (b.left + b.right) / 2;
        else if (h == Align::RIGHT) x = limit.right - child.right - b.right;
        if (v == Align::TOP) y = limit.top - child.top - b.top;
        else if (v == Align::MIDDLE) y = (limit.top + limit.bottom) / 2 + child.middle - (b.top + b.bottom) / 2;
        else if (v == Align::BOTTOM) y = limit.bottom + child.bottom - b.bottom;
        child.setPosition(x, y);
    }
    doChildLayout(child, recursion);
}

}  // namespace korin::display
