/*
 * Raises CLICK as soon as a finger lands and keeps that pointer as the holder of the button. While
 * it is held, hit() and touch_began() turn other fingers away. Lifting and cancelling both go
 * through release(), which ends the hold.
 */
#include "src/legacy/Battle/KzBattleGamepadButton.hpp"

#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"

std::optional<UIHit> KzBattleGamepadButton::hit(double x, double y, double world_x, double world_y) {
    if (touching_) return std::nullopt;
    return UIControl::hit(x, y, world_x, world_y);
}

void KzBattleGamepadButton::touch_began(double, double, int pointer) {
    if (touching_) return;
    // A CLICK handler may drop the last outside reference to this button; keep holds it alive for
    // the lines after the dispatch.
    auto keep = self();
    dispatch_event(UIControlEvent::CLICK);
    touching_ = true;
    pointer_ = pointer;
    if (auto style = style_; style && style->touch_began) style->touch_began(*this);
}

void KzBattleGamepadButton::touch_moved(double, double, int) {}

void KzBattleGamepadButton::release(int pointer) {
    if (!touching_ || pointer != pointer_) return;
    touching_ = false;
    if (auto style = style_; style && style->touch_ended) style->touch_ended(*this);
}

void KzBattleGamepadButton::touch_ended(double, double, int pointer) {
    release(pointer);
}

void KzBattleGamepadButton::touch_cancelled(double, double, int pointer) {
    release(pointer);
}

bool KzBattleGamepadButton::has_member(const std::string& name) const {
    return name == "touching_" || UILayer::has_member(name);
}
