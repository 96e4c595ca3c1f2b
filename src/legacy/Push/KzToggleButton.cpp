/*
 * Lays out an on/off pair on one line and keeps one of its two marks visible. Both buttons feed
 * turn_on, which swaps the marks, records the state and then runs the callback for the new state.
 * A caller that turns the toggle before register_func sets the first state without any callback
 * running.
 */
#include "src/legacy/Push/KzToggleButton.hpp"

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

namespace {

constexpr int kDescColor = 2;

std::shared_ptr<KzSprite> mark_on(KzButton& button, const std::string& frame_type, const std::string& picture) {
    auto mark = std::make_shared<KzSprite>();
    if (frame_type == "plist")
        mark->set_sprite_from_frame_name(picture);
    else
        mark->set_sprite_from_file(picture);
    // The mark is centred by the button's own content size; a button without a size gets its mark
    // at (0, 0).
    const auto size = button.get_content_size().value_or(LegacySize{0, 0});
    mark->set_anchor_point(0.5, 0.5);
    mark->set_position(size.width / 2, size.height / 2);
    button.add_child(mark, 1);
    return mark;
}

}  // namespace

KzToggleButton::KzToggleButton(const std::string& frame_type, const std::string& button_picture,
                               const std::string& mark_picture, const std::string& description,
                               const std::string& on_text, const std::string& off_text) {
    // The button callbacks test this token before they touch the toggle, so a press that arrives
    // after its end does nothing.
    const auto alive = life_token();
    lbl_desc = add_label_ttf(description, 20, {0, 0}, kDescColor, std::make_pair(0.0, 0.5));
    add_label_ttf(on_text, 20, {90 * g_res, 0}, 1, std::make_pair(0.0, 0.5));
    on_btn_ = std::make_shared<KzButton>(frame_type, button_picture, [this, alive] {
        if (!alive.expired()) turn_on(true);
    });
    on_btn_->set_anchor_point(0, 0.5);
    on_btn_->set_position(129 * g_res, 0);
    add_child(on_btn_);
    add_label_ttf(off_text, 20, {205 * g_res, 0}, 1, std::make_pair(0.0, 0.5));
    off_btn_ = std::make_shared<KzButton>(frame_type, button_picture, [this, alive] {
        if (!alive.expired()) turn_on(false);
    });
    off_btn_->set_anchor_point(0, 0.5);
    off_btn_->set_position(245 * g_res, 0);
    add_child(off_btn_);
    on_selected_icon_ = mark_on(*on_btn_, frame_type, mark_picture);
    off_selected_icon_ = mark_on(*off_btn_, frame_type, mark_picture);
}

void KzToggleButton::register_func(std::function<void()> on_function, std::function<void()> off_function) {
    on_callback_ = std::move(on_function);
    off_callback_ = std::move(off_function);
}

void KzToggleButton::turn_on(bool state) {
    // is_on_ is empty until the first call, so turn_on(false) on a new toggle still hides the on
    // mark. Pressing the chosen button again stops here and runs no callback.
    if (is_on_ == state) return;
    on_selected_icon_->set_visible(state);
    off_selected_icon_->set_visible(!state);
    // Recorded before the callback runs, so a callback that asks for the same state again returns
    // at once instead of recursing.
    is_on_ = state;
    const auto& callback = state ? on_callback_ : off_callback_;
    if (callback) callback();
}
