/*
 * Wraps the engine's progress timer around a sprite and mirrors its settings in fields. The
 * constructor reads the record into the fields and then sends them through the setters; the
 * getters refresh the fields from the timer, so changes made directly on it are picked up.
 */
#include "src/legacy/Layout/UIProgressTimer.hpp"

#include "platform/engine/nodes/ProgressTimer.hpp"

UIProgressTimer::UIProgressTimer(UIRecord data) : UIControl(std::move(data)) {
    using namespace UIRecordRead;
    const std::string frame = require_text(record(), "texture");
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // Thrown before a timer is made; create_children catches the error and leaves the record out.
    if (!sprite) throw UILayoutError(describe(record()) + ": no sprite frame named '" + frame + "'");
    core_ = engine::ProgressTimer::create(sprite);
    percentage_ = number(record(), "percentage", 100);
    midpointX_ = number(record(), "midpointX", 0.5);
    midpointY_ = number(record(), "midpointY", 0.5);
    bar_change_rateX_ = number(record(), "changeRateX", 1);
    bar_change_rateY_ = number(record(), "changeRateY", 1);
    // The cast drops a fraction, so 0.9 becomes 0 and selects the radial sweep.
    type_ = static_cast<int>(number(record(), "type", 1));
    // The setters reach the timer only when core_ is set, so they have to follow its creation.
    set_midpoint(engine::Vec2(midpointX_, midpointY_));
    set_bar_change_rate(engine::Vec2(bar_change_rateX_, bar_change_rateY_));
    set_type(type_);
    set_percentage(percentage_);
}

engine::ProgressTimer* UIProgressTimer::timer() const {
    // Unchecked cast: core_ must hold the ProgressTimer made by the constructor.
    return static_cast<engine::ProgressTimer*>(core_.get());
}

double UIProgressTimer::get_percentage() {
    if (core_) percentage_ = timer()->getPercentage();
    return percentage_;
}

void UIProgressTimer::set_percentage(double percentage) {
    percentage_ = percentage;
    if (core_) timer()->setPercentage(percentage);
}

engine::Vec2 UIProgressTimer::get_midpoint() {
    if (core_) {
        midpointX_ = timer()->getMidpoint().x;
        midpointY_ = timer()->getMidpoint().y;
    }
    return engine::Vec2(midpointX_, midpointY_);
}

void UIProgressTimer::set_midpoint(const engine::Vec2& midpoint) {
    midpointX_ = midpoint.x;
    midpointY_ = midpoint.y;
    if (core_) timer()->setMidpoint(midpoint);
}

engine::Vec2 UIProgressTimer::get_bar_change_rate() {
    if (core_) {
        bar_change_rateX_ = timer()->getBarChangeRate().x;
        bar_change_rateY_ = timer()->getBarChangeRate().y;
    }
    return engine::Vec2(bar_change_rateX_, bar_change_rateY_);
}

void UIProgressTimer::set_bar_change_rate(const engine::Vec2& rate) {
    bar_change_rateX_ = rate.x;
    bar_change_rateY_ = rate.y;
    if (core_) timer()->setBarChangeRate(rate);
}

int UIProgressTimer::get_type() {
    if (core_) type_ = static_cast<int>(timer()->getType());
    return type_;
}

// The engine gets RADIAL for 0 and BAR for any other number. The field first keeps the number as
// given, but get_type reads the timer back, so after set_type(5) it answers the value of BAR.
void UIProgressTimer::set_type(int type) {
    type_ = type;
    if (core_)
        timer()->setType(type == 0 ? engine::ProgressTimer::Type::RADIAL : engine::ProgressTimer::Type::BAR);
}
