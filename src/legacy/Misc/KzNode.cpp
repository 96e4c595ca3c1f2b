/*
 * Keeps a record of parents and children beside the engine's own node tree and forwards position,
 * look and actions to the engine node. Adding a child updates the record first and the engine tree
 * second, and the second step is skipped while either side has no engine node. Removal marks the
 * subtree dead and takes it out of the position store before the engine nodes are detached. Parent
 * links are weak and need a shared owner, so links that cannot be made inside a constructor are
 * made up for by a later add_child. The anchor getters and the hit test share one overridable box,
 * so a subclass can change them together.
 */
#include "src/legacy/Misc/KzNode.hpp"

#include <vector>

#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/LegacyEngine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"


KzNode::KzNode() = default;
KzNode::~KzNode() = default;

// ---- tree ----

void KzNode::add_child(const std::shared_ptr<KzNode>& child, std::optional<int> z_order,
                       std::optional<int> tag) {
    // A node added to itself would own itself through children_ and never be freed.
    if (!child || child.get() == this) return;
    // The old parent lets go without clean-up, since the child is moving and not ending.
    if (auto old = child->parent_.lock()) old->remove_child(child.get(), false);
    // The map is keyed by the raw pointer, so adding the same child twice leaves one entry.
    children_[child.get()] = child;
    child->parent_ = weak_from_this();
    // weak_from_this() is empty until a shared_ptr owns this node, which is the case throughout
    // its constructor. The link then comes out expired, and the flag asks for it to be made later.
    if (child->parent_.expired())
        unlinked_children_ = true;  // in this node's constructor
    else
        link_children();
    // The child is owned by now, so the children it took in during its own constructor can be
    // linked. KzLoadingView, for instance, adds its picture, bar and text while being constructed;
    // they get their parent when the view itself is added somewhere.
    child->link_children();
    if (!core_ || !child->core_) return;
    // An engine parent can remain although no recorded parent was found above, as for a child
    // added in a constructor whose link was never made. The engine node must leave it before it is
    // added here.
    if (child->core_->getParent()) child->core_->removeFromParentAndCleanup(false);
    // A tag given without a z-order goes in with z-order 0.
    if (tag)
        core_->addChild(child->core_, z_order.value_or(0), *tag);
    else if (z_order)
        core_->addChild(child->core_, *z_order);
    else
        core_->addChild(child->core_);
}

void KzNode::link_children() {
    if (!unlinked_children_) return;
    const std::weak_ptr<KzNode> self = weak_from_this();
    // Still without an owner: the flag stays set, so that the next add_child tries again.
    if (self.expired()) return;
    // Links that are already valid are left alone; just the expired ones are filled in.
    for (auto& [raw, child] : children_)
        if (child->parent_.expired()) child->parent_ = self;
    unlinked_children_ = false;
}

void KzNode::remove_child(const std::shared_ptr<KzNode>& child, bool cleanup) {
    remove_child(child.get(), cleanup);
}

void KzNode::remove_child(KzNode* child, bool cleanup) {
    if (!child || !child->core_) return;
    // The child may be owned by children_ alone: keep it alive until the detach is done.
    std::shared_ptr<KzNode> keep = child->weak_from_this().lock();
    child->parent_.reset();
    children_.erase(child);
    // The engine parent is compared first, because the child may be recorded here without ever
    // having been attached to this engine node.
    if (core_ && child->core_->getParent() == core_.get()) core_->removeChild(child->core_.get(), cleanup);
}

// With A holding B and B holding C, a call on A takes C out of the store, then B, and marks C, B
// and A dead in that order. A's own store entry is left to the caller, and so are the engine
// nodes, which this method does not touch.
void KzNode::mark_subtree_removed(KzNode& node) {
    auto* store = KzUpcall<KzPositionStore>::get();
    // Copy first: the store may drop references to the children.
    std::vector<std::shared_ptr<KzNode>> kids;
    kids.reserve(node.children_.size());
    for (auto& [raw, child] : node.children_) kids.push_back(child);
    for (auto& child : kids) {
        mark_subtree_removed(*child);
        if (store) store->remove_node(*child);
    }
    node.children_.clear();
    // The starting node is marked as well; remove_all_children() has to undo this for itself.
    node.is_death_ = true;
}

