#pragma once
// The base of modal windows: opened once, closed once, with scale animations.
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UIWindow : public UILayer {
public:
    static std::shared_ptr<UIWindow> create(const nlohmann::json& record = nlohmann::json::object());

    bool opening = false;
    bool closing = false;
    // The child named "closeButton" in the window's record, when there is one.
    std::shared_ptr<UIWidget> closeButton;

    void open();
    virtual void executeOpen() {}
    void openWithScale();
    void close();
    // The default close animation, which ends by removing the window.
    virtual void executeClose() { closeWithScale(); }
    void closeWithScale();
    void closeButtonOnClick() { close(); }
    void createComplete() override;
};

}  // namespace korin::display
