/*
 * Builds a layer at full size with a pop-up layer of its own.
 */
#include "src/korin/display/UIScene.hpp"

#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/UIPopup.hpp"

namespace korin::display {

std::shared_ptr<UIScene> UIScene::create(const nlohmann::json& record) { return makeWidget<UIScene>("UIScene", record); }

void UIScene::construct(const nlohmann::json& rec) {
    UILayer::construct(rec);
    // Written after the base construct, so they replace any percentages from the record.
    percentWidth = 100;
    percentHeight = 100;
    popup = UIPopup::create();
    addChild(popup, POPUP_ORDER);
}

}  // namespace korin::display
