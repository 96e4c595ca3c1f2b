/*
 * Implements the easings as wrappers that forward start, stop and update to one inner action. The
 * base class handles the forwarding and asks the virtual ease for the mapped fraction, so a
 * subclass supplies just its curve, its copy and its reverse. Copies and reverses are built around
 * a new inner action obtained from the old one, so the wrapper never hands its own inner action to
 * another ease.
 */
#include "platform/engine/core/EaseAction.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/base/Assert.hpp"

namespace engine {

namespace {
constexpr double kPi = std::numbers::pi;
// Overshoot of the back easings (about 10 %).
constexpr double kBackOvershoot = 1.70158;

// Used by the clone methods to carry the tag over; create leaves the tag at its default.
template <class E, class... A>
std::shared_ptr<E> make(int tag, A&&... args) {
    auto e = std::make_shared<E>(std::forward<A>(args)...);
    e->setTag(tag);
    return e;
}

IntervalPtr cloneInner(const IntervalPtr& inner) {
    return std::dynamic_pointer_cast<IntervalAction>(inner->clone());
}
// Gives null when the inner action has no reverse or its reverse is not an interval action; the
// ease's own reverse then returns null too.
IntervalPtr reverseInner(const IntervalPtr& inner) {
    return std::dynamic_pointer_cast<IntervalAction>(inner->reverse());
}
}  // namespace

EaseAction::EaseAction(IntervalPtr inner)
    : IntervalAction(0),
      inner_((korin::kzAssert(inner != nullptr, "ease: action is nil"), std::move(inner))) {
    // The base starts with duration 0 because the inner action may only be read after the null
    // check. The comma expression above runs that check before the move, and from then on only
    // inner_ is valid, not the parameter.
    duration_ = inner_->getDuration();
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // The inner action is stopped only if this ease has a target, and before the base class stop
    // runs.
    if (target_) inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(double t) {
    // The end bypasses the curve, so the inner action finishes on exactly 1 whatever rounding the
    // curve has. Values below 0 or above 1 from the curve pass through unclamped, which the back
    // easings rely on.
    inner_->update(t >= 1 ? 1 : ease(t));
}

// Reverse of an ease: the reversed inner action with the mirrored curve.
#define KZ_EASE_REVERSE(Self, Mirror, ...)                          \
    ActionPtr Self::reverse() const {                               \
        auto inner = reverseInner(inner_);                          \
        return inner ? Mirror::create(inner __VA_ARGS__) : nullptr; \
    }

std::shared_ptr<EaseIn> EaseIn::create(IntervalPtr inner, double rate) {
    return std::make_shared<EaseIn>(std::move(inner), rate);
}
ActionPtr EaseIn::clone() const {
    return make<EaseIn>(tag_, cloneInner(inner_), rate_);
}
// The empty third argument makes the variadic part ", rate_", so the macro expands to
// create(inner, rate_). Curves without a rate leave it out.
KZ_EASE_REVERSE(EaseIn, EaseOut, , rate_)
double EaseIn::ease(double t) const {
    return std::pow(t, rate_);
}

std::shared_ptr<EaseOut> EaseOut::create(IntervalPtr inner, double rate) {
    return std::make_shared<EaseOut>(std::move(inner), rate);
}
ActionPtr EaseOut::clone() const {
    return make<EaseOut>(tag_, cloneInner(inner_), rate_);
}
KZ_EASE_REVERSE(EaseOut, EaseIn, , rate_)
double EaseOut::ease(double t) const {
    // With rate 2, t = 0.25 gives 0.5.
    return std::pow(t, 1 / rate_);
}

std::shared_ptr<EaseInOut> EaseInOut::create(IntervalPtr inner, double rate) {
    return std::make_shared<EaseInOut>(std::move(inner), rate);
}
ActionPtr EaseInOut::clone() const {
    return make<EaseInOut>(tag_, cloneInner(inner_), rate_);
}
KZ_EASE_REVERSE(EaseInOut, EaseInOut, , rate_)
double EaseInOut::ease(double t) const {
    const double u = t * 2;
    // With rate 2, t = 0.25 gives u = 0.5 and 0.125, while t = 0.75 gives u = 1.5 and 0.875. Both
    // formulas reach 0.5 at u = 1, so the halves join without a jump.
    if (u < 1) return 0.5 * std::pow(u, rate_);
    return 1.0 - 0.5 * std::pow(2 - u, rate_);
}

std::shared_ptr<EaseSineIn> EaseSineIn::create(IntervalPtr inner) {
    return std::make_shared<EaseSineIn>(std::move(inner));
}
ActionPtr EaseSineIn::clone() const {
    return make<EaseSineIn>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseSineIn, EaseSineOut)
double EaseSineIn::ease(double t) const {
    return 1 - std::cos(t * kPi / 2);
}

std::shared_ptr<EaseSineOut> EaseSineOut::create(IntervalPtr inner) {
    return std::make_shared<EaseSineOut>(std::move(inner));
}
ActionPtr EaseSineOut::clone() const {
    return make<EaseSineOut>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseSineOut, EaseSineIn)
double EaseSineOut::ease(double t) const {
    return std::sin(t * kPi / 2);
}

std::shared_ptr<EaseBackIn> EaseBackIn::create(IntervalPtr inner) {
    return std::make_shared<EaseBackIn>(std::move(inner));
}
ActionPtr EaseBackIn::clone() const {
    return make<EaseBackIn>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseBackIn, EaseBackOut)
double EaseBackIn::ease(double t) const {
    // Negative until t is about 0.63: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

std::shared_ptr<EaseBackOut> EaseBackOut::create(IntervalPtr inner) {
    return std::make_shared<EaseBackOut>(std::move(inner));
}
ActionPtr EaseBackOut::clone() const {
    return make<EaseBackOut>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseBackOut, EaseBackIn)
double EaseBackOut::ease(double t) const {
    // Shifting by 1 turns EaseBackIn's curve half a turn, so t = 0.5 gives about 1.088.
    const double u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

std::shared_ptr<EaseExponentialIn> EaseExponentialIn::create(IntervalPtr inner) {
    return std::make_shared<EaseExponentialIn>(std::move(inner));
}
ActionPtr EaseExponentialIn::clone() const {
    return make<EaseExponentialIn>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseExponentialIn, EaseExponentialOut)
double EaseExponentialIn::ease(double t) const {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is forced to 0.
    return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
}

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(IntervalPtr inner) {
    return std::make_shared<EaseExponentialOut>(std::move(inner));
}
ActionPtr EaseExponentialOut::clone() const {
    return make<EaseExponentialOut>(tag_, cloneInner(inner_));
}
KZ_EASE_REVERSE(EaseExponentialOut, EaseExponentialIn)
double EaseExponentialOut::ease(double t) const {
    // The power alone would stop at about 0.999 at t = 1.
    return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
}

#undef KZ_EASE_REVERSE

}  // namespace engine
