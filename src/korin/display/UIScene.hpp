#pragma once
// A full-screen layer that the application object stacks. Its pop-up layer lies above
// every other child; `assets` are the pictures it needs while shown.
#include <set>
#include <string>

#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UIPopup;

class UIScene : public UILayer {
public:
    static constexpr int POPUP_ORDER = 268435455;
    static std::shared_ptr<UIScene> create(const nlohmann::json& record = nlohmann::json::object());

    std::shared_ptr<UIPopup> popup;
    std::set<std::string> assets;
    // The scene's main view; its record's `symbol` is reported when the scene comes back.
    std::shared_ptr<UIWidget> view;

    // Run by the application object once the scene is on the stage.
    virtual void onCreate() {}

protected:
    void construct(const nlohmann::json& record) override;
};

}  // namespace korin::display
