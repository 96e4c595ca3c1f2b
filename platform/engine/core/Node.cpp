/*
 * Keeps a tree of drawable elements and passes life-cycle, opacity, colour and transform state
 * down it. Attaching and detaching a child decides when its onEnter, onExit and cleanup run, and
 * running_ decides whether new actions and callbacks start paused. Some work is put off:
 * childrenDirty_ delays sorting until an ordered list is needed, and toParentDirty_ delays matrix
 * work until a transform is asked for. Displayed opacity and colour are pushed down at once
 * instead. Life-cycle hooks may change the child list, so onEnter, onExit and cleanup walk copies
 * of it.
 */
#include "platform/engine/core/Node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/Director.hpp"

namespace engine {

namespace {
// Arrival order across all nodes: a later insertion or reorder sorts after an earlier
// one of the same z.
uint64_t g_orderOfArrival = 1;

double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node()
    : actionManager_(Director::instance().getActionManager()),
      scheduler_(Director::instance().getScheduler()) {}

Node::~Node() {
    // The target's actions, callbacks and listeners must not outlive it.
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
    // hasScheduled_ stays set after the first scheduling call, so nodes that never scheduled
    // anything skip the scheduler here.
    if (hasScheduled_ && scheduler_) scheduler_->unscheduleAllForTarget(this);
    if (hasEventListeners_) Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    // Others may still hold a child, so its raw back pointer must not be left aimed at this dying
    // node.
    for (auto& child : children_) child->parent_ = nullptr;
}

// ---- tree ----

void Node::addChild(const std::shared_ptr<Node>& child) {
    // A null child gets z 0 here only so that the overload below can report it through its
    // assertion.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    korin::kzAssert(child != nullptr, "child is nil");
    insertChild(child, localZOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    korin::kzAssert(child != nullptr, "child is nil");
    // The tag is set before insertion because insertChild may run the child's onEnter, which can
    // then already read it.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
    korin::kzAssert(child->parent_ == nullptr, "child already added to a parent");
    korin::kzAssert(child.get() != this, "a node cannot be its own child");
    child->localZOrder_ = z;
    child->orderOfArrival_ = g_orderOfArrival++;
    // Only the last child needs comparing, since a new arrival sorts after its equals. After z 0
    // and 5, adding another 5 keeps the order, while adding 3 marks the list for sorting.
    if (!children_.empty() && children_.back()->localZOrder_ > z) childrenDirty_ = true;
    children_.push_back(child);
    child->parent_ = this;
    // The child takes on the parent's opacity and colour before onEnter, so its hook sees final
    // displayed values.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) child->onEnter();
}

void Node::detachChild(size_t index, bool cleanup) {
    std::shared_ptr<Node> child = children_[index];  // alive until we are done with it
    // onExit and cleanup run while parent_ is still set, so the child's hooks can reach the parent
    // they are leaving.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit/cleanup may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // With no parent to dim it, the child goes back to its own opacity; 255 and the default colour
    // are the neutral factors that setOpacity and setColor also use for a node without a cascading
    // parent.
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    if (cascadeColor_) child->updateDisplayedColor(Color3());
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    auto child = getChildByTag(tag);
    if (child) removeChild(child.get(), cleanup);
}

// Works in two phases: first the list is split, then the leavers are told. While pick runs, slots
// of children_ may already be moved from, so pick must judge the node it is given and not walk the
// parent's list. For a, b, c, d with b and d picked, c moves to slot 1, kept ends at 2 and the
// list becomes a, c. The kept ones hold their relative order, so childrenDirty_ needs no change.
void Node::removeChildrenIf(const std::function<bool(const Node&)>& pick, bool cleanup) {
    // The kept children close up in place; the ones going stay alive in `gone` while they
    // are told (one room, however many go).
    std::vector<std::shared_ptr<Node>> gone;
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (pick(*children_[i])) {
            // The children not yet examined, this one included, are the upper bound of what can
            // go, so one reservation is enough.
            if (gone.empty()) gone.reserve(children_.size() - i);
            gone.push_back(std::move(children_[i]));
        } else {
            if (kept != i) children_[kept] = std::move(children_[i]);
            ++kept;
        }
    }
    if (gone.empty()) return;
    // The list is whole again before any hook runs, so onExit and cleanup can use the parent
    // normally.
    children_.resize(kept);
    for (auto& child : gone) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        if (cascadeColor_) child->updateDisplayedColor(Color3());
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<std::shared_ptr<Node>> old;
    // Swapping first leaves the node with an empty list during the hooks. A child added to it by a
    // hook lands in the new list and is not removed by this loop.
    old.swap(children_);
    childrenDirty_ = false;
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last handle, this node is destroyed before the call returns, so
    // members must not be touched after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortAllChildren() const {
    if (!childrenDirty_) return;
    // Arrival numbers differ between siblings, so equal z values never tie and std::sort gives a
    // stable result although it is not a stable algorithm.
    std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->localZOrder_ < b->localZOrder_ ||
               (a->localZOrder_ == b->localZOrder_ && a->orderOfArrival_ < b->orderOfArrival_);
    });
    childrenDirty_ = false;
}

