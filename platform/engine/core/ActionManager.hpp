#pragma once
// Runs the actions of many nodes. Each target has one element holding its actions in
// order of addition; elements live in one dense vector with an index by target, so
// adding, finding and removing are O(1) on average and a tick walks memory in order.
// Removal during a tick (an action stopping itself or others, a node leaving the tree,
// a node destroyed by its own action) marks slots; they are compacted after the tick.
// An action added during a tick first steps on the next tick. Removing an action
// calls its stop(), also when the removal comes from the target's destructor.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget runs now, before it is added). A paused target's
    // actions keep their state but do not step.
    void addAction(std::shared_ptr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const { return liveActions_; }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One tick: every action of every unpaused target steps by dt; finished actions
    // stop and go.
    void update(double dt);

private:
    struct Element {
        Node* target = nullptr;                        // nullptr: removed slot
        std::vector<std::shared_ptr<Action>> actions;  // nullptr entries: removed
        size_t live = 0;
        bool paused = false;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    // Stops the action (unless told not to) and frees the slot.
    void removeAt(size_t element, size_t index, bool stop);
    void removeElement(size_t element);
    void compact();
    // The target's index entry goes; its node is kept for the next target.
    void unindex(const Node* target);

    using Index = std::unordered_map<const Node*, size_t>;
    std::vector<Element> elements_;
    Index index_;
    // Action lists and index nodes of targets whose actions all ended, kept for the next
    // targets: a target that runs an action now and then allocates nothing for it.
    std::vector<std::vector<std::shared_ptr<Action>>> spareActions_;
    std::vector<Index::node_type> spareIndex_;
    // Actions removed during a tick stay alive here until it ends: the one removed
    // may be the one whose step is running.
    std::vector<std::shared_ptr<Action>> graveyard_;
    size_t liveActions_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
