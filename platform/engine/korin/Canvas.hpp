#pragma once
// The movable content holder of a scroll widget: a plain node whose position is the scroll
// offset. Opacity cascades into the content so fading the scroll widget fades it.
#include "platform/engine/core/Node.hpp"

namespace korin {

class Canvas : public engine::Node {
public:
    static std::shared_ptr<Canvas> create();
    Canvas();
};

}  // namespace korin
