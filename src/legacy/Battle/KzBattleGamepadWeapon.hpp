#pragma once
// A skill button of the battle gamepad, filled from the layout "gamepad_skill_button": the
// skill's icon, a frame, and a radial progress that covers the part of the icon still
// cooling down. A press locks the button for 1 s (so a press the role does not turn into a
// skill frees it again); a skill that really starts locks it for the whole cool-down while
// the progress sweeps from 99 per cent to 0. Every delay runs in real time under the
// button's tag TAG_FLUSH_SKILL. Hidden and untouchable until a skill is assigned.
#include <optional>

#include "src/legacy/Battle/KzBattleGamepadButton.hpp"

class KzBattleGamepadWeapon : public KzBattleGamepadButton {
public:
    static constexpr const char* TAG_FLUSH_SKILL = "TAG_FLUSH_SKILL";
    // The progress sweep of activate(), seconds.
    static constexpr double ACTIVATE_SWEEP = 1;

    explicit KzBattleGamepadWeapon(UIRecord data = nullptr);

    void create_complete() override;
    // The press style and a short sweep when the battle starts.
    void activate();
    // The skill really started: locked for the cool-down, with the sweep.
    void flush();
    // Locked for `duration` seconds (replacing a pending unlock).
    void lock(double duration = 1);
    void unlock();
    void set_icon(const std::string& frame_name);
    void set_cooldown(double seconds) { cooldown_ = seconds; }
    bool is_locked() const { return lock_; }
    bool has_member(const std::string& name) const override;

    double cooldown_ = 5;  // seconds
    bool lock_ = false;
    std::optional<int> symbol_;

private:
    void sweep(double seconds);

    KzDelayFn unlock_fn_;
};
