#pragma once
// The movable content holder of a scroll widget: a plain node whose position is the scroll
// offset. Opacity cascades into the content so fading the scroll widget fades it.
#include "platform/engine/core/Node.hpp"

namespace korin {

class Canvas : public engine::Node {
public:
    static std::shared_ptr<Canvas> create();
    Canvas();

    // Lets go for good (removed with clean-up) of every child lying wholly outside the
    // parent's rectangle (0, 0, width, height) at the canvas's current position: content
    // scrolled out of view of a list that will not move again. Nothing without a parent.
    void destructiveCulling();
};

}  // namespace korin
