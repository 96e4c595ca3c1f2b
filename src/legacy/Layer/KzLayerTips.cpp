/*
 * Keeps up to two detail windows and closes them on touches outside. Slot 2 depends on slot 1:
 * closing slot 1 closes both, while slot 2 can close alone.
 */
#include "src/legacy/Layer/KzLayerTips.hpp"

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzLayerTips::KzLayerTips() {
    set_enable_touch(true);
    const auto alive = life_token();
    register_touch_handler([this, alive](const std::string& phase, double x, double y, int) {
        if (alive.expired()) return false;
        // Only the touch-down result matters: true claims the touch, false lets it through.
        if (phase == PHASE_BEGAN) return on_touch_begin(x, y);
        if (phase == PHASE_MOVED)
            on_touch_move(x, y);
        else if (phase == PHASE_ENDED)
            on_touch_end(x, y);
        return false;
    });
}

void KzLayerTips::keep_on_screen(KzNode& tips) {
    LegacyPoint p = tips.get_point_position();
    const LegacySize s = tips.get_content_size().value_or(LegacySize{});
    const double left = g_pos_left.x, right = g_pos_right.x;
    const double bottom = g_pos_bottom.y, top = g_pos_top.y;
    if (p.x < left) p.x = left;
    // With a right edge of 960, a window 300 wide at x 800 moves to 660. One wider than the screen
    // sticks out on the left, because this test comes after the left one.
    if (p.x > right - s.width) p.x = right - s.width;
    if (p.y < bottom) p.y = bottom;
    if (p.y > top - s.height) p.y = top - s.height;
    tips.set_point_position(p);
}

void KzLayerTips::add_tips(const std::shared_ptr<KzNode>& tips) {
    remove_tips();
    if (!tips) return;
    keep_on_screen(*tips);
    add_child(tips);
    current_tips_ = tips;
}

void KzLayerTips::add_tips2(const std::shared_ptr<KzNode>& tips) {
    remove_tips_2();
    if (!tips) return;
    keep_on_screen(*tips);
    add_child(tips);
    current_tips_2_ = tips;
}

void KzLayerTips::remove_tips() {
    // The slot is emptied before the window leaves, so a nested call finds nothing to remove.
    if (auto tips = std::move(current_tips_)) tips->remove_from_parent();
    current_tips_.reset();
    remove_tips_2();
}

void KzLayerTips::remove_tips_2() {
    if (auto tips = std::move(current_tips_2_)) tips->remove_from_parent();
    current_tips_2_.reset();
}

bool KzLayerTips::on_touch_begin(double x, double y) {
    if (!current_tips_) return false;
    // A touch inside window 1 but outside window 2 closes only window 2.
    if (current_tips_2_ && !current_tips_2_->is_in_pos(x, y)) remove_tips_2();
    if (!current_tips_->is_in_pos(x, y)) {
        remove_tips();
        return false;
    }
    return true;
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerTips", [] { return std::any{}; });
