#pragma once
// Actions made of actions: sequence, spawn, repeat, repeat-forever, speed.
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/engine/core/IntervalAction.hpp"

namespace engine {

// Runs its parts one after another; the duration is their sum.
class Sequence : public IntervalAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    explicit Sequence(std::vector<FiniteActionPtr> actions);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    const std::vector<FiniteActionPtr>& getActions() const { return actions_; }

private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<double> ends_;  // cumulative end time of each part
    size_t current_ = 0;        // first part not yet finished
    bool currentStarted_ = false;
};

// Runs its parts together; the duration is the longest part's.
class Spawn : public IntervalAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    explicit Spawn(std::vector<FiniteActionPtr> actions);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<bool> finished_;
};

// Runs the inner action `times` times in a row.
class Repeat : public IntervalAction {
public:
    static std::shared_ptr<Repeat> create(FiniteActionPtr action, unsigned times);
    Repeat(FiniteActionPtr action, unsigned times);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    unsigned getTimes() const { return times_; }

private:
    FiniteActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs the inner action again and again; never done. Time left over at the end of
// one round carries into the next. An inner action of zero duration runs once per tick.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteActionPtr action);
    explicit RepeatForever(FiniteActionPtr action) : inner_(std::move(action)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    const FiniteActionPtr& getInnerAction() const { return inner_; }

private:
    FiniteActionPtr inner_;
    double innerElapsed_ = 0;
};

// Steps the inner action `speed` times as fast.
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(std::shared_ptr<Action> action, double speed);
    Speed(std::shared_ptr<Action> action, double speed) : inner_(std::move(action)), speed_(speed) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override;
    void setSpeed(double s) { speed_ = s; }
    double getSpeed() const { return speed_; }

private:
    std::shared_ptr<Action> inner_;
    double speed_;
};

}  // namespace engine
