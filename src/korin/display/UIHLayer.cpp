/*
 * Builds a layer widget that starts with a HorizontalLayout, with the layer itself as both
 * arguments, in place of UILayer's AbsoluteLayout.
 */
#include "src/korin/display/UIHLayer.hpp"

#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/layouts/HorizontalLayout.hpp"

namespace korin::display {

std::shared_ptr<UIHLayer> UIHLayer::create(const nlohmann::json& record) {
    return makeWidget<UIHLayer>("UIHLayer", record);
}

std::shared_ptr<LayoutBase> UIHLayer::makeLayout() { return std::make_shared<HorizontalLayout>(this, this); }

}  // namespace korin::display
