#pragma once
// The layer above every scene's content that shows modal windows over a dimming mask.
#include <vector>

#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UIWindow;

class UIPopup : public UILayer {
public:
    static constexpr double MASK_FADE = 0.2;      // s
    static constexpr double AUTO_CLOSE_LOCK = 0.5;  // s

    static std::shared_ptr<UIPopup> create(const nlohmann::json& record = nlohmann::json::object());

    // setup keys: prevent (true), alpha (0.6), center (true), pos {x, y}, autoClose.
    void show(const std::shared_ptr<UIWindow>& view, const nlohmann::json& setup = nlohmann::json::object());

protected:
    void construct(const nlohmann::json& record) override;

private:
    void fadeMaskNextFrame(const std::shared_ptr<UILayer>& mask);
    // Masks whose window left the stage this frame. Kept as a list so that several
    // windows closed in one frame all fade their masks.
    std::vector<std::weak_ptr<UILayer>> pendingFades_;
};

}  // namespace korin::display
