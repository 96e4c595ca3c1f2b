/*
 * Implements what the layout controls share: reading geometry from a record, driving the engine
 * node in core_ and turning touches into events. The constructor does not fill core_; derived
 * classes do, so the methods that use the node test it first. A touch goes from hit to touch_began
 * and then to touch_ended or touch_cancelled, with is_pressed_ and pointer_ tying the phases to
 * one finger. Position is held both in x_ and y_ and in the node, and the node's value wins when
 * it is read.
 */
#include "src/legacy/Layout/UIControl.hpp"

#include <set>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UIControlAlign.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Layout/UIStage.hpp"

namespace {

const utility::Tracef tracef_control("[UIControl]");

// Static, so the reference it returns stays valid for the constructor and later callers.
const nlohmann::json& empty_record() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

// A null record is replaced by an empty object, so data_ can be dereferenced everywhere else
// without a test. Values are only copied into fields here; nothing is applied to a node, since
// none exists yet.
UIControl::UIControl(UIRecord data)
    : data_(data ? std::move(data) : UIRecordRead::make(nlohmann::json::object())) {
    using namespace UIRecordRead;
    // A record that is not a JSON object is read as an empty one, so every field takes its
    // default.
    const nlohmann::json& r = data_->is_object() ? *data_ : empty_record();
    name_ = text(r, "name");
    x_ = number(r, "x", 0);
    y_ = number(r, "y", 0);
    rotation_ = number(r, "rotation", 0);
    scaleX_ = number(r, "scaleX", 1);
    scaleY_ = number(r, "scaleY", 1);
    horizontal_align_ = text(r, "horizontalAlign").value_or(UIControlAlign::NONE);
    left_ = number(r, "left", 0);
    center_ = number(r, "center", 0);
    right_ = number(r, "right", 0);
    vertical_align_ = text(r, "verticalAlign").value_or(UIControlAlign::NONE);
    top_ = number(r, "top", 0);
    middle_ = number(r, "middle", 0);
    bottom_ = number(r, "bottom", 0);
    // With no anchor given, the control is centred on its position, and get_bounds comes out
    // symmetrical.
    anchorX_ = number(r, "anchorX", 0.5);
    anchorY_ = number(r, "anchorY", 0.5);
    touch_offsetX_ = number(r, "touchOffsetX", 0);
    touch_offsetY_ = number(r, "touchOffsetY", 0);
    width_ = number(r, "width", 0);
    height_ = number(r, "height", 0);
    // The default is -1 and not 0, so a record that asks for 0 percent can be told from one that
    // says nothing.
    percent_width_ = number(r, "percentWidth", -1);
    percent_height_ = number(r, "percentHeight", -1);
    relative_ = flag(r, "relative", false);
    touch_enabled_ = flag(r, "touchEnabled", false);
}

UIControl::~UIControl() = default;

void UIControl::destroy() {
    // A second call does nothing. On the first, running actions are stopped before the dispatcher
    // is torn down, so they no longer act on a control being destroyed.
    if (is_destroyed()) return;
    if (core_) core_->stopAllActions();
    KzEventDispatcher::destroy();
}

// Connects the record's clickHandler to CLICK on the handlers object. A record without the key, or
// a null handlers pointer, is passed over in silence, while a name the object cannot resolve is
// logged and left unconnected. Subclasses with more events extend this, as the check box does for
// CHANGE.
void UIControl::bind_event_handler(KzMethodOwner* handlers, bool /*force*/) {
    auto name = UIRecordRead::text(*data_, "clickHandler");
    if (!name || !handlers) return;
    if (!handlers->find_method(*name)) {
        tracef_control("No click handler for '%s'.", name->c_str());
        return;
    }
    add_listener(UIControlEvent::CLICK, KzListener(*name), handlers);
}

// The offsets are fractions of the size, not points. With width 100 and touch_offsetX_ -0.5 the
// box runs from -50 to 50; with offset 0 it runs from 0 to 100. Both borders count as inside, so a
// control of size 0 still contains the point 0, 0.
bool UIControl::touch_box_contains(double x, double y) const {
    const double ox = touch_offsetX_ * width_;
    const double oy = touch_offsetY_ * height_;
    return ox <= x && x <= ox + width_ && oy <= y && y <= oy + height_;
}

// Takes the point in the control's own coordinates and hands it back unchanged with a strong
// reference to the control. The last two arguments are not used at this level, and neither
// touch_enabled_ nor visibility is consulted here.
std::optional<UIHit> UIControl::hit(double x, double y, double, double) {
    if (!touch_box_contains(x, y)) return std::nullopt;
    return UIHit{self(), x, y};
}

void UIControl::touch_began(double x, double y, int pointer) {
    // One finger at a time: while the control is pressed, a second touch is ignored and pointer_
    // keeps the first one's number.
    if (is_pressed_) return;
    // Keep the style alive through its hook even if a listener swaps it.
    if (auto style = style_; style && style->touch_began) style->touch_began(*this);
    dispatch_event(UIControlEvent::TOUCH_BEGAN, {x, y, pointer});
    // Set after the dispatch, so a TOUCH_BEGAN listener still sees the control unpressed and the
    // previous pointer number.
    pointer_ = pointer;
    is_pressed_ = true;
}

void UIControl::touch_moved(double x, double y, int pointer) {
    // Moves from another finger, or without a press, are dropped. Leaving the touch box does not
    // end the press; touch_ended alone checks where the finger is.
    if (!is_pressed_ || pointer != pointer_) return;
    if (auto style = style_; style && style->touch_moved) style->touch_moved(*this);
    dispatch_event(UIControlEvent::TOUCH_MOVED, {x, y, pointer});
}

void UIControl::touch_ended(double x, double y, int pointer) {
    if (!is_pressed_ || pointer != pointer_) return;
    // A CLICK listener may remove this control from its parent and so drop the last reference.
    // Holding one here keeps the second dispatch and the final write valid.
    auto keep = self();
    // The order is fixed: style hook, CLICK, TOUCH_ENDED, then the pressed flag. Listeners of both
    // events therefore find the style's release already handled and is_pressed_ still true.
    if (auto style = style_; style && style->touch_ended) style->touch_ended(*this);
    // A release outside the box gives no CLICK but still a TOUCH_ENDED. For a box from 0 to 100,
    // letting go at x 100 clicks and at x 130 does not.
    if (touch_box_contains(x, y)) dispatch_event(UIControlEvent::CLICK);
    dispatch_event(UIControlEvent::TOUCH_ENDED, {x, y, pointer});
    is_pressed_ = false;
}

void UIControl::touch_cancelled(double x, double y, int pointer) {
    if (!is_pressed_ || pointer != pointer_) return;
    auto keep = self();
    dispatch_event(UIControlEvent::TOUCH_CANCELLED, {x, y, pointer});
    // Here the event goes out before the style hook, the reverse of touch_ended. A hook that
    // answers true keeps the control pressed, so a later touch_ended from the same pointer is
    // still accepted; with no hook, or on false, the press ends now.
    if (auto style = style_; style && style->touch_cancelled && style->touch_cancelled(*this)) return;
    is_pressed_ = false;
}

void UIControl::set_stage(const std::shared_ptr<UIStage>& stage) {
    stage_ = stage;
}

void UIControl::set_context(std::any context) {
    context_ = std::move(context);
}

// The box relative to the control's own position, so x_, y_ and the scale play no part. Width 200
// with anchor 0.5 gives left -100 and right 100; height 50 with anchor 0 gives bottom 0 and top
// 50.
UIBounds UIControl::get_bounds() const {
    UIBounds b;
    b.left = -anchorX_ * width_;
    b.right = b.left + width_;
    b.bottom = -anchorY_ * height_;
    b.top = b.bottom + height_;
    return b;
}

// Gives the box an aligned control is placed against. Normally that is the parent's own box;
// without a parent it is a default-built one.
UIBounds UIControl::get_relative_bounds() const {
    auto parent = parent_.lock();
    auto stage = stage_.lock();
    // A relative control two levels below the stage measures against the stage's solution bounds
    // instead. Parent and stage are weak references, so both are locked and tested before use.
    if (relative_ && parent && stage) {
        auto grand = parent->parent_.lock();
        // Both pointers are cast to the common base so that the comparison is between addresses of
        // the same subobject type.
        if (grand && static_cast<UIControl*>(grand.get()) == static_cast<UIControl*>(stage.get()))
            return stage->get_solution_bounds();
    }
    if (!parent) return {};
    // The parent's own box, the one it takes touches in: an aligned child of a layer whose
    // touch box is offset from its origin stands on that box, not beside it.
    return parent->get_bounds();
}

void UIControl::set_display_for_sprite(engine::Sprite* sprite, const std::string& frame_name) {
    // An empty name means "leave the picture alone" and is not logged. Buttons and check boxes
    // rely on this when their record has no texture.
    if (frame_name.empty() || !sprite) return;
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frame_name);
    // An unknown frame name is logged and the sprite keeps the picture it had.
    if (!frame) {
        tracef_control("No sprite frame named '%s'.", frame_name.c_str());
        return;
    }
    sprite->setSpriteFrame(frame);
}