void KzNode::remove_from_parent() {
    std::shared_ptr<KzNode> parent = parent_.lock();
    // Without a recorded parent nothing is marked dead and the engine tree stays as it is.
    // KzLoadingView::close() handles that case for itself.
    if (!parent) return;
    // The parent's record may be the last owner of this node. This handle keeps the object alive
    // until the parent's remove_child() has returned.
    std::shared_ptr<KzNode> keep = self();
    mark_subtree_removed(*this);
    if (auto* store = KzUpcall<KzPositionStore>::get()) store->remove_node(*this);
    // Marking has emptied children_, but the engine children still hang under core_ and leave the
    // screen together with it.
    parent->remove_child(this, true);
}

void KzNode::remove_all_children() {
    if (!core_) return;
    std::shared_ptr<KzNode> keep = self();
    mark_subtree_removed(*this);
    // Just the descendants are meant to die, so the mark set on this node by the call above is
    // taken back.
    is_death_ = false;
    // This clears every engine child, including nodes added straight to core_ that have no entry
    // in children_.
    core_->removeAllChildrenWithCleanup(true);
}

std::shared_ptr<engine::Node> KzNode::get_child_by_tag(std::optional<int> tag) const {
    if (!tag || !core_) return nullptr;
    return core_->getChildByTag(*tag);
}

void KzNode::reorder_child(const std::shared_ptr<KzNode>& child, int z_order) {
    if (!core_ || !child || !child->core_) return;
    core_->reorderChild(child->core_.get(), z_order);
}

void KzNode::set_core(std::shared_ptr<engine::Node> core) {
    // Replaces the handle and nothing else: neither the parent's engine node nor the recorded
    // children are attached to the new one here.
    core_ = std::move(core);
}

// ---- geometry ----

void KzNode::set_point_position(const LegacyPoint& point) {
    if (core_) core_->setPosition(point.x, point.y);
}
void KzNode::set_position(double x, double y) {
    if (core_) core_->setPosition(x, y);
}
void KzNode::set_point_positionX(double x) {
    if (core_) core_->setPositionX(x);
}
void KzNode::set_point_positionY(double y) {
    if (core_) core_->setPositionY(y);
}
LegacyPoint KzNode::get_point_position() const {
    // (0, 0) can also be a real position; get_position() answers nothing instead, so use that one
    // to tell the two cases apart.
    if (!core_) return {0, 0};
    return {core_->getPositionX(), core_->getPositionY()};
}
std::optional<std::pair<double, double>> KzNode::get_position() const {
    if (!core_) return std::nullopt;
    return std::make_pair(core_->getPositionX(), core_->getPositionY());
}
double KzNode::get_point_positionX() const {
    return core_ ? core_->getPositionX() : 0;
}
double KzNode::get_point_positionY() const {
    return core_ ? core_->getPositionY() : 0;
}
LegacyPoint KzNode::get_battle_position() const {
    return get_point_position();
}
void KzNode::set_anchor_point(double x, double y) {
    if (core_) core_->setAnchorPoint(engine::Vec2(x, y));
}
std::optional<LegacyPoint> KzNode::get_anchor_point() const {
    if (!core_) return std::nullopt;
    return LegacyPoint{core_->getAnchorPoint().x, core_->getAnchorPoint().y};
}

void KzNode::set_scaleX(double scale) {
    if (core_) core_->setScaleX(scale);
}
void KzNode::set_scaleY(double scale) {
    if (core_) core_->setScaleY(scale);
}
void KzNode::set_scale(double scale) {
    if (core_) core_->setScale(scale);
}
double KzNode::get_scale() const {
    // 1 is the neutral scale: a caller that multiplies by it gets its value back unchanged.
    return core_ ? core_->getScale() : 1;
}
double KzNode::get_scaleX() const {
    return core_ ? core_->getScaleX() : 1;
}
double KzNode::get_scaleY() const {
    return core_ ? core_->getScaleY() : 1;
}
void KzNode::set_rotation(double angle) {
    if (core_) core_->setRotation(angle);
}

