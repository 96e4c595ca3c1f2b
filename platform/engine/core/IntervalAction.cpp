/*
 * Changes a node's position, scale, rotation or opacity over a span of time. step turns elapsed
 * time into a fraction from 0 to 1 and passes it to update, which subclasses use to blend from a
 * start value to an end value. Most start values are read from the node in startWithTarget, so an
 * action has to be started before it is stepped, and the same object can be started again from
 * wherever the node then stands.
 */
#include "platform/engine/core/IntervalAction.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Node.hpp"

namespace engine {

namespace {
// Used by the clone methods so that a copy keeps its tag. Clones are built from the settings alone
// and carry no progress or target; the reverse methods here do not pass the tag on.
template <class T>
std::shared_ptr<T> tagged(std::shared_ptr<T> a, int tag) {
    a->setTag(tag);
    return a;
}
}  // namespace

IntervalAction::IntervalAction(double duration) {
    // A negative duration becomes 0, which finishes on the first step.
    duration_ = std::max(0.0, duration);
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void IntervalAction::step(double dt) {
    if (done_) return;
    elapsed_ += dt;
    double t = 1;
    // The last update gets exactly 1, so the end value is hit whatever the frame times. With
    // duration 1 and steps of 0.4, t is 0.4, 0.8, then 1 rather than 1.2. A zero duration skips
    // the division, and the epsilon keeps rounding in the sum from costing an extra step.
    if (duration_ > 0 && elapsed_ + TIME_EPSILON < duration_) {
        t = std::max(0.0, elapsed_ / duration_);
    } else {
        done_ = true;
    }
    update(t);
}

bool IntervalAction::isDone() const {
    return done_;
}

// ---- Delay ----

std::shared_ptr<Delay> Delay::create(double duration) {
    return std::make_shared<Delay>(duration);
}
ActionPtr Delay::clone() const {
    return tagged(create(duration_), tag_);
}
ActionPtr Delay::reverse() const {
    return create(duration_);
}

// ---- MoveBy / MoveTo ----

std::shared_ptr<MoveBy> MoveBy::create(double duration, const Vec2& delta) {
    return std::make_shared<MoveBy>(duration, delta);
}
ActionPtr MoveBy::clone() const {
    return tagged(create(duration_, delta_), tag_);
}
ActionPtr MoveBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y));
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Both must start at the node's position, or the first update would take the difference for an
    // outside move.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    // Stacking: whatever else moved the node since our last update is kept.
    const Vec2 current = target_->getPosition();
    // With start 0 and delta 100 the node stands at 50 at t 0.5. If something else pushes it to
    // 60, start becomes 10 and t 0.6 gives 70, so two moves on one node add up.
    start_ = start_ + (current - previous_);
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

std::shared_ptr<MoveTo> MoveTo::create(double duration, const Vec2& to) {
    return std::make_shared<MoveTo>(duration, to);
}
ActionPtr MoveTo::clone() const {
    return tagged(create(duration_, to_), tag_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only once the action starts; from then on the update of MoveBy does
    // the work.
    delta_ = to_ - target->getPosition();
}

// ---- ScaleTo / ScaleBy ----

std::shared_ptr<ScaleTo> ScaleTo::create(double duration, double scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(double duration, double sx, double sy) {
    return std::make_shared<ScaleTo>(duration, sx, sy);
}
ActionPtr ScaleTo::clone() const {
    return tagged(create(duration_, endX_, endY_), tag_);
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!target_) return;
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(double duration, double scale) {
    return std::make_shared<ScaleBy>(duration, scale, scale);
}
std::shared_ptr<ScaleBy> ScaleBy::create(double duration, double sx, double sy) {
    return std::make_shared<ScaleBy>(duration, sx, sy);
}
ActionPtr ScaleBy::clone() const {
    return tagged(create(duration_, byX_, byY_), tag_);
}
ActionPtr ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so callers must expect a null result. Factors 2 and 4 reverse
    // to 0.5 and 0.25.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale read by the call above: a node at 1.5 scaled by 2 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// ---- RotateBy / RotateTo ----

std::shared_ptr<RotateBy> RotateBy::create(double duration, double delta) {
    return std::make_shared<RotateBy>(duration, delta);
}
ActionPtr RotateBy::clone() const {
    return tagged(create(duration_, delta_), tag_);
}
ActionPtr RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<OrbitCamera> OrbitCamera::create(double duration, double start, double delta) {
    return std::make_shared<OrbitCamera>(duration, start, delta);
}
ActionPtr OrbitCamera::clone() const {
    return tagged(create(duration_, angle_, delta_), tag_);
}
// Starts where the forward run ends: angle 0 with delta 90 reverses to angle 90 with delta -90.
ActionPtr OrbitCamera::reverse() const {
    return create(duration_, angle_ + delta_, -delta_);
}

// Works from the angle given at creation, not from the node's current value, so the first update
// may make the node jump.
void OrbitCamera::update(double t) {
    if (target_) target_->setRotationY(angle_ + delta_ * t);
}

std::shared_ptr<RotateTo> RotateTo::create(double duration, double angle) {
    return std::make_shared<RotateTo>(duration, angle);
}
ActionPtr RotateTo::clone() const {
    return tagged(create(duration_, to_), tag_);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Both angles are cut to less than one turn, then a difference beyond half a turn goes the
    // other way round. From 350 to 10 the difference is -340, which becomes 20, so the node ends
    // at 370, the same direction as 10.
    start_ = std::fmod(target->getRotation(), 360.0);
    diff_ = std::fmod(to_, 360.0) - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(double t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

// ---- fades ----

std::shared_ptr<FadeTo> FadeTo::create(double duration, double opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
ActionPtr FadeTo::clone() const {
    return tagged(create(duration_, to_), tag_);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    // Clamped before the cast, since a value outside 0 to 255 would wrap round in uint8_t. Halfway
    // from 0 to 255 is 127.5, which rounds to 128.
    const double v = std::clamp(from_ + (to_ - from_) * t, 0.0, 255.0);
    target_->setOpacity(uint8_t(std::lround(v)));
}

std::shared_ptr<FadeIn> FadeIn::create(double duration) {
    return std::make_shared<FadeIn>(duration);
}
ActionPtr FadeIn::clone() const {
    return tagged(create(duration_), tag_);
}
// Fading in and out are each other's reverse, with the same duration.
ActionPtr FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

std::shared_ptr<FadeOut> FadeOut::create(double duration) {
    return std::make_shared<FadeOut>(duration);
}
ActionPtr FadeOut::clone() const {
    return tagged(create(duration_), tag_);
}
ActionPtr FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine
