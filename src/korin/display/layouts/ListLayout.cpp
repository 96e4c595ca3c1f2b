#include "src/korin/display/layouts/ListLayout.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/display/UIList.hpp"

namespace korin::display {

ListLayout::ListLayout(UIList* listIn, UILayer* canvas) : LayoutBase(listIn, canvas), list(listIn) {}

void ListLayout::doLayout(bool recursion) {
    auto renderers = list->orderedChildren;  // a completion hook may change the list
    int n = 0;
    for (auto& child : renderers)
        if (child->hasNode() && child->getVisible()) setChildPosition(*child, ++n, recursion);
}

void ListLayout::setChildPosition(UIWidget& child, int n, bool recursion) {
    // A share of the list's width: the canvas takes the content's size, so a share of
    // the canvas would shrink to nothing once an empty list was measured.
    if (child.percentWidth >= 0) child.setWidth(list->getWidth() * child.percentWidth / 100);
    kzAssert(child.percentHeight < 0, "UIList: a renderer cannot have a percent height");
    geom::Bounds b = child.getBounds();
    child.setPosition(-b.left, -n * (b.height() + list->gap) - b.bottom);
    doChildLayout(child, recursion);
}

}  // namespace korin::display
