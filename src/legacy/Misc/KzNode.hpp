#pragma once
// The base of every display object of the game layer. A KzNode owns exactly one engine
// node (core_, set by the subclass, possibly later than construction) and keeps its own
// record of parent and children beside the engine tree: a parent owns its children, a
// child points back weakly.
//
// Operations that need the engine node do nothing, or answer the documented neutral
// value, while core_ is absent (a sprite whose frame was missing is such a node).
//
// Removal (remove_from_parent, or an ancestor's remove_from_parent / remove_all_children)
// marks the whole subtree dead: code that keeps a node beyond the call that made it asks
// is_removed() before it touches it again. Removal leaves the dispatcher part alive:
// listeners and delayed calls keep running until their owner ends them.
//
// Hit tests are strict (a point on the edge is outside) and ignore scale and rotation.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/LegacyRecords.hpp"

namespace engine {
class Action;
class Node;
class ShaderProgram;
}  // namespace engine

class KzSprite;
class KzLabelTTF;
class KzButton;

class KzNode;

// The login session's position store of code-built windows, as the nodes reach it (KzUpcall):
// placing a node from its entry and forgetting a removed node. Installed by the module of
// KzUIEditor; its object asks the session's store at each call and does nothing without one.
class KzPositionStore {
public:
    virtual ~KzPositionStore() = default;
    virtual void set_editor(KzNode& node, const std::string& module, const std::string& name,
                            std::optional<bool> lock, std::optional<bool> batch) = 0;
    virtual void set_editor_group(KzNode& node, const std::string& module, const std::string& name, int index,
                                  std::optional<bool> lock, std::optional<bool> batch) = 0;
    virtual void remove_node(KzNode& node) = 0;
};

class KzNode : public KzEventDispatcher, public std::enable_shared_from_this<KzNode> {
public:
    KzNode();
    ~KzNode() override;

    // ---- tree ----
    // Records the child, points it at this node and adds its engine node under this one
    // (with the z-order and tag given). A child without an engine node, or added to a node
    // without one, is only recorded; a child that still has a parent leaves it first. Children
    // added in a node's constructor, before anything owns it, point at it from the node's next
    // add_child on either side (its own, or its parent's of it).
    void add_child(const std::shared_ptr<KzNode>& child, std::optional<int> z_order = std::nullopt,
                   std::optional<int> tag = std::nullopt);
    // Only for a child with an engine node: detaches it (parent_ becomes false), not dead.
    void remove_child(const std::shared_ptr<KzNode>& child, bool cleanup = true);
    void remove_child(KzNode* child, bool cleanup = true);
    // Marks every descendant dead and removes every engine child; this node stays alive.
    void remove_all_children();
    // Marks this subtree dead and leaves the parent; nothing without a parent.
    void remove_from_parent();
    // Depth first: every descendant leaves the position store and dies; the node dies too.
    static void mark_subtree_removed(KzNode& node);
    bool is_removed() const { return is_death_; }
    // Nullptr before the first add_child and after a detach.
    std::shared_ptr<KzNode> get_parent() const { return parent_.lock(); }
    // The engine child of that tag (an engine node, not a KzNode).
    std::shared_ptr<engine::Node> get_child_by_tag(std::optional<int> tag) const;
    void reorder_child(const std::shared_ptr<KzNode>& child, int z_order);
    const std::string& get_name() const { return name_; }
    virtual void set_core(std::shared_ptr<engine::Node> core);
    const std::shared_ptr<engine::Node>& core() const { return core_; }

    // ---- geometry ----
    void set_point_position(const LegacyPoint& point);
    void set_position(double x, double y);
    void set_point_positionX(double x);
    void set_point_positionY(double y);
    LegacyPoint get_point_position() const;
    std::optional<std::pair<double, double>> get_position() const;
    double get_point_positionX() const;
    double get_point_positionY() const;
    // Needs the engine node; (0, 0) without one.
    LegacyPoint get_battle_position() const;
    virtual void set_anchor_point(double x, double y);
    std::optional<LegacyPoint> get_anchor_point() const;

    void set_scaleX(double scale);
    void set_scaleY(double scale);
    virtual void set_scale(double scale);
    double get_scale() const;
    double get_scaleX() const;
    double get_scaleY() const;
    virtual void set_rotation(double angle);

    void set_content_size(double width, double height);
    std::optional<LegacySize> get_content_size() const;

