/*
 * Builds a nine-slice sprite from a layout record and mirrors its insets, opacity, colour and cap
 * insets in fields. The constructor fills core_ first and then pushes the insets through the
 * setters. A setter stores its value and forwards it only when core_ is set; a getter refreshes
 * the field from the node, or answers the stored value when there is no node.
 */
#include "src/legacy/Layout/UIScale9.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "src/legacy/Layout/UIColor.hpp"

UIScale9::UIScale9(UIRecord data) : UIControl(std::move(data)) {
    using namespace UIRecordRead;
    // All keys are read before a sprite is made, so a missing one throws before core_ is assigned
    // here.
    const std::string frame_name = require_text(record(), "texture");
    const double top = require_number(record(), "insetTop");
    const double bottom = require_number(record(), "insetBottom");
    const double left = require_number(record(), "insetLeft");
    const double right = require_number(record(), "insetRight");
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frame_name);
    auto nine = frame ? engine::NineSliceSprite::createWithSpriteFrame(frame) : nullptr;
    // An unknown frame leaves nine null as well, so this one test covers both a failed lookup and
    // a failed creation.
    if (!nine) throw UILayoutError(describe(record()) + ": no sprite frame named '" + frame_name + "'");
    core_ = nine;
    // core_ has to be set by now, or the values would stop at the fields. Each call sends all four
    // insets, so the first sends top with three zeros and the last sends the complete set.
    set_inset_top(top);
    set_inset_bottom(bottom);
    set_inset_right(right);
    set_inset_left(left);
}

engine::NineSliceSprite* UIScale9::nine() const {
    // The cast is unchecked, so core_ must hold nothing but a NineSliceSprite or null.
    return static_cast<engine::NineSliceSprite*>(core_.get());
}

// The engine sets all four insets at once; each setter passes the four fields.
void UIScale9::apply_insets() {
    if (core_) nine()->setInsets(inset_left_, inset_right_, inset_top_, inset_bottom_);
}

double UIScale9::get_inset_top() {
    if (core_) inset_top_ = nine()->getInsetTop();
    return inset_top_;
}
void UIScale9::set_inset_top(double v) {
    inset_top_ = v;
    apply_insets();
}
double UIScale9::get_inset_bottom() {
    if (core_) inset_bottom_ = nine()->getInsetBottom();
    return inset_bottom_;
}
void UIScale9::set_inset_bottom(double v) {
    inset_bottom_ = v;
    apply_insets();
}
double UIScale9::get_inset_left() {
    if (core_) inset_left_ = nine()->getInsetLeft();
    return inset_left_;
}
void UIScale9::set_inset_left(double v) {
    inset_left_ = v;
    apply_insets();
}
double UIScale9::get_inset_right() {
    if (core_) inset_right_ = nine()->getInsetRight();
    return inset_right_;
}
void UIScale9::set_inset_right(double v) {
    inset_right_ = v;
    apply_insets();
}
double UIScale9::get_opacity() {
    if (core_) opacity_ = core_->getOpacity();
    return opacity_;
}
void UIScale9::set_opacity(double v) {
    opacity_ = v;
    if (core_) core_->setOpacity(ui_byte(v));
}
LegacyColor UIScale9::get_color() {
    if (core_) color_ = ui_legacy_color(core_->getColor());
    return color_;
}
void UIScale9::set_color(const LegacyColor& color) {
    color_ = color;
    if (core_) core_->setColor(ui_color3(color));
}
engine::Rect UIScale9::get_cap_insets() {
    if (core_) cap_insets_ = nine()->getCapInsets();
    return cap_insets_;
}
void UIScale9::set_cap_insets(const engine::Rect& insets) {
    cap_insets_ = insets;
    if (core_) nine()->setCapInsets(insets);
}
