#pragma once
// Timed actions run on a node by the action manager.
//
// Time is in seconds (double). The manager calls step(dt) on the outer action each
// tick; composite actions drive their parts through update(t) with t the fraction
// 0..1 of the part's duration (eases may send values a little outside 0..1). An
// interval action of duration d finishes exactly when the steps given to it add up
// to d (within 1e-9 s): update(1) is its last call. Instant actions have duration 0
// and do their work in update(1); inside a sequence they run the moment the
// sequence's time reaches them.
#include <memory>

namespace engine {

class Node;

class Action {
public:
    static constexpr int INVALID_TAG = -1;
    // Tolerance for "the steps add up to the duration".
    static constexpr double TIME_EPSILON = 1e-9;

    virtual ~Action() = default;

    virtual std::shared_ptr<Action> clone() const = 0;
    // The action that undoes this one; nullptr where reversing makes no sense
    // (absolute targets such as MoveTo).
    virtual std::shared_ptr<Action> reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed. It may run from the target's
    // destructor: there it must touch only the engine::Node part of the target.
    virtual void stop();
    virtual void step(double dt) = 0;
    virtual void update(double t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (instant actions: 0).
class TimedAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    std::shared_ptr<TimedAction> cloneFinite() const;
    std::shared_ptr<TimedAction> reverseFinite() const;

protected:
    double duration_ = 0;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteActionPtr = std::shared_ptr<TimedAction>;

}  // namespace engine
