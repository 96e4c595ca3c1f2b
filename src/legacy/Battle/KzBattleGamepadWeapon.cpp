/*
 * Runs a skill button's lock and its cool-down picture. lock() and flush() set lock_ and leave a
 * tagged delay to clear it through unlock_fn_, while sweep() only drives the progress. The press
 * code of KzBattleGamepadButton does not read lock_, so whoever handles CLICK has to check it.
 */
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"

#include <set>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"

KzBattleGamepadWeapon::KzBattleGamepadWeapon(UIRecord data) : KzBattleGamepadButton(std::move(data)) {
    unlock_fn_ = KzDelayFn([this](const KzArgs&) { unlock(); });
}

void KzBattleGamepadWeapon::create_complete() {
    set_visible(false);
}

void KzBattleGamepadWeapon::sweep(double seconds) {
    auto progress = field_as<UIProgressTimer>("progress");
    if (!progress) return;
    // A sweep still running would go on changing the percentage beside the new one.
    progress->stop_all_actions();
    progress->set_percentage(99);
    progress->run_action(engine::ProgressTo::create(seconds, 0));
}

void KzBattleGamepadWeapon::activate() {
    set_style(UIControlStyle::Scale());
    sweep(ACTIVATE_SWEEP);
}

void KzBattleGamepadWeapon::flush() {
    // The unlock left pending by a press would open the button too early. Pressed at 0 s, started
    // at 0.2 s with a cool-down of 5, it opens at 5.2 s instead of 1 s.
    kill_delay_by_tag(TAG_FLUSH_SKILL);
    lock_ = true;
    sweep(cooldown_);
    run_delay_with_tag(TAG_FLUSH_SKILL, cooldown_, unlock_fn_);
}

void KzBattleGamepadWeapon::lock(double duration) {
    lock_ = true;
    run_delay_with_tag(TAG_FLUSH_SKILL, duration, unlock_fn_);
}

void KzBattleGamepadWeapon::unlock() {
    lock_ = false;
}

void KzBattleGamepadWeapon::set_icon(const std::string& frame_name) {
    if (auto icon = field_as<UIImage>("icon")) icon->set_content(frame_name);
}

bool KzBattleGamepadWeapon::has_member(const std::string& name) const {
    static const std::set<std::string> members = {"cooldown_", "lock_",  "symbol_",  "activate",    "flush",
                                                  "lock",      "unlock", "set_icon", "set_cooldown"};
    return members.count(name) || KzBattleGamepadButton::has_member(name);
}
