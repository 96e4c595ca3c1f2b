/*
 * Routes touches from the stage's engine layer to the controls beneath it. on_touch splits the
 * callback by phase; a press is hit-tested once and stored in touch_focuses_ under its pointer id,
 * and later phases look the control up there instead of testing again. A release or cancel removes
 * the entry. Pointers without an entry are ignored.
 */
#include "src/legacy/Layout/UIStage.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"

std::shared_ptr<UIStage> UIStage::create() {
    auto stage = std::make_shared<UIStage>();
    // The stage can refer to itself only once make_shared has returned, so this cannot move into
    // the constructor.
    stage->stage_ = stage;
    // The handler outlives this call; a strong pointer captured in it would keep the stage alive.
    // Once the stage is gone, the handler answers false.
    std::weak_ptr<UIStage> weak = stage;
    registerLayerTouchHandler(
        stage->core_,
        [weak](const std::string& phase, double x, double y, int id) {
            auto s = weak.lock();
            return s ? s->on_touch(phase, x, y, id) : false;
        },
        false, 800, true);
    setLayerTouchEnabled(stage->core_, true);
    // Code that holds only the engine node (the touch dispatch's claimant) finds the stage.
    stage->core_->setUserData(std::weak_ptr<UIStage>(stage));
    return stage;
}

UIStage::UIStage() {
    const LegacyPoint lb = VisibleRect::leftBottom();
    const LegacyPoint rt = VisibleRect::rightTop();
    // Order is left, right, bottom, top. With origin (0, 60) and size 960 x 520 this gives 0, 960,
    // 60, 580, hence a height of 520. Before VisibleRect::refresh has run, all are 0.
    bounds_ = {lb.x, rt.x, lb.y, rt.y};
    x_ = 0;
    y_ = 0;
    width_ = bounds_.right - bounds_.left;
    height_ = bounds_.top - bounds_.bottom;
    touch_children_ = true;
}

bool UIStage::on_touch(const std::string& phase, double x, double y, int pointer) {
    if (phase == PHASE_BEGAN) {
        touch_began(x, y, pointer);
        return true;
    }
    if (phase == PHASE_MOVED)
        touch_moved(x, y, pointer);
    else if (phase == PHASE_ENDED)
        touch_ended(x, y, pointer);
    else if (phase == PHASE_CANCELLED)
        touch_cancelled(x, y, pointer);
    // The touch listener uses only the answer to "began", so this value has no effect on later
    // phases.
    return false;
}

engine::Vec2 UIStage::local_point(const UIControl& control, double x, double y) {
    return control.core_ ? control.core_->convertToNodeSpace(engine::Vec2(x, y)) : engine::Vec2(x, y);
}

void UIStage::touch_began(double x, double y, int pointer) {
    auto h = hit(x, y, x, y);
    if (!h || !h->control) return;
    touch_focuses_[pointer] = h->control;
    h->control->touch_began(h->x, h->y, pointer);
}

void UIStage::touch_moved(double x, double y, int pointer) {
    auto it = touch_focuses_.find(pointer);
    if (it == touch_focuses_.end()) return;
    auto control = it->second;
    const engine::Vec2 p = local_point(*control, x, y);
    control->touch_moved(p.x, p.y, pointer);
}

void UIStage::touch_ended(double x, double y, int pointer) {
    auto it = touch_focuses_.find(pointer);
    if (it == touch_focuses_.end()) return;
    auto control = it->second;
    // The entry goes before the control is called, so a handler that asks for the focus or calls
    // untouch does not meet this press again; the local pointer keeps the control alive.
    touch_focuses_.erase(it);
    const engine::Vec2 p = local_point(*control, x, y);
    control->touch_ended(p.x, p.y, pointer);
}

void UIStage::touch_cancelled(double x, double y, int pointer) {
    auto it = touch_focuses_.find(pointer);
    if (it == touch_focuses_.end()) return;
    auto control = it->second;
    touch_focuses_.erase(it);
    const engine::Vec2 p = local_point(*control, x, y);
    control->touch_cancelled(p.x, p.y, pointer);
}

void UIStage::untouch() {
    // The loop walks a detached map, so handlers may change touch_focuses_ meanwhile. The clear is
    // needed because a moved-from map has no guaranteed content.
    auto focuses = std::move(touch_focuses_);
    touch_focuses_.clear();
    for (auto& [pointer, control] : focuses) control->touch_ended(0, 0, pointer);
}

std::shared_ptr<UIControl> UIStage::get_touch_focus(int pointer) const {
    auto it = touch_focuses_.find(pointer);
    return it == touch_focuses_.end() ? nullptr : it->second;
}