void UIControl::remove_from_parent() {
    // Does nothing once the parent is gone or was never set. The parent may hold the last
    // reference, so nothing touches this control after the call.
    if (auto parent = parent_.lock()) parent->remove_child(this);
}

std::shared_ptr<engine::Action> UIControl::run_action(std::shared_ptr<engine::Action> action) {
    // Callers that keep the action for stop_action get null when there is no node or no action,
    // and stop_action accepts that null.
    if (!core_ || !action) return nullptr;
    return core_->runAction(std::move(action));
}

void UIControl::stop_action(const std::shared_ptr<engine::Action>& action) {
    if (core_ && action) core_->stopAction(action.get());
}

void UIControl::stop_action_by_tag(int tag) {
    if (core_) core_->stopActionByTag(tag);
}

void UIControl::stop_all_actions() {
    if (core_) core_->stopAllActions();
}

void UIControl::schedule_update_with_priority(std::function<void(double dt)> callback, int priority) {
    // Without a node the callback is dropped, not stored for later, so it has to be scheduled
    // after core_ has been filled.
    if (core_) core_->scheduleUpdate(std::move(callback), priority);
}

std::optional<engine::Vec2> UIControl::convert_to_world_space_ar(const engine::Vec2& point) const {
    // An empty result means there is no node to convert with; a caller must not read it as the
    // origin.
    if (!core_) return std::nullopt;
    return core_->convertToWorldSpaceAR(point);
}