void KzNode::set_content_size(double width, double height) {
    if (core_) core_->setContentSize(width, height);
}
std::optional<LegacySize> KzNode::get_content_size() const {
    if (!core_) return std::nullopt;
    const auto& s = core_->getContentSize();
    return LegacySize{s.width, s.height};
}

// ---- appearance and actions ----

void KzNode::set_color(const LegacyColor& color) {
    if (core_) setNodeColor(*core_, color);
}
std::optional<LegacyColor> KzNode::get_color() const {
    if (!core_) return std::nullopt;
    return getNodeColor(*core_);
}
void KzNode::set_shader(std::shared_ptr<engine::ShaderProgram> program) {
    if (core_) setNodeShader(*core_, std::move(program));
}

bool KzNode::offer_enable_touch(bool) {
    return false;
}

void KzNode::set_visible(bool flag) {
    if (core_) core_->setVisible(flag);
    // A child's set_visible may change this node's child set (a handler reacting to it).
    std::vector<std::shared_ptr<KzNode>> kids;
    // The copies also own the children, so one that is removed by a handler during the loop stays
    // valid until the loop ends.
    kids.reserve(children_.size());
    for (auto& [raw, child] : children_) kids.push_back(child);
    for (auto& child : kids) {
        // The touch offer goes to the children and not to the node the call was made on, whose own
        // touch flag stays as it was. It is made before the child's visibility changes.
        child->offer_enable_touch(flag);
        // The flag is set outright and no earlier state is remembered: a child hidden on its own
        // becomes visible again when an ancestor is shown.
        child->set_visible(flag);
    }
}

std::optional<bool> KzNode::get_is_visible() const {
    // This is the node's own flag. It can be true while an ancestor is hidden by other means than
    // set_visible().
    if (!core_) return std::nullopt;
    return core_->isVisible();
}

std::shared_ptr<engine::Action> KzNode::run_action(std::shared_ptr<engine::Action> action) {
    if (!core_ || !action) return nullptr;
    return core_->runAction(std::move(action));
}
void KzNode::stop_action(const std::shared_ptr<engine::Action>& action) {
    if (core_ && action) core_->stopAction(action.get());
}
void KzNode::stop_all_actions() {
    if (core_) core_->stopAllActions();
}
void KzNode::schedule_update_with_priority(std::function<void(double)> callback, int priority) {
    if (core_) core_->scheduleUpdate(std::move(callback), priority);
}
void KzNode::unschedule_update() {
    if (core_) core_->unscheduleUpdate();
}
void KzNode::retain() {
    // Repeated calls do not count up: there is one extra handle, and a single release() drops it.
    if (core_) retained_ = core_;
}
void KzNode::release() {
    if (core_) retained_.reset();
}

// ---- anchor getters ----

std::optional<LegacySize> KzNode::geometry_box() const {
    // An override changes the hit test and the anchor getters that read the box all at once;
    // get_left_bottom() is (0, 0) whatever the box.
    return get_content_size();
}

LegacyPoint KzNode::get_center() const {
    // The getters measure from the box's corner and do not look at the anchor point. A box of 100
    // by 40 gives centre (50, 20), top (50, 40) and right (100, 20).
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width / 2, s.height / 2};
}
LegacyPoint KzNode::get_bottom() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width / 2, 0};
}
LegacyPoint KzNode::get_top() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width / 2, s.height};
}
LegacyPoint KzNode::get_left() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {0, s.height / 2};
}
LegacyPoint KzNode::get_left_top() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {0, s.height};
}
LegacyPoint KzNode::get_left_bottom() const {
    return {0, 0};
}
LegacyPoint KzNode::get_right() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width, s.height / 2};
}
LegacyPoint KzNode::get_right_top() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width, s.height};
}
LegacyPoint KzNode::get_right_bottom() const {
    auto s = geometry_box().value_or(LegacySize{});
    return {s.width, 0};
}

// ---- hit test ----

