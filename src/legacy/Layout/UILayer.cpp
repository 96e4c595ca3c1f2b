/*
 * Keeps a map from engine nodes to children in step with the engine's own child list. Adding goes
 * through adopt, which fills the map before the engine gets the node; removing erases the entry
 * before the engine lets the node go. Stage, context, handler binding and layout walk the map and
 * reach controls only, while hit testing walks the engine's list, because the map has no order.
 * Positions are worked out in update_child_display, which does nothing for a child without a
 * stage.
 */
#include "src/legacy/Layout/UILayer.hpp"

#include <set>
#include <vector>

#include "platform/engine/core/Layer.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UIControlAlign.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzNode.hpp"

namespace {
const utility::Trace trace_layer("[UILayer]");
constexpr const char* NO_CORE = "The child core does not exist.";
}  // namespace

UILayer::UILayer(UIRecord data) : UIControl(std::move(data)) {
    core_ = engine::Layer::create();
    touch_children_ = UIRecordRead::flag(record(), "touchChildren", false);
}

void UILayer::add_child(const std::shared_ptr<UIControl>& child, std::optional<int> z_order,
                        std::optional<int> tag) {
    if (!child || !child->core_) {
        trace_layer(NO_CORE);
        return;
    }
    // Holds the child through remove_from_parent: the argument is a reference and may name the
    // very handle that the old parent's map drops.
    auto keep = child;
    if (child->get_parent()) child->remove_from_parent();
    child->parent_ = std::static_pointer_cast<UILayer>(self());
    // An empty context is not handed on, so the child then keeps the one it has.
    if (context_.has_value()) child->set_context(context_);
    auto stage = get_stage();
    if (stage) {
        child->set_stage(stage);
        update_child_display(*child);
    }
    adopt(child->core_.get(), Child{child, nullptr}, z_order, tag);
}

void UILayer::add_child(const std::shared_ptr<KzNode>& child, std::optional<int> z_order,
                        std::optional<int> tag) {
    if (!child || !child->core_) {
        trace_layer(NO_CORE);
        return;
    }
    // A node still held by a display object leaves it (detached, not removed).
    if (auto parent = child->get_parent()) parent->remove_child(child.get(), false);
    // The wrapper may report no parent while its engine node still has one, so the engine link is
    // cut separately, again without clean-up.
    if (child->core_->getParent()) child->core_->removeFromParentAndCleanup(false);
    adopt(child->core_.get(), Child{nullptr, child}, z_order, tag);
}

// Records the child and hands its engine node to this layer's node. The counter rises on each
// adoption, even when a z-order is given: after two plain adds (1 and 2) and one add at z-order
// 50, the next plain add gets 4.
void UILayer::adopt(engine::Node* core, Child child, std::optional<int> z_order, std::optional<int> tag) {
    // The handle is copied out here because child is moved into the map below.
    std::shared_ptr<engine::Node> node = child.control ? child.control->core_ : child.node->core_;
    // The engine node carries the record's name, so a control can be found in the node tree.
    if (child.control && child.control->name_ && node->getName().empty())
        node->setName(*child.control->name_);
    children_[core] = std::move(child);
    ++order_;
    if (core_) core_->addChild(node, z_order.value_or(order_), tag.value_or(-1));
}

// Cuts a control's links to this layer; a KzNode passes through untouched. When the control is
// itself a layer, the two virtual setters carry the clearing on to the controls inside it.
void UILayer::release_child(const Child& child) {
    if (child.control) {
        child.control->parent_.reset();
        child.control->set_stage(nullptr);
        child.control->set_context(std::any());
    }
}

void UILayer::remove_child(UIControl* child) {
    if (!child || !child->core_) {
        trace_layer(NO_CORE);
        return;
    }
    auto it = children_.find(child->core_.get());
    if (it == children_.end()) return;
    // The copy keeps the child alive after the erase, which may drop the last other handle while
    // the raw pointer is still used below.
    Child kept = it->second;
    children_.erase(it);
    if (core_) core_->removeChild(child->core_.get(), true);
    release_child(kept);
}

