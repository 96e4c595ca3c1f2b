#pragma once
// Actions without duration: they do their work once, at the step (or the moment of
// a sequence) where they are reached.
#include <functional>
#include <memory>

#include "platform/engine/core/Action.hpp"

namespace engine {

class InstantAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

class Show : public InstantAction {
public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;
};

class Hide : public InstantAction {
public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;
};

class ToggleVisibility : public InstantAction {
public:
    static std::shared_ptr<ToggleVisibility> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;
};

// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public InstantAction {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    ActionPtr clone() const override;
    void update(double t) override;

private:
    bool cleanup_;
};

// Calls a function (optionally with the target node).
class CallFunction : public InstantAction {
public:
    static std::shared_ptr<CallFunction> create(std::function<void()> fn);
    static std::shared_ptr<CallFunction> create(std::function<void(Node*)> fn);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;

private:
    std::function<void()> fn_;
    std::function<void(Node*)> fnWithNode_;
};

}  // namespace engine