    // ---- appearance and actions ----
    virtual void set_color(const LegacyColor& color);
    virtual std::optional<LegacyColor> get_color() const;
    void set_shader(std::shared_ptr<engine::ShaderProgram> program);
    // Shows or hides the engine node, then for every recorded child switches its touch (when
    // it is a touch layer) and its visibility the same way, down the whole subtree.
    virtual void set_visible(bool flag);
    std::optional<bool> get_is_visible() const;
    virtual std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action);
    void stop_action(const std::shared_ptr<engine::Action>& action);
    void stop_all_actions();
    // The engine calls the callback every frame with the frame's step in seconds, until
    // unschedule_update or the node's clean-up.
    void schedule_update_with_priority(std::function<void(double dt)> callback, int priority = 0);
    void unschedule_update();
    // A detached engine node stays alive between retain and release (the C++ handle is the
    // reference count; retain keeps one extra handle).
    void retain();
    void release();

    // ---- anchor getters (own space, unscaled, from the lower-left corner) ----
    virtual LegacyPoint get_center() const;
    virtual LegacyPoint get_bottom() const;
    virtual LegacyPoint get_top() const;
    virtual LegacyPoint get_left() const;
    virtual LegacyPoint get_left_top() const;
    virtual LegacyPoint get_left_bottom() const;
    virtual LegacyPoint get_right() const;
    virtual LegacyPoint get_right_top() const;
    virtual LegacyPoint get_right_bottom() const;

    // ---- hit test ----
    // Whether the world point lies strictly inside the unscaled content box; false without
    // an engine node.
    virtual bool is_in_pos(double x, double y);
    // World point of a point relative to the anchor point.
    std::optional<LegacyPoint> convert_to_world_space(const LegacyPoint& point = {0, 0}) const;

    // ---- position-store records ----
    // Places the node from the login session's position store (module name, element name):
    // the entry's position (plus the view offset under a feature window) and colour id;
    // with the editor on and the node not locked, also its drag handle. Without a store,
    // or without an entry, the node stays where it is; the names are recorded either way.
    virtual void set_editor(const std::string& module_name, const std::string& name,
                            std::optional<bool> lock = std::nullopt,
                            std::optional<bool> batch = std::nullopt);
    // The index-th item (from 1) of a row of like elements sharing one entry.
    void set_editor_group(const std::string& module_name, const std::string& name, int index,
                          std::optional<bool> lock = std::nullopt, std::optional<bool> batch = std::nullopt);
    const std::string& get_edit_name() const { return edit_name_; }
    const std::string& get_module_name() const { return module_name_; }
    const std::shared_ptr<KzNode>& get_editor_layer() const { return edit_layer_; }

    // ---- builders ----
    // A sprite of the frame at the position (anchor when given), added with the z-order.
    std::shared_ptr<KzSprite> add_sprite(const std::string& frame_name, const LegacyPoint& position,
                                         std::optional<std::pair<double, double>> anchor = std::nullopt,
                                         std::optional<int> z_order = std::nullopt);
    // An "Arial" label of the size, tinted with the colour id, added without z-order.
    std::shared_ptr<KzLabelTTF> add_label_ttf(const std::string& text, double font_size,
                                              const LegacyPoint& position, int color_id,
                                              std::optional<std::pair<double, double>> anchor = std::nullopt,
                                              std::optional<LegacySize> dimensions = std::nullopt,
                                              std::optional<int> h_alignment = std::nullopt);
    std::shared_ptr<KzButton> add_button(const std::string& frame_type, const std::string& pic,
                                         std::function<void()> callback, int priority,
                                         std::optional<std::string> text, std::optional<double> font_size,
                                         std::optional<int> font_color, const LegacyPoint& position,
                                         std::optional<std::pair<double, double>> anchor = std::nullopt);

    const std::map<KzNode*, std::shared_ptr<KzNode>>& children() const { return children_; }

    // ---- fields ----
    std::shared_ptr<engine::Node> core_;
    // No order: drawing order is the engine's z-order.
    std::map<KzNode*, std::shared_ptr<KzNode>> children_;
    std::weak_ptr<KzNode> parent_;
    bool is_death_ = false;
    std::string name_ = "KzNode";
    std::string edit_name_;
    std::string module_name_;
    std::optional<int> color_id_;
    std::shared_ptr<KzNode> edit_layer_;
    bool is_batch_ = false;

protected:
    // Points the children taken in before this node was owned at it, once it is.
    void link_children();
    bool unlinked_children_ = false;

    // A touch layer switches its touch flag and answers true; other nodes answer false.
    virtual bool offer_enable_touch(bool flag);
    // The box of the anchor getters and the hit test: the content size (nothing without an
    // engine node).
    virtual std::optional<LegacySize> geometry_box() const;
    // The strict box test around the anchor's world position, each extent times `factor`.
    bool box_contains(double x, double y, const LegacySize& box, double factor = 1) const;
    std::shared_ptr<KzNode> self() { return weak_from_this().lock(); }

private:
    std::shared_ptr<engine::Node> retained_;
};
