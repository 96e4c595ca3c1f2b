/*
 * Declares a family of wrappers that change the pace of an interval action but not its length. A
 * caller builds one with create and runs it like any other action; each update passes through ease
 * and on to the inner action. The wrapper drives the inner action itself, so that action should
 * not also be run on its own. Except for EaseInOut, which reverses to its own kind, the classes
 * come in In and Out pairs that reverse into each other.
 */
#pragma once
// Easings: an ease runs its inner interval action over the same duration with the
// time fraction t mapped through a curve f (f(0) = 0, f(1) = 1).
#include <memory>

#include "platform/engine/core/IntervalAction.hpp"

namespace engine {

// Abstract, since ease is pure virtual. A new curve needs ease plus clone and reverse that return
// its own kinds.
class EaseAction : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // Feeds ease(t) to the inner action, or exactly 1 once t reaches 1.
    void update(double t) override;
    const IntervalPtr& getInnerAction() const { return inner_; }
    // The curve itself (for tests and for callers that ease by hand).
    virtual double ease(double t) const = 0;

protected:
    // The inner action must not be null. Its duration is read once, here.
    explicit EaseAction(IntervalPtr inner);
    IntervalPtr inner_;
};

// t^rate.
class EaseIn : public EaseAction {
public:
    static std::shared_ptr<EaseIn> create(IntervalPtr inner, double rate);
    EaseIn(IntervalPtr inner, double rate) : EaseAction(std::move(inner)), rate_(rate) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;

private:
    // Rate 1 is linear; above 1 the start is slow: rate 2 at t = 0.25 gives 0.0625.
    double rate_;
};

// t^(1/rate).
class EaseOut : public EaseAction {
public:
    static std::shared_ptr<EaseOut> create(IntervalPtr inner, double rate);
    EaseOut(IntervalPtr inner, double rate) : EaseAction(std::move(inner)), rate_(rate) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;

private:
    // Applied as 1 / rate_, so a rate above 1 makes the start fast.
    double rate_;
};

// (2t)^rate / 2 in the first half, mirrored in the second.
class EaseInOut : public EaseAction {
public:
    static std::shared_ptr<EaseInOut> create(IntervalPtr inner, double rate);
    EaseInOut(IntervalPtr inner, double rate) : EaseAction(std::move(inner)), rate_(rate) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;

private:
    // Used in both halves; the midpoint stays at 0.5 for any positive rate.
    double rate_;
};

// 1 - cos(t * pi / 2): slow start, about 0.29 at half time.
class EaseSineIn : public EaseAction {
public:
    static std::shared_ptr<EaseSineIn> create(IntervalPtr inner);
    explicit EaseSineIn(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

// sin(t * pi / 2): fast start, about 0.71 at half time.
class EaseSineOut : public EaseAction {
public:
    static std::shared_ptr<EaseSineOut> create(IntervalPtr inner);
    explicit EaseSineOut(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

// Overshoots backwards first (t < 0 region of the inner action), then goes.
class EaseBackIn : public EaseAction {
public:
    static std::shared_ptr<EaseBackIn> create(IntervalPtr inner);
    explicit EaseBackIn(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

// Overshoots past the end, then settles.
class EaseBackOut : public EaseAction {
public:
    static std::shared_ptr<EaseBackOut> create(IntervalPtr inner);
    explicit EaseBackOut(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

// 2^(10(t - 1)), with 0 forced at the start: only about 0.03 at half time.
class EaseExponentialIn : public EaseAction {
public:
    static std::shared_ptr<EaseExponentialIn> create(IntervalPtr inner);
    explicit EaseExponentialIn(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

// 1 - 2^(-10t), with 1 forced at the end: already about 0.97 at half time.
class EaseExponentialOut : public EaseAction {
public:
    static std::shared_ptr<EaseExponentialOut> create(IntervalPtr inner);
    explicit EaseExponentialOut(IntervalPtr inner) : EaseAction(std::move(inner)) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    double ease(double t) const override;
};

}  // namespace engine