void UILayer::remove_child(KzNode* child) {
    if (!child || !child->core_) {
        trace_layer(NO_CORE);
        return;
    }
    auto it = children_.find(child->core_.get());
    if (it == children_.end()) return;
    // Held for the same reason as in the control overload: child is still dereferenced after the
    // erase.
    Child kept = it->second;
    children_.erase(it);
    if (core_) core_->removeChild(child->core_.get(), true);
}

void UILayer::remove_child_by_tag(int tag) {
    auto node = get_child_by_tag(tag);
    if (!node) return;
    auto it = children_.find(node.get());
    // The tag leads to an engine node and the map leads from there to the wrapper, so a tagged
    // node that was not adopted here is left alone.
    if (it == children_.end()) return;
    if (it->second.control)
        remove_child(it->second.control.get());
    else
        remove_child(it->second.node.get());
}

std::shared_ptr<engine::Node> UILayer::get_child_by_tag(int tag) const {
    return core_ ? core_->getChildByTag(tag) : nullptr;
}

void UILayer::remove_all_children() {
    // The map is emptied before any child is released, so a call coming back into this layer finds
    // no children, and kept holds them until the engine has dropped their nodes.
    auto kept = std::move(children_);
    children_.clear();
    for (auto& [core, child] : kept) release_child(child);
    if (core_) core_->removeAllChildrenWithCleanup(true);
}

// Changes the engine's order alone; the running counter stays as it was, so later default z-orders
// are not affected.
void UILayer::reorder_child(const std::shared_ptr<UIControl>& child, int z_order) {
    if (core_ && child && child->core_) core_->reorderChild(child->core_.get(), z_order);
}

void UILayer::set_stage(const std::shared_ptr<UIStage>& stage) {
    UIControl::set_stage(stage);
    for (auto& [core, child] : children_)
        if (child.control) child.control->set_stage(stage);
}

void UILayer::set_context(std::any context) {
    UIControl::set_context(context);
    for (auto& [core, child] : children_)
        if (child.control) child.control->set_context(context);
}

void UILayer::bind_event_handler(KzMethodOwner* handlers, bool force) {
    UIControl::bind_event_handler(handlers, force);
    // A standalone layer binds itself but ends the walk there, leaving its subtree to a binding of
    // its own. With force the walk goes on, and the flag is passed down so that nested standalone
    // layers open as well.
    if (UIRecordRead::flag(record(), "standalone", false) && !force) return;
    // Copy: a handler bound here cannot run now, but keep the walk independent of the map.
    std::vector<std::shared_ptr<UIControl>> kids;
    for (auto& [core, child] : children_)
        if (child.control) kids.push_back(child.control);
    for (auto& kid : kids) kid->bind_event_handler(handlers, force);
}

// Asks the children first and answers with the layer itself only when none of them is hit. x and y
// are in this layer's own space, while the world point is handed down unchanged.
std::optional<UIHit> UILayer::hit(double x, double y, double world_x, double world_y) {
    if (touch_children_ && core_) {
        const auto& engine_children = core_->getChildren();
        for (auto it = engine_children.rbegin(); it != engine_children.rend(); ++it) {
            auto found = children_.find(it->get());
            if (found == children_.end() || !found->second.control) continue;
            UIControl& c = *found->second.control;
            // A child that takes no touches itself is still entered when it searches its children,
            // so a plain container can answer with a button inside it. An invisible child is
            // passed over with everything it holds.
            if (!c.visible_ || !(c.touch_enabled_ || c.searches_children())) continue;
            // Converted from the world point rather than from x and y, so the child's position,
            // scale and rotation are all taken into account.
            const engine::Vec2 local = c.core_->convertToNodeSpace(engine::Vec2(world_x, world_y));
            if (auto h = c.hit(local.x, local.y, world_x, world_y)) return h;
        }
    }
    if (touch_enabled_ && visible_ && touch_box_contains(x, y)) return UIHit{self(), x, y};
    return std::nullopt;
}