std::optional<LegacyPoint> KzNode::convert_to_world_space(const LegacyPoint& point) const {
    if (!core_) return std::nullopt;
    // The AR conversion takes the point relative to the anchor point, so (0, 0) gives the anchor's
    // place in the world.
    engine::Vec2 w = core_->convertToWorldSpaceAR(engine::Vec2(point.x, point.y));
    return LegacyPoint{w.x, w.y};
}

// The box is laid around the anchor's world position. With the anchor (0.5, 0.5) at (200, 300) and
// a box of 100 by 40, x must lie between 150 and 250 and y between 280 and 320; x = 150 itself is
// outside. A factor of 1.2 widens the x range to 140 to 260, growing away from the anchor.
bool KzNode::box_contains(double x, double y, const LegacySize& box, double factor) const {
    if (!core_) return false;
    // The conversion answers nothing just when core_ is absent, which the check above has ruled
    // out; keep that check ahead of the dereference.
    const LegacyPoint p = *convert_to_world_space({0, 0});
    const engine::Vec2& a = core_->getAnchorPoint();
    const double w = box.width * factor;
    const double h = box.height * factor;
    return p.x - w * a.x < x && x < p.x + w * (1 - a.x) && p.y - h * a.y < y && y < p.y + h * (1 - a.y);
}

bool KzNode::is_in_pos(double x, double y) {
    auto box = geometry_box();
    // Visibility plays no part here: a hidden node still answers true for a point inside its box.
    return box && box_contains(x, y, *box);
}

// ---- builders ----

std::shared_ptr<KzSprite> KzNode::add_sprite(const std::string& frame_name, const LegacyPoint& position,
                                             std::optional<std::pair<double, double>> anchor,
                                             std::optional<int> z_order) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(frame_name);
    sprite->set_point_position(position);
    // Without an anchor the sprite keeps the one it was created with.
    if (anchor) sprite->set_anchor_point(anchor->first, anchor->second);
    add_child(sprite, z_order);
    // The pointer is never null, but the sprite may lack an engine node when its frame is missing;
    // its setters then do nothing.
    return sprite;
}

std::shared_ptr<KzLabelTTF> KzNode::add_label_ttf(const std::string& text, double font_size,
                                                  const LegacyPoint& position, int color_id,
                                                  std::optional<std::pair<double, double>> anchor,
                                                  std::optional<LegacySize> dimensions,
                                                  std::optional<int> h_alignment) {
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", font_size, dimensions, h_alignment);
    label->set_point_position(position);
    label->set_color(KzColor::create(color_id));
    if (anchor) label->set_anchor_point(anchor->first, anchor->second);
    add_child(label);
    return label;
}

std::shared_ptr<KzButton> KzNode::add_button(const std::string& frame_type, const std::string& pic,
                                             std::function<void()> callback, int priority,
                                             std::optional<std::string> text, std::optional<double> font_size,
                                             std::optional<int> font_color, const LegacyPoint& position,
                                             std::optional<std::pair<double, double>> anchor) {
    // The priority is passed to the button's constructor and is not a z-order; the button is added
    // below without one.
    auto button = std::make_shared<KzButton>(frame_type, pic, std::move(callback), priority, std::move(text),
                                             font_size, font_color);
    button->set_point_position(position);
    if (anchor) button->set_anchor_point(anchor->first, anchor->second);
    add_child(button);
    return button;
}

void KzNode::set_editor(const std::string& module_name, const std::string& name, std::optional<bool> lock,
                        std::optional<bool> batch) {
    // The names are written before the store is called, so it already finds them on the node it is
    // handed.
    edit_name_ = name;
    module_name_ = module_name;
    if (auto* store = KzUpcall<KzPositionStore>::get())
        store->set_editor(*this, module_name, name, lock, batch);
}

void KzNode::set_editor_group(const std::string& module_name, const std::string& name, int index,
                              std::optional<bool> lock, std::optional<bool> batch) {
    // The items of one row share this name; the index is passed to the store and not kept on the
    // node.
    edit_name_ = name;
    module_name_ = module_name;
    if (auto* store = KzUpcall<KzPositionStore>::get())
        store->set_editor_group(*this, module_name, name, index, lock, batch);
}

static KzModuleRegistrar registrar("legacy.Misc.KzNode", [] { return std::any{}; });
