/*
 * Supplies a VerticalLayout through the makeLayout hook, with the layer itself as both arguments;
 * create uses the class name UIVLayer.
 */
#include "src/korin/display/UIVLayer.hpp"

#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/layouts/VerticalLayout.hpp"

namespace korin::display {

std::shared_ptr<UIVLayer> UIVLayer::create(const nlohmann::json& record) {
    return makeWidget<UIVLayer>("UIVLayer", record);
}

std::shared_ptr<LayoutBase> UIVLayer::makeLayout() { return std::make_shared<VerticalLayout>(this, this); }

}  // namespace korin::display
