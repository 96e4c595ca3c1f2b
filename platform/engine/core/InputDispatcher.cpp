/*
 * Routes touches, keys and named events to registered listeners, looping over copies so that
 * callbacks may change the listener list midway. Registration ends in add, which files custom
 * listeners in a second list too; the removal methods keep both lists in step and clear
 * registered_, the flag the dispatch loops recheck before each call. Touch began and key dispatch
 * take their list from ordered, which ranks nodes by walking the live tree at that moment. Began
 * stores the listeners that accepted a touch in touches_, and the later phases go straight to
 * those without sorting again.
 */
#include "platform/engine/core/InputDispatcher.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"

namespace engine {

namespace {
// Draw-order rank of every node that can receive events now: reached from the running
// scene or the notification node through visible, running nodes. Higher = drawn later
// (on top). The notification node ranks above every scene node.
void rankTree(const Node* node, std::unordered_map<const Node*, size_t>& rank, size_t& next) {
    // A hidden or stopped node ends the walk, so its whole subtree gets no rank and ordered leaves
    // out the listeners on it.
    if (!node->isVisible() || !node->isRunning()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with a negative z rank below their parent, the rest above it. The loop stops at the
    // first non-negative child, so it relies on children being in ascending z order. With leaf
    // children at -1, 0 and 2, the first gets rank 0, the parent 1, the others 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankTree(children[i].get(), rank, next);
    rank[node] = next++;
    for (; i < children.size(); ++i) rankTree(children[i].get(), rank, next);
}

std::unordered_map<const Node*, size_t> rankEligibleNodes() {
    std::unordered_map<const Node*, size_t> rank;
    size_t next = 0;
    Director& d = Director::instance();
    if (d.getRunningScene()) rankTree(d.getRunningScene().get(), rank, next);
    // The counter runs on from the scene walk, which is what puts these ranks on top; the two
    // walks cannot be swapped.
    if (d.getNotificationNode()) rankTree(d.getNotificationNode().get(), rank, next);
    return rank;
}
}  // namespace

// Common end of both registration paths. The order number is taken anew at each add, so a listener
// that was removed and added again goes behind its equals in ties.
void InputDispatcher::add(const std::shared_ptr<InputListener>& listener) {
    korin::kzAssert(listener != nullptr, "listener is nil");
    korin::kzAssert(!listener->registered_, "listener already registered");
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
    if (listener->type_ == InputListener::Type::Custom) customs_.push_back(listener);
}

// Sweeps by flag, so callers must clear registered_ first. The survivors keep their order.
void InputDispatcher::forgetUnregisteredCustoms() {
    customs_.erase(
        std::remove_if(customs_.begin(), customs_.end(), [](const auto& l) { return !l->registered_; }),
        customs_.end());
}

void InputDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<InputListener>& listener,
                                                             Node* node) {
    korin::kzAssert(node != nullptr, "listener node is nil");
    korin::kzAssert(listener != nullptr, "listener is nil");
    // A set node_ is what marks a scene-graph listener later on. It is a plain pointer and does
    // not keep the node alive.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
    node->setHasEventListeners(true);
}

void InputDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<InputListener>& listener,
                                                        int priority) {
    korin::kzAssert(priority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    korin::kzAssert(listener != nullptr, "listener is nil");
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

std::shared_ptr<CustomListener> InputDispatcher::addCustomEventListener(const std::string& name,
                                                                        std::function<void(EventCustom&)> fn,
                                                                        int priority) {
    auto l = CustomListener::create(name, std::move(fn));
    // The fixed-priority path refuses 0, so 0 is turned into the default 1.
    addEventListenerWithFixedPriority(l, priority == 0 ? 1 : priority);
    return l;
}

// Null or an already removed listener is a no-op. Touches it had claimed keep their entry, but
// stillRunning turns away their later phases once the flag is cleared.
void InputDispatcher::removeEventListener(InputListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it != listeners_.end()) listeners_.erase(it);
    if (listener->type_ == InputListener::Type::Custom) forgetUnregisteredCustoms();
}

void InputDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // One pass: every widget that goes takes this walk over every listener alive.
    bool custom = false;
    // The predicate also does the bookkeeping: it clears the flag for dispatches still looping
    // over a copy, and notes whether customs_ needs a sweep.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const auto& l) {
                                        if (l->node_ != node) return false;
                                        l->registered_ = false;
                                        custom |= l->type_ == InputListener::Type::Custom;
                                        return true;
                                    }),
                     listeners_.end());
    if (custom) forgetUnregisteredCustoms();
    // A touch claimed by a gone node must not call back into it.
    for (auto& [id, t] : touches_) {
        auto& c = t.claimants;
        c.erase(std::remove_if(c.begin(), c.end(), [&](const auto& l) { return l->node_ == node; }), c.end());
    }
    node->setHasEventListeners(false);
}

void InputDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : listeners_) {
        if (l->type_ == InputListener::Type::Custom && static_cast<CustomListener&>(*l).name_ == name) {
            l->registered_ = false;
        }
    }
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->registered_; }),
        listeners_.end());
    forgetUnregisteredCustoms();
}

// Touches in progress are dropped here without a cancelled callback.
void InputDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        if (l->node_) l->node_->setHasEventListeners(false);
        l->registered_ = false;
    }
    listeners_.clear();
    customs_.clear();
    touches_.clear();
}

size_t InputDispatcher::listenerCount() const {
    return listeners_.size();
}

std::vector<std::shared_ptr<InputListener>> InputDispatcher::ordered(InputListener::Type type) const {
    struct Entry {
        int band;        // 0: negative fixed, 1: scene graph, 2: positive fixed
        long long key;   // within the band, smaller first
        uint64_t order;  // ties: earlier-added first
        std::shared_ptr<InputListener> listener;
    };
    std::vector<Entry> entries;
    std::unordered_map<const Node*, size_t> rank;
    // The tree walk waits for the first scene-graph listener of this type and is done at most once
    // per call.
    bool ranked = false;
    for (const auto& l : listeners_) {
        if (l->type_ != type || !l->enabled_) continue;
        if (l->node_) {
            if (!ranked) {
                rank = rankEligibleNodes();
                ranked = true;
            }
            auto it = rank.find(l->node_);
            if (it == rank.end()) continue;  // not running, hidden, or outside the running scene
            // Rank grows towards the top while smaller keys sort first, hence the minus: rank 5
            // gives key -5 and comes ahead of rank 2 with key -2.
            entries.push_back({1, -static_cast<long long>(it->second), l->order_, l});
        } else {
            entries.push_back({l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_, l});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.key != b.key) return a.key < b.key;
        return a.order < b.order;
    });
    std::vector<std::shared_ptr<InputListener>> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.listener));
    return out;
}

// registered_ is tested first so that the node of a removed listener is not touched: removal
// leaves node_ set, and the node may be gone by then.
bool InputDispatcher::stillRunning(const InputListener& l) {
    return l.registered_ && l.enabled_ && (!l.node_ || l.node_->isRunning());
}

void InputDispatcher::dispatchCustomEvent(std::string_view name, std::any data) {
    auto isFor = [&](const InputListener& l) {
        return l.type_ == InputListener::Type::Custom && l.enabled_ &&
               static_cast<const CustomListener&>(l).name_ == name;
    };
    // The outermost event uses buffer 0; an event sent from one of its listeners uses buffer 1, so
    // it cannot clear the batch the outer loop is still walking.
    if (customDepth_ == customBatches_.size()) customBatches_.emplace_back();
    auto& batch = customBatches_[customDepth_];
    batch.clear();
    bool sceneGraph = false;
    for (const auto& l : customs_) {
        if (!isFor(*l)) continue;
        batch.push_back(l);
        sceneGraph |= l->node_ != nullptr;
    }
    if (batch.empty()) return;
    if (sceneGraph) {
        // Rare for named events: the general ordering with the scene-graph ranks.
        batch.clear();
        // The first pass matched only type, enabled state and name. ordered also drops listeners
        // whose node cannot hear, so the batch may end up empty here.
        for (auto& l : ordered(InputListener::Type::Custom))
            if (isFor(*l)) batch.push_back(std::move(l));
    } else {
        // Fixed priorities only: ascending (negative before positive), ties by arrival.
        std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
            return a->order_ < b->order_;
        });
    }
    // Restores the depth on leaving, even when a listener throws. The member refers to
    // customDepth_ itself, as prefix increment yields the variable and not a copy.
    struct Depth {
        size_t& depth;
        std::vector<std::shared_ptr<InputListener>>& batch;
        ~Depth() {
            --depth;
            batch.clear();  // keeps the capacity, lets the listeners go
        }
    } depth{++customDepth_, batch};
    EventCustom event{name, std::move(data)};
    for (const auto& l : batch) {
        // The batch holds the listener, so its function outlives a self-removal.
        auto& c = static_cast<CustomListener&>(*l);
        if (l->registered_ && c.fn_) c.fn_(event);
    }
}

void InputDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    if (phase == TouchPhase::Began) {
        // A began for a pointer still down: the old touch is cancelled first.
        if (touches_.count(id)) dispatchTouch(TouchPhase::Cancelled, id, touches_.at(id).touch.getLocation());
        // The entry exists before listeners are asked, so the touch already counts as active in
        // their callbacks, though its claimants are filled in only afterwards.
        touches_.emplace(id, ActiveTouch{Touch(id, location), {}});
        const Touch touch(id, location);
        std::vector<std::shared_ptr<TouchListener>> claimants;
        for (const auto& l : ordered(InputListener::Type::TouchOneByOne)) {
            if (!l->registered_) continue;  // removed by an earlier listener of this dispatch
            auto t = std::static_pointer_cast<TouchListener>(l);
            if (!t->onTouchBegan) continue;
            // Called through a copy, so the function survives a callback that replaces
            // onTouchBegan on its own listener.
            auto fn = t->onTouchBegan;
            if (fn(touch)) {
                claimants.push_back(t);
                // A claimant that does not swallow lets the loop go on, so one touch can have
                // several claimants.
                if (t->isSwallowTouches()) break;
            }
        }
        // Looked up again because a callback may have cancelled this touch or cleared the map; the
        // claims are then dropped. An unclaimed touch leaves no entry, so its later phases return
        // early.
        auto it = touches_.find(id);
        if (it == touches_.end()) return;
        if (claimants.empty()) {
            touches_.erase(it);
        } else {
            it->second.claimants = std::move(claimants);
        }
        return;
    }

    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // not claimed by anyone
    it->second.touch.moveTo(location);
    const Touch touch = it->second.touch;
    // Copied because a callback may remove listeners and so edit the stored list during the loop.
    auto claimants = it->second.claimants;
    // Ended and cancelled erase the entry before the callbacks, which therefore see the touch as
    // over and may begin a new one with the same id.
    if (phase != TouchPhase::Moved) touches_.erase(it);
    for (const auto& l : claimants) {
        if (!stillRunning(*l)) continue;
        std::function<void(const Touch&)> fn;
        switch (phase) {
            case TouchPhase::Moved:
                fn = l->onTouchMoved;
                break;
            case TouchPhase::Ended:
                fn = l->onTouchEnded;
                break;
            case TouchPhase::Cancelled:
                fn = l->onTouchCancelled;
                break;
            case TouchPhase::Began:
                break;
        }
        if (fn) fn(touch);
    }
}

std::vector<const Node*> InputDispatcher::touchClaimantNodes(int id) const {
    std::vector<const Node*> out;
    auto it = touches_.find(id);
    if (it == touches_.end()) return out;
    for (const auto& l : it->second.claimants)
        if (l->getSceneGraphNode()) out.push_back(l->getSceneGraphNode());
    return out;
}

void InputDispatcher::cancelAllTouches() {
    // Ids and locations are copied first, since each cancel erases from touches_ and would break a
    // walk over it. An id that a callback has already finished is ignored by dispatchTouch.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, t] : touches_) active.emplace_back(id, t.touch.getLocation());
    for (const auto& [id, loc] : active) dispatchTouch(TouchPhase::Cancelled, id, loc);
}

// Keys are not claimed: a listener has no return value with which to stop the key from reaching
// the next one.
void InputDispatcher::dispatchKey(KeyCode key, bool pressed) {
    for (const auto& l : ordered(InputListener::Type::Keyboard)) {
        if (!l->registered_) continue;
        auto& k = static_cast<KeypadListener&>(*l);
        auto fn = pressed ? k.onKeyPressed : k.onKeyReleased;
        if (fn) fn(key);
    }
}

}  // namespace engine
