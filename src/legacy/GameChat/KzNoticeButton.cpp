/*
 * Builds a tappable icon from a sprite frame and turns touch phases into a press animation and a
 * callback. The touch layer is a child of the icon, but its handler tests positions against the
 * icon itself. The badge is separate from construction: it appears once update_button is called
 * with a count above 1.
 */
#include "src/legacy/GameChat/KzNoticeButton.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

KzNoticeButton::KzNoticeButton(const std::string& icon_name, std::function<void()> callback)
    : callback_func_(std::move(callback)) {
    name_ = "KzNoticeButton";
    auto frame = kz_sprite_frame(icon_name);
    core_ = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!core_) core_ = engine::Node::create();  // a missing frame still leaves a tappable node

    layer_ = std::make_shared<KzLayer>();
    add_child(layer_);
    layer_->set_enable_touch(true);
    // The handler captures this, so it tests the token before touching a member; once the icon is
    // gone, touches are refused.
    const auto alive = life_token();
    layer_->register_touch_handler([this, alive](const std::string& phase, double x, double y, int) {
        if (alive.expired()) return false;
        if (phase == PHASE_BEGAN) {
            if (!is_in_pos(x, y)) return false;
            run_action(engine::ScaleTo::create(PRESS_TIME, PRESS_SCALE));
            return true;
        }
        // A cancelled touch restores the size but does not run the callback.
        if (phase == PHASE_CANCELLED) run_action(engine::ScaleTo::create(PRESS_TIME, 1.0));
        if (phase == PHASE_ENDED) {
            run_action(engine::ScaleTo::create(PRESS_TIME, 1.0));
            if (is_in_pos(x, y) && callback_func_) {
                // Without the copy, the function object could be destroyed while it is still
                // running.
                auto callback = callback_func_;  // the tap usually removes this icon
                callback();
            }
        }
        return false;
    });
}

void KzNoticeButton::update_button(int count) {
    // The old badge goes first, so repeated calls do not stack badges, and a count that falls from
    // 2 to 1 leaves none.
    if (num_bg_) num_bg_->remove_from_parent();
    if (num_label_) num_label_->remove_from_parent();
    num_bg_.reset();
    num_label_.reset();
    if (count <= 1) return;
    const LegacyPoint centre = get_center();
    num_bg_ = add_sprite("frameui_msg_num", {centre.x + 15 * g_res, centre.y - 14 * g_res});
    num_label_ = std::make_shared<KzLabelTTF>(std::to_string(count), "Arial", 20);
    num_label_->set_color(KzColor::create(1));
    num_label_->set_position(centre.x + 15 * g_res, centre.y - 14 * g_res);
    add_child(num_label_, 1);
}