std::optional<engine::Vec2> UIControl::convert_to_world_space(const engine::Vec2& point) const {
    if (!core_) return std::nullopt;
    return core_->convertToWorldSpace(point);
}

// The fields are written even without a node, so get_position then returns what was set.
void UIControl::set_position(double x, double y) {
    x_ = x;
    y_ = y;
    if (core_) core_->setPosition(x, y);
}

std::pair<double, double> UIControl::get_position() {
    // Actions move the node without telling the control, so the node's position is copied back
    // into x_ and y_ first. This is why the getter is not const.
    if (core_) {
        x_ = core_->getPositionX();
        y_ = core_->getPositionY();
    }
    return {x_, y_};
}

void UIControl::set_x(double x) {
    x_ = x;
    if (core_) core_->setPositionX(x);
}

void UIControl::set_y(double y) {
    y_ = y;
    if (core_) core_->setPositionY(y);
}

// Goes through get_position and therefore refreshes both coordinates, not just x; get_y does the
// same.
double UIControl::get_x() {
    return get_position().first;
}

double UIControl::get_y() {
    return get_position().second;
}

void UIControl::set_anchorX(double x) {
    anchorX_ = x;
    // The node takes the anchor as a pair, so the stored other half is sent along unchanged. A new
    // anchor also shifts what get_bounds returns.
    if (core_) core_->setAnchorPoint(engine::Vec2(anchorX_, anchorY_));
}

void UIControl::set_anchorY(double y) {
    anchorY_ = y;
    if (core_) core_->setAnchorPoint(engine::Vec2(anchorX_, anchorY_));
}

