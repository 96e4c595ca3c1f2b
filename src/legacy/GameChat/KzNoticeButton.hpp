#pragma once
// One parked-message icon on the HUD: a sprite of the icon frame with its own touch layer and,
// for more than one parked message, a count badge. A touch that begins inside the icon is
// claimed and grows the icon; when it ends the icon shrinks back and, ended inside, runs the
// tap callback.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Misc/KzNode.hpp"

class KzLayer;
class KzSprite;
class KzLabelTTF;

class KzNoticeButton : public KzNode {
public:
    static constexpr double PRESS_SCALE = 1.25;
    static constexpr double PRESS_TIME = 0.05;  // seconds

    KzNoticeButton(const std::string& icon_name, std::function<void()> callback);

    // Redraws the badge: none for a count of 1 or less.
    void update_button(int count);

    std::function<void()> callback_func_;
    std::shared_ptr<KzLayer> layer_;
    std::shared_ptr<KzSprite> num_bg_;
    std::shared_ptr<KzLabelTTF> num_label_;
};
