#pragma once
// The press behaviour of the battle gamepad's buttons: a button acts on touch-down (its
// CLICK is raised when the finger lands, nothing follows on release), a held button ignores
// a second finger, and only the button's own area takes touches, never its pictures.
#include "src/legacy/Layout/UILayer.hpp"

class KzBattleGamepadButton : public UILayer {
public:
    explicit KzBattleGamepadButton(UIRecord data = nullptr) : UILayer(std::move(data)) {}

    std::optional<UIHit> hit(double x, double y, double world_x, double world_y) override;
    void touch_began(double x, double y, int pointer) override;
    void touch_moved(double x, double y, int pointer) override;
    void touch_ended(double x, double y, int pointer) override;
    void touch_cancelled(double x, double y, int pointer) override;
    bool has_member(const std::string& name) const override;

    bool touching_ = false;

private:
    void release(int pointer);
};

// The normal-attack button.
class KzBattleGamepadAttack : public KzBattleGamepadButton {
public:
    using KzBattleGamepadButton::KzBattleGamepadButton;
};

// The jump button.
class KzBattleGamepadJump : public KzBattleGamepadButton {
public:
    using KzBattleGamepadButton::KzBattleGamepadButton;
};
