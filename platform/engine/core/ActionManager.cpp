/*
 * Steps the running actions of nodes and takes them away when they finish or are removed. Elements
 * and the index by target must agree: a position in index_ stays valid between ticks because
 * removal only empties slots, and compact() alone shifts elements. During update() removed actions
 * are parked in graveyard_, so a running step never loses its own object. Lists and index nodes
 * freed by compact() and unindex() flow back into addAction().
 */
#include "platform/engine/core/ActionManager.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Action.hpp"

namespace engine {

namespace {
// Spare action lists and index nodes kept, at most.
constexpr size_t kSpares = 64;
}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Targets may outlive the manager; their actions just end without stop().
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
    korin::kzAssert(action != nullptr, "action is nil");
    korin::kzAssert(target != nullptr, "action target is nil");
    if (const Element* e = find(target)) {
        for (const auto& a : e->actions) korin::kzAssert(a != action, "action already running");
    }
    // Start first: an action that refuses its target (an assertion) is never added.
    action->startWithTarget(target);
    // Looked up again, since startWithTarget is virtual and may itself have added or removed
    // actions; an earlier pointer into elements_ could dangle.
    auto it = index_.find(target);
    size_t idx;
    if (it == index_.end()) {
        idx = elements_.size();
        elements_.emplace_back();
        elements_[idx].target = target;
        // The paused argument counts only for a new element. A target already indexed keeps the
        // flag set by pauseTarget or resumeTarget.
        elements_[idx].paused = paused;
        if (!spareActions_.empty()) {
            // Spare lists were cleared before they were kept, so only their capacity is reused.
            elements_[idx].actions = std::move(spareActions_.back());
            spareActions_.pop_back();
        }
        if (spareIndex_.empty()) {
            index_[target] = idx;
        } else {
            // An extracted map node may have its key changed, which lets it enter the index under
            // the new target without allocating another node.
            Index::node_type node = std::move(spareIndex_.back());
            spareIndex_.pop_back();
            node.key() = target;
            node.mapped() = idx;
            index_.insert(std::move(node));
        }
    } else {
        idx = it->second;
    }
    Element& e = elements_[idx];
    e.actions.push_back(std::move(action));
    ++e.live;
    ++liveActions_;
}

// The slot is emptied and both counts drop before stop() runs, so a removal made from inside
// stop() finds the slot empty and cannot count the action twice. The local pointer keeps the
// action alive through the call. The slot itself stays until compact().
void ActionManager::removeAt(size_t element, size_t index, bool stop) {
    std::shared_ptr<Action> action = std::move(elements_[element].actions[index]);
    elements_[element].actions[index] = nullptr;
    --elements_[element].live;
    --liveActions_;
    dirty_ = true;
    if (stop) action->stop();
    if (updating_) graveyard_.push_back(std::move(action));
}

// Extracting an absent key gives an empty node handle, which is not kept.
void ActionManager::unindex(const Node* target) {
    Index::node_type node = index_.extract(target);
    if (node && spareIndex_.size() < kSpares) spareIndex_.push_back(std::move(node));
}

// The target leaves the index and the element before its actions stop. Code run by stop() then
// finds no element for it, and an action it adds to the same target gets a fresh element. The loop
// indexes elements_ anew each time because such an addition may reallocate the vector.
void ActionManager::removeElement(size_t idx) {
    Element& e = elements_[idx];
    unindex(e.target);
    e.target = nullptr;
    for (size_t j = 0; j < elements_[idx].actions.size(); ++j) {
        if (elements_[idx].actions[j]) removeAt(idx, j, true);
    }
    dirty_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop() clears the current one. A part inside a composite
    // has the target too but no slot of its own, so the scan ends without removing anything.
    Node* target = action->getOriginalTarget();
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const size_t idx = it->second;
    auto& actions = elements_[idx].actions;
    for (size_t j = 0; j < actions.size(); ++j) {
        if (actions[j].get() == action) {
            removeAt(idx, j, true);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const size_t idx = it->second;
    for (size_t j = 0; j < elements_[idx].actions.size(); ++j) {
        const auto& a = elements_[idx].actions[j];
        if (a && a->getTag() == tag) {
            removeAt(idx, j, true);
            // Only the first match in order of addition goes.
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const size_t idx = it->second;
    // The size is read on each pass, as stop() may append to this list.
    for (size_t j = 0; j < elements_[idx].actions.size(); ++j) {
        const auto& a = elements_[idx].actions[j];
        if (a && a->getTag() == tag) removeAt(idx, j, true);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    removeElement(it->second);
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        // Elements already removed but not yet compacted have no target and are skipped.
        if (elements_[i].target) removeElement(i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (const auto& a : e->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Index loops and re-fetching: steps may add targets (elements_ grows) or remove
    // anything (slots become empty).
    const size_t count = elements_.size();
    // The count is fixed before the loop, so elements appended by a step wait for the next tick.
    // The inner loop does the same for actions.
    for (size_t i = 0; i < count; ++i) {
        if (!elements_[i].target || elements_[i].paused) continue;
        const size_t actionCount = elements_[i].actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            Action* a = elements_[i].actions[j].get();
            if (!a) continue;
            a->step(dt);
            // The step may have removed this action, its target's actions, or paused it.
            if (!elements_[i].target) break;
            // The slot is compared before isDone() is asked: a step that removed its own action
            // has already had stop() called. A finished action is removed even if its step paused
            // the target; the check below then holds back the remaining actions.
            if (elements_[i].actions[j].get() == a && a->isDone()) removeAt(i, j, true);
            if (!elements_[i].target || elements_[i].paused) break;
        }
    }
    // Cleared before the graveyard is emptied, so a removal set off by an action's destructor does
    // not push into the vector being cleared.
    updating_ = false;
    graveyard_.clear();
    if (dirty_) compact();
}

void ActionManager::compact() {
    // Drop empty slots inside elements, then empty elements, and rebuild the index of
    // the elements that moved.
    size_t out = 0;
    // Live elements slide down over dead ones in their old order. With A, a removed element and C
    // at 0, 1 and 2, C moves to 1, its index entry becomes 1 and the vector shrinks to 2.
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        if (e.target && e.live > 0) {
            if (e.live != e.actions.size()) {
                e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
            }
            if (out != i) {
                elements_[out] = std::move(e);
                index_[elements_[out].target] = out;
            }
            ++out;
            continue;
        }
        // The target is still set only when its actions ended one by one; removeElement has
        // already unindexed the others.
        if (e.target) unindex(e.target);
        // Only empty slots are left in it.
        e.actions.clear();
        if (spareActions_.size() < kSpares && e.actions.capacity() > 0)
            spareActions_.push_back(std::move(e.actions));
    }
    elements_.resize(out);
    dirty_ = false;
}

}  // namespace engine
