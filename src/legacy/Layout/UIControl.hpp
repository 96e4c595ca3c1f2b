#pragma once
// The base of every layout control: a dispatcher that owns one engine node (core_), keeps
// the record it was built from and the layout fields its container places it by, runs the
// single-pointer press protocol (touch events, CLICK) and binds the record's clickHandler
// to a method of a handler object by name.
//
// Controls are always held by std::shared_ptr (make them with std::make_shared). A
// container owns its children; parent_ and stage_ point back weakly.
//
// The record's geometry is not applied to the engine node at construction: a container
// applies it when it lays the control out on a stage.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Core/KzSynthesizer.hpp"
#include "src/legacy/Layout/UIRecord.hpp"

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

class UILayer;
class UIStage;
class UIControlStyle;
class UIControl;

// {left, right, bottom, top}.
struct UIBounds {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    bool operator==(const UIBounds&) const = default;
};

// A hit: the control and the point in its node space.
struct UIHit {
    std::shared_ptr<UIControl> control;
    double x = 0;
    double y = 0;
};

class UIControl : public KzEventDispatcher, public std::enable_shared_from_this<UIControl> {
public:
    // A null record is an empty one.
    explicit UIControl(UIRecord data = nullptr);
    ~UIControl() override;

    // Stops the node's actions and ends the dispatcher; the engine node stays attached.
    void destroy() override;
    // Run once after the record's children were built.
    virtual void create_complete() {}
    // Binds clickHandler; `force` only matters to containers.
    virtual void bind_event_handler(KzMethodOwner* handlers, bool force = false);

    // (x, y) in node space; the box test of touch_box_contains. Flags are the container's job.
    virtual std::optional<UIHit> hit(double x, double y, double world_x, double world_y);
    bool touch_box_contains(double x, double y) const;

    virtual void touch_began(double x, double y, int pointer);
    virtual void touch_moved(double x, double y, int pointer);
    virtual void touch_ended(double x, double y, int pointer);
    virtual void touch_cancelled(double x, double y, int pointer);

    // Whether a container's hit test looks into this control's children (touch_children_
    // of a container; leaves have none).
    virtual bool searches_children() const { return false; }

    // Run by the container after it placed this control.
    virtual void validate_display() {}

    // Containers pass these down their subtree. A null stage / an empty any clears.
    virtual void set_stage(const std::shared_ptr<UIStage>& stage);
    virtual void set_context(std::any context);
    std::shared_ptr<UIStage> get_stage() const { return stage_.lock(); }
    const std::any& get_context() const { return context_; }

    virtual UIBounds get_bounds() const;
    UIBounds get_relative_bounds() const;

    // Shows the cached frame on the sprite; an empty name does nothing, an unknown one
    // traces and leaves the sprite as it is.
    static void set_display_for_sprite(engine::Sprite* sprite, const std::string& frame_name);

    void remove_from_parent();
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action);
    void stop_action(const std::shared_ptr<engine::Action>& action);
    void stop_action_by_tag(int tag);
    void stop_all_actions();
    void schedule_update_with_priority(std::function<void(double dt)> callback, int priority = 0);
    std::optional<engine::Vec2> convert_to_world_space_ar(const engine::Vec2& point = {}) const;
    std::optional<engine::Vec2> convert_to_world_space(const engine::Vec2& point = {}) const;

    void set_position(double x, double y);
    std::pair<double, double> get_position();
    void set_x(double x);
    void set_y(double y);
    double get_x();
    double get_y();
    void set_anchorX(double x);
    void set_anchorY(double y);
    double get_anchorX() const { return anchorX_; }
    double get_anchorY() const { return anchorY_; }

    // Mirrored to the engine node.
    KZ_GENERATE_GET_SET_FOR_CORE(engine::Size, content_size, ContentSize)
    KZ_GENERATE_GET_SET_FOR_CORE(double, scaleX, ScaleX)
    KZ_GENERATE_GET_SET_FOR_CORE(double, scaleY, ScaleY)
    KZ_GENERATE_IS_SET_FOR_CORE(bool, visible, Visible)

    std::shared_ptr<UILayer> get_parent() const { return parent_.lock(); }
    KZ_GENERATE_GET_SET(std::shared_ptr<UIControlStyle>, style)
    KZ_GENERATE_GET_SET(double, touch_offsetX)
    KZ_GENERATE_GET_SET(double, touch_offsetY)
    KZ_GENERATE_GET_SET(double, width)
    KZ_GENERATE_GET_SET(double, height)
    KZ_GENERATE_GET_SET(std::optional<std::string>, name)
    KZ_GENERATE_GET_SET(double, percent_width)
    KZ_GENERATE_GET_SET(double, percent_height)
    KZ_GENERATE_GET_SET(bool, relative)
    KZ_GENERATE_GET_SET(std::string, horizontal_align)
    KZ_GENERATE_GET_SET(std::string, vertical_align)
    KZ_GENERATE_GET_SET(double, top)
    KZ_GENERATE_GET_SET(double, middle)
    KZ_GENERATE_GET_SET(double, bottom)
    KZ_GENERATE_GET_SET(double, left)
    KZ_GENERATE_GET_SET(double, right)
    KZ_GENERATE_IS_SET(bool, touch_enabled)

    // ---- named elements (the builder stores every named element on its naming root) ----
    // Whether the name is taken on this control: a stored element, or a field or an
    // operation of the control's class (an element may not shadow them).
    virtual bool has_member(const std::string& name) const;
    void store_field(const std::string& name, std::shared_ptr<UIControl> control);
    // The element stored under the name, nullptr when none.
    std::shared_ptr<UIControl> field(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> field_as(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(field(name));
    }
    const std::map<std::string, std::shared_ptr<UIControl>>& fields() const { return fields_; }

    // ---- fields ----
    UIRecord data_;
    std::shared_ptr<engine::Node> core_;
    std::weak_ptr<UIStage> stage_;
    std::any context_;
    std::weak_ptr<UILayer> parent_;
    std::string class_name_ = "UIControl";
    std::optional<std::string> name_;
    bool visible_ = true;
    bool is_pressed_ = false;
    int pointer_ = -1;
    std::shared_ptr<UIControlStyle> style_;
    double x_ = 0;
    double y_ = 0;
    double rotation_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    std::string horizontal_align_;
    double left_ = 0;
    double center_ = 0;
    double right_ = 0;
    std::string vertical_align_;
    double top_ = 0;
    double middle_ = 0;
    double bottom_ = 0;
    double anchorX_ = 0.5;
    double anchorY_ = 0.5;
    double touch_offsetX_ = 0;
    double touch_offsetY_ = 0;
    double width_ = 0;
    double height_ = 0;
    double percent_width_ = -1;
    double percent_height_ = -1;
    bool relative_ = false;
    bool touch_enabled_ = false;
    engine::Size content_size_;

protected:
    const nlohmann::json& record() const { return *data_; }
    // This control as a shared handle (nullptr while it is not held by one).
    std::shared_ptr<UIControl> self() { return weak_from_this().lock(); }

private:
    std::map<std::string, std::shared_ptr<UIControl>> fields_;
};