// Hands out the live list, not a copy; adding or removing children while iterating over it can
// invalidate the iteration.
const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    // Searches direct children in their current storage order without sorting first, so with
    // duplicate tags the one found can change after a sort.
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number moves the child behind siblings of the same z, even when its z did
    // not change; this brings it to the front of its group on screen.
    child->orderOfArrival_ = g_orderOfArrival++;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to do this, because its list must be marked for sorting along with the
        // new z.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) {
    position_ = p;
    // Marks only this node's cached matrix. Descendants need no mark, since world transforms are
    // composed from the local ones on each request.
    geometryChanged();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    geometryChanged();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    geometryChanged();
}
void Node::setContentSize(const Size& size) {
    size_ = size;
    geometryChanged();
}
void Node::setScale(double sx, double sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    geometryChanged();
}
void Node::setRotation(double degrees) {
    rotation_ = degrees;
    geometryChanged();
}
void Node::setSkewX(double degrees) {
    skewX_ = degrees;
    geometryChanged();
}
void Node::setSkewY(double degrees) {
    skewY_ = degrees;
    geometryChanged();
}
void Node::setVisible(bool visible) {
    visible_ = visible;
}

// ---- opacity and colour ----

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    const uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: own 128 under a parent at 128 gives 16384 / 255 = 64. Widening
    // to unsigned keeps the product from overflowing a byte.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * unsigned(parentOpacity) / 255u);
    if (cascadeOpacity_) {
        for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Switching off sends 255 down, so children return to their own opacity instead of keeping the
    // last dimmed value.
    for (auto& c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3& color) {
    color_ = color;
    const Color3 parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3();
    updateDisplayedColor(parentColor);
}

// Each channel is multiplied separately, as for opacity: 200 under a parent channel of 100 gives
// 20000 / 255 = 78. A white parent leaves the colour unchanged.
void Node::updateDisplayedColor(const Color3& p) {
    displayedColor_ =
        Color3(uint8_t(unsigned(color_.r) * p.r / 255u), uint8_t(unsigned(color_.g) * p.g / 255u),
               uint8_t(unsigned(color_.b) * p.b / 255u));
    if (cascadeColor_) {
        for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (auto& c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3());
}

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    if (toParentDirty_) {
        toParent_ = computeNodeToParentTransform();
        toParentDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::computeNodeToParentTransform() const {
    // point -> minus anchor -> scale -> skew -> rotate -> translate to position.
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Adding the anchor offset back cancels the shift to the anchor below. For a 100 x 50 node
    // with anchor 0.5, 0.5 at position (10, 20), pos becomes (60, 45), and the corner at (-50,
    // -25) lands on (10, 20) when unscaled and unturned.
    if (ignoreAnchor_) pos = pos + ap;

    AffineTransform t;
    // Moving the anchor to the origin first makes it the fixed point of the scale, skew and
    // rotation that follow.
    t.tx = -ap.x;
    t.ty = -ap.y;
    AffineTransform s;
    s.a = scaleX_;
    s.d = scaleY_;
    t = t.then(s);
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform k;
        k.b = std::tan(toRadians(skewY_));
        k.c = std::tan(toRadians(skewX_));
        t = t.then(k);
    }
    if (rotation_ != 0) {
        // Clockwise degrees on a y-up plane.
        const double r = -toRadians(rotation_);
        // For 90 degrees r is -pi/2, giving a = 0, b = -1, c = 1, d = 0: a point to the right of
        // the anchor ends up below it.
        AffineTransform rot;
        rot.a = std::cos(r);
        rot.b = std::sin(r);
        rot.c = -std::sin(r);
        rot.d = std::cos(r);
        t = t.then(rot);
    }
    AffineTransform tr;
    tr.tx = pos.x;
    tr.ty = pos.y;
    return t.then(tr);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Goes from the node up to the root, each parent applied after its child. The product is not
    // cached, so the cost grows with depth on each call.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    return getNodeToWorldTransform().apply(p);
}
Vec2 Node::convertToNodeSpace(const Vec2& p) const {
    return getWorldToNodeTransform().apply(p);
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const {
    // Shifts the point from anchor-relative to corner-relative first: with a 100 x 50 node
    // anchored at its centre, (0, 0) becomes (50, 25).
    return convertToWorldSpace(p + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const {
    return convertToNodeSpace(p) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    // All four corners are needed because rotation or skew can make any of them the extreme one. A
    // 100 x 50 node at the origin with anchor 0, 0 turned by 90 degrees yields x 0, y -100, width
    // 50, height 100.
    const AffineTransform t = getNodeToParentTransform();
    const Size& s = getContentSize();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                             t.apply({s.width, s.height})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- actions ----

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    korin::kzAssert(action != nullptr, "action is nil");
    // On a node that is not running the action is added paused; the resume() in onEnter sets it
    // going.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

void Node::setActionManager(std::shared_ptr<ActionManager> manager) {
    korin::kzAssert(manager != nullptr, "action manager is nil");
    if (manager == actionManager_) return;
    // Must come before the swap, while actionManager_ still names the manager that holds this
    // node's actions.
    actionManager_->removeAllActionsFromTarget(this);
    actionManager_ = std::move(manager);
}

void Node::setScheduler(std::shared_ptr<Scheduler> scheduler) {
    korin::kzAssert(scheduler != nullptr, "scheduler is nil");
    if (scheduler == scheduler_) return;
    // The update moves along; timers are dropped (their ids belong to the old one).
    const bool hadUpdate = scheduler_->hasUpdate(this);
    scheduler_->unscheduleAllForTarget(this);
    scheduler_ = std::move(scheduler);
    // Works from the stored copy of the callback, since the old scheduler's entry is already gone;
    // priority is kept, and a node that is not running starts paused again.
    if (hadUpdate && updateCallback_) scheduleUpdate(updateCallback_, updatePriority_);
}

// ---- scheduling ----

void Node::scheduleUpdate(int priority) {
    scheduleUpdate([this](double dt) { update(dt); }, priority);
}

void Node::scheduleUpdate(std::function<void(double dt)> callback, int priority) {
    // A copy is kept for setScheduler before the original is moved into the scheduler.
    updateCallback_ = callback;
    updatePriority_ = priority;
    hasScheduled_ = true;
    scheduler_->scheduleUpdate(this, priority, std::move(callback), !running_);
}

void Node::unscheduleUpdate() {
    updateCallback_ = nullptr;
    scheduler_->unscheduleUpdate(this);
}

ScheduleId Node::schedule(std::function<void(double dt)> callback, double interval) {
    hasScheduled_ = true;
    const ScheduleId id = scheduler_->schedule(std::move(callback), interval, false, this);
    // The pause applies to the node as a target, not to this id alone; onEnter lifts it through
    // resume().
    if (!running_) scheduler_->pauseTarget(this);
    return id;
}

ScheduleId Node::scheduleOnce(std::function<void(double dt)> callback, double delay) {
    hasScheduled_ = true;
    const ScheduleId id = scheduler_->scheduleOnce(std::move(callback), delay, this);
    if (!running_) scheduler_->pauseTarget(this);
    return id;
}

void Node::unschedule(ScheduleId id) {
    scheduler_->unschedule(id);
}

void Node::unscheduleAllCallbacks() {
    // Clearing the stored callback as well keeps a later setScheduler from bringing the update
    // back.
    updateCallback_ = nullptr;
    if (hasScheduled_) scheduler_->unscheduleAllForTarget(this);
}

void Node::update(double) {}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children are visited, so a child added from a hook enters at once in
    // insertChild; the running_ test in the loop then keeps nodes from entering twice.
    running_ = true;
    resume();
    // A child's onEnter may change the child list: walk a copy.
    auto children = children_;
    for (auto& c : children) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onExit() {
    pause();
    running_ = false;
    auto children = children_;
    for (auto& c : children) {
        // Skips children that a sibling's hook has already detached or stopped.
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    // Leaves running_ and the tree links alone, so a node cleaned up this way can be given new
    // actions afterwards.
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = children_;
    for (auto& c : children) c->cleanup();
}

void Node::pause() {
    actionManager_->pauseTarget(this);
    if (hasScheduled_) scheduler_->pauseTarget(this);
}

void Node::resume() {
    actionManager_->resumeTarget(this);
    if (hasScheduled_) scheduler_->resumeTarget(this);
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, as children are reached only through this call.
    if (!visible_) return;
    const AffineTransform world = getNodeToParentTransform().then(parentToWorld);
    sortAllChildren();
    size_t i = 0;
    // Relies on the sort just done: i stops at the first child with z 0 or more, and the second
    // loop continues there. With z -1, 0 and 2, the order is -1, the node itself, 0, 2.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
