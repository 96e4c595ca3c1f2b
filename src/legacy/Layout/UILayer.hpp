#pragma once
// The container of layout controls. It holds children (layout controls, or KzNode display
// objects that it only holds, orders and destroys), lays them out from their layout
// fields whenever it is on a stage, passes stage, context and handler binding down its
// tree, and hit-tests its children from the top-most down.
#include <optional>
#include <unordered_map>

#include "src/legacy/Layout/UIControl.hpp"

class KzNode;

class UILayer : public UIControl {
public:
    // One child: exactly one of the two handles is set.
    struct Child {
        std::shared_ptr<UIControl> control;
        std::shared_ptr<KzNode> node;
    };

    explicit UILayer(UIRecord data = nullptr);

    // The z-order defaults to the running counter, the tag to -1. A child without an
    // engine node is refused with a trace.
    void add_child(const std::shared_ptr<UIControl>& child, std::optional<int> z_order = std::nullopt,
                   std::optional<int> tag = std::nullopt);
    void add_child(const std::shared_ptr<KzNode>& child, std::optional<int> z_order = std::nullopt,
                   std::optional<int> tag = std::nullopt);
    // Releases the child's engine node with clean-up and clears its parent, stage and
    // context; the child is not destroyed.
    void remove_child(UIControl* child);
    void remove_child(KzNode* child);
    void remove_child_by_tag(int tag);
    // The engine node (not the control) of the child with that tag.
    std::shared_ptr<engine::Node> get_child_by_tag(int tag) const;
    void remove_all_children();
    void reorder_child(const std::shared_ptr<UIControl>& child, int z_order);

    void set_stage(const std::shared_ptr<UIStage>& stage) override;
    void set_context(std::any context) override;
    void bind_event_handler(KzMethodOwner* handlers, bool force = false) override;
    std::optional<UIHit> hit(double x, double y, double world_x, double world_y) override;
    UIBounds get_bounds() const override;
    void validate_display() override;
    void update_child_display(UIControl& child);
    void destroy() override;
    bool has_member(const std::string& name) const override;

    bool searches_children() const override { return touch_children_; }
    bool get_touch_children() const { return touch_children_; }
    void set_touch_children(bool flag) { touch_children_ = flag; }

    const std::unordered_map<engine::Node*, Child>& children() const { return children_; }

    // Keyed by the child's engine node, so the engine's child list maps back to children.
    std::unordered_map<engine::Node*, Child> children_;
    int order_ = 0;
    bool touch_children_ = false;

private:
    void adopt(engine::Node* core, Child child, std::optional<int> z_order, std::optional<int> tag);
    void release_child(const Child& child);
};