// The touch offsets are fractions of the size: a width of 200 with an offset of -0.5 gives left
// -100 and right 100.
UIBounds UILayer::get_bounds() const {
    UIBounds b;
    b.left = touch_offsetX_ * width_;
    b.right = b.left + width_;
    b.bottom = touch_offsetY_ * height_;
    b.top = b.bottom + height_;
    return b;
}

void UILayer::validate_display() {
    // The controls are collected first, so a change to the map during a child's pass cannot break
    // the loop.
    std::vector<std::shared_ptr<UIControl>> kids;
    for (auto& [core, child] : children_)
        if (child.control) kids.push_back(child.control);
    for (auto& kid : kids) update_child_display(*kid);
}

void UILayer::update_child_display(UIControl& child) {
    if (!child.get_stage()) return;
    const UIBounds rb = child.get_relative_bounds();
    // Taken before the percentage sizes change the child's size.
    const UIBounds b = child.get_bounds();
    // A negative percentage leaves the size alone; 50 in an area 400 wide gives 200.
    if (child.percent_width_ >= 0) child.width_ = (rb.right - rb.left) * child.percent_width_ / 100;
    if (child.percent_height_ >= 0) child.height_ = (rb.top - rb.bottom) * child.percent_height_ / 100;

    // Each case places the edge or middle of the child's box, not its origin. In an area from 0 to
    // 400, a box from -50 to 50 with right_ 10 gets x = 400 - 10 - 50 = 340, so the box ends at
    // 390. Without one of the three alignments x_ is kept.
    double x = child.x_;
    if (child.horizontal_align_ == UIControlAlign::LEFT)
        x = rb.left + child.left_ - b.left;
    else if (child.horizontal_align_ == UIControlAlign::CENTER)
        x = (rb.left + rb.right) / 2 + child.center_ - (b.left + b.right) / 2;
    else if (child.horizontal_align_ == UIControlAlign::RIGHT)
        x = rb.right - child.right_ - b.right;
    child.set_x(x);

    // Here y grows upwards, so top_ is subtracted and bottom_ is added. In an area from 0 to 300,
    // a box from 0 to 40 with top_ 20 gets y = 300 - 20 - 40 = 240 and reaches up to 280.
    double y = child.y_;
    if (child.vertical_align_ == UIControlAlign::TOP)
        y = rb.top - child.top_ - b.top;
    else if (child.vertical_align_ == UIControlAlign::MIDDLE)
        y = (rb.bottom + rb.top) / 2 + child.middle_ - (b.bottom + b.top) / 2;
    else if (child.vertical_align_ == UIControlAlign::BOTTOM)
        y = rb.bottom + child.bottom_ - b.bottom;
    child.set_y(y);

    if (child.core_) {
        child.core_->setScale(child.scaleX_, child.scaleY_);
        child.core_->setRotation(child.rotation_);
        child.core_->setAnchorPoint(engine::Vec2(child.anchorX_, child.anchorY_));
    }
    // Comes last, so that a child layer lays out its own children after its size and position are
    // set.
    child.validate_display();
}

void UILayer::destroy() {
    if (is_destroyed()) return;
    // Destroying works on a list that owns the children, so children_ may change in the meantime.
    // The check before each call covers a child that was already destroyed, perhaps by an earlier
    // one.
    std::vector<Child> kids;
    for (auto& [core, child] : children_) kids.push_back(child);
    for (auto& kid : kids) {
        if (kid.control && !kid.control->is_destroyed()) kid.control->destroy();
        if (kid.node && !kid.node->is_destroyed()) kid.node->destroy();
    }
    UIControl::destroy();
}

// create_children asks this before it stores a named element and refuses the names listed here.
// The list is kept by hand, so a new member is known only once it is added.
bool UILayer::has_member(const std::string& name) const {
    static const std::set<std::string> members = {"children_",          "order_",
                                                  "touch_children_",    "add_child",
                                                  "remove_child",       "remove_child_by_tag",
                                                  "get_child_by_tag",   "remove_all_children",
                                                  "reorder_child",      "update_child_display",
                                                  "get_touch_children", "set_touch_children"};
    return members.count(name) || UIControl::has_member(name);
}
