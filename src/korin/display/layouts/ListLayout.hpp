#pragma once
// Places a list's renderers one below the other on its canvas, in the order of the
// provider's items: renderer n spans from -n * (height + gap) up to -n * (height + gap)
// + height below the canvas's origin.
#include "src/korin/display/supports/LayoutBase.hpp"

namespace korin::display {

class UIList;

class ListLayout : public LayoutBase {
public:
    ListLayout(UIList* list, UILayer* canvas);

    // Numbers the visible renderers from 1 and places each.
    void doLayout(bool recursion = true) override;
    // n counts from 1. A percent width is a share of the list's width; a percent height
    // is refused.
    virtual void setChildPosition(UIWidget& child, int n, bool recursion = true);

protected:
    UIList* list;
};

}  // namespace korin::display