// Tells whether a name is already taken on this control. The fixed list covers this class; a
// subclass with further names overrides the method and falls back to it, as UICheckBox does. A
// field or method added to the class needs its name added to the list by hand.
bool UIControl::has_member(const std::string& name) const {
    // The fields and operations of this class; an element named like one would shadow it.
    static const std::set<std::string> members = {"data_",
                                                  "core_",
                                                  "stage_",
                                                  "context_",
                                                  "parent_",
                                                  "class_name_",
                                                  "name_",
                                                  "visible_",
                                                  "is_pressed_",
                                                  "pointer_",
                                                  "style_",
                                                  "x_",
                                                  "y_",
                                                  "rotation_",
                                                  "scaleX_",
                                                  "scaleY_",
                                                  "horizontal_align_",
                                                  "left_",
                                                  "center_",
                                                  "right_",
                                                  "vertical_align_",
                                                  "top_",
                                                  "middle_",
                                                  "bottom_",
                                                  "anchorX_",
                                                  "anchorY_",
                                                  "touch_offsetX_",
                                                  "touch_offsetY_",
                                                  "width_",
                                                  "height_",
                                                  "percent_width_",
                                                  "percent_height_",
                                                  "relative_",
                                                  "touch_enabled_",
                                                  "destroyed_",
                                                  "new",
                                                  "ctor",
                                                  "destroy",
                                                  "create_complete",
                                                  "bind_event_handler",
                                                  "hit",
                                                  "touch_began",
                                                  "touch_moved",
                                                  "touch_ended",
                                                  "touch_cancelled",
                                                  "validate_display",
                                                  "set_stage",
                                                  "set_context",
                                                  "get_stage",
                                                  "get_context",
                                                  "get_bounds",
                                                  "get_relative_bounds",
                                                  "set_display_for_sprite",
                                                  "remove_from_parent",
                                                  "run_action",
                                                  "stop_action",
                                                  "stop_action_by_tag",
                                                  "stop_all_actions",
                                                  "schedule_update_with_priority",
                                                  "convert_to_world_space_ar",
                                                  "convert_to_world_space",
                                                  "set_position",
                                                  "get_position",
                                                  "set_x",
                                                  "set_y",
                                                  "get_x",
                                                  "get_y",
                                                  "set_anchorX",
                                                  "set_anchorY",
                                                  "get_anchorX",
                                                  "get_anchorY",
                                                  "get_content_size",
                                                  "set_content_size",
                                                  "get_scaleX",
                                                  "set_scaleX",
                                                  "get_scaleY",
                                                  "set_scaleY",
                                                  "is_visible",
                                                  "set_visible",
                                                  "get_parent",
                                                  "get_style",
                                                  "set_style",
                                                  "get_touch_offsetX",
                                                  "set_touch_offsetX",
                                                  "get_touch_offsetY",
                                                  "set_touch_offsetY",
                                                  "get_width",
                                                  "set_width",
                                                  "get_height",
                                                  "set_height",
                                                  "get_name",
                                                  "set_name",
                                                  "get_percent_width",
                                                  "set_percent_width",
                                                  "get_percent_height",
                                                  "set_percent_height",
                                                  "get_relative",
                                                  "set_relative",
                                                  "get_horizontal_align",
                                                  "set_horizontal_align",
                                                  "get_vertical_align",
                                                  "set_vertical_align",
                                                  "get_top",
                                                  "set_top",
                                                  "get_middle",
                                                  "set_middle",
                                                  "get_bottom",
                                                  "set_bottom",
                                                  "get_left",
                                                  "set_left",
                                                  "get_right",
                                                  "set_right",
                                                  "is_touch_enabled",
                                                  "set_touch_enabled",
                                                  "add_listener",
                                                  "remove_listener",
                                                  "has_listener",
                                                  "remove_listener_by_type",
                                                  "dispatch_event",
                                                  "run_delay",
                                                  "run_delay_with_tag",
                                                  "kill_delay",
                                                  "kill_delay_by_tag",
                                                  "kill_all_delays",
                                                  "set_target",
                                                  "get_target"};
    // The cheap lookups come first: stored fields, then the fixed names. Method tables are
    // searched last, and that also finds names a subclass offers through find_class_method.
    if (fields_.count(name) || members.count(name)) return true;
    // find_method is not const, so the cast is needed to ask it from a const method; the result is
    // only compared with null.
    return const_cast<UIControl*>(this)->find_method(name) != nullptr;
}

// Storing under a name already in use replaces the earlier control. No check against has_member
// happens here, so a caller that must avoid a clash asks first. The map holds a strong reference,
// which keeps the control alive as long as the entry stays.
void UIControl::store_field(const std::string& name, std::shared_ptr<UIControl> control) {
    fields_[name] = std::move(control);
}

std::shared_ptr<UIControl> UIControl::field(const std::string& name) const {
    // Uses find because operator[] would insert an empty entry for an unknown name, which
    // has_member would then report as taken. An unknown name gives null.
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}
