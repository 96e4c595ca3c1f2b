/*
 * Combines actions in order, side by side, in rounds or at another speed by driving the parts'
 * start, update and stop. Sequence, Spawn and Repeat turn the fraction they get into seconds and
 * then into a fraction of each part, while RepeatForever and Speed work on step(dt). A part that
 * removes the running action clears target_ through stop(), so target_ is tested after calls into
 * parts before going on.
 */
#include "platform/engine/core/CompositeActions.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Node.hpp"

namespace engine {

namespace {
std::vector<FiniteActionPtr> cloneAll(const std::vector<FiniteActionPtr>& v) {
    std::vector<FiniteActionPtr> out;
    out.reserve(v.size());
    for (const auto& a : v) out.push_back(a->cloneFinite());
    return out;
}

// Reverses of every part; nullptr when one part has none.
std::vector<FiniteActionPtr> reverseAll(const std::vector<FiniteActionPtr>& v, bool backwards) {
    std::vector<FiniteActionPtr> out;
    for (const auto& a : v) {
        auto r = a->reverseFinite();
        // The empty list signals failure: callers compare its size with the number of parts. An
        // empty composite still matches and reverses to an empty one.
        if (!r) return {};
        out.push_back(r);
    }
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

double maxDuration(const std::vector<FiniteActionPtr>& v) {
    double d = 0;
    for (const auto& a : v) d = std::max(d, a->getDuration());
    return d;
}

// The constructors call this through a comma expression, so the parts are checked before the list
// is moved into the member.
void checkParts(const std::vector<FiniteActionPtr>& v, const char* what) {
    for (const auto& a : v) korin::kzAssert(a != nullptr, std::string(what) + ": action is nil");
}
}  // namespace

// ---- Sequence ----

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteActionPtr> actions)
    : IntervalAction(0), actions_((checkParts(actions, "Sequence"), std::move(actions))) {
    double end = 0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        // Running end times: parts of 1, 0 and 2 s give 1, 1 and 3, and the last is the total
        // duration.
        ends_.push_back(end);
    }
    duration_ = end;
}

ActionPtr Sequence::clone() const {
    auto s = create(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

ActionPtr Sequence::reverse() const {
    auto parts = reverseAll(actions_, true);
    if (parts.size() != actions_.size()) return nullptr;
    // The tag is not carried over, unlike in clone().
    return create(std::move(parts));
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part in progress needs stopping; earlier ones were stopped by update() and later
    // ones have not started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::update(double t) {
    const double now = t * duration_;
    const bool atEnd = t >= 1;
    // One call may finish several parts, so a long tick skips none and instant parts run in their
    // place.
    while (current_ < actions_.size() && target_) {
        TimedAction& part = *actions_[current_];
        const double start = current_ == 0 ? 0 : ends_[current_ - 1];
        const double end = ends_[current_];
        if (!currentStarted_) {
            // Time below the start of the part, which an ease can send, leaves it unstarted.
            if (!atEnd && now + TIME_EPSILON < start) return;
            part.startWithTarget(target_);
            currentStarted_ = true;
        }
        if (atEnd || now + TIME_EPSILON >= end) {
            part.update(1);
            if (!target_) return;  // the part stopped us (removed the node, ...)
            // A part is stopped before the next one starts, so two parts are never active
            // together.
            part.stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        const double d = part.getDuration();
        // For parts of 1 and 2 s, now = 2 gives the second (2 - 1) / 2 = 0.5. Time that moves back
        // before its start is held at 0; finished parts are not reopened.
        part.update(d > 0 ? std::max(0.0, (now - start) / d) : 1);
        return;
    }
}

// ---- Spawn ----

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteActionPtr> actions)
    : IntervalAction(0), actions_((checkParts(actions, "Spawn"), std::move(actions))) {
    duration_ = maxDuration(actions_);
}

ActionPtr Spawn::clone() const {
    auto s = create(cloneAll(actions_));
    s->setTag(tag_);
    return s;
}

ActionPtr Spawn::reverse() const {
    auto parts = reverseAll(actions_, false);
    if (parts.size() != actions_.size()) return nullptr;
    return create(std::move(parts));
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // One flag per part, cleared on each start so that the action can run again inside a repeat.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Parts that ended early were already stopped by update() and must not be stopped twice.
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

void Spawn::update(double t) {
    const double now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        const double d = actions_[i]->getDuration();
        // Shorter parts end on their own time. With parts of 1 and 2 s, t = 0.5 means now = 1: the
        // first gets its final update(1), the second 0.5.
        const bool end = t >= 1 || now + TIME_EPSILON >= d;
        actions_[i]->update(end ? 1 : now / d);
        if (end && target_) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

// ---- Repeat ----

std::shared_ptr<Repeat> Repeat::create(FiniteActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

Repeat::Repeat(FiniteActionPtr action, unsigned times)
    : IntervalAction(0),
      inner_((korin::kzAssert(action != nullptr, "Repeat: action is nil"), std::move(action))),
      times_(times) {
    // Zero times gives duration 0, and update() then never starts the inner action.
    duration_ = inner_->getDuration() * times_;
}

ActionPtr Repeat::clone() const {
    auto r = create(inner_->cloneFinite(), times_);
    r->setTag(tag_);
    return r;
}

ActionPtr Repeat::reverse() const {
    auto inner = inner_->reverseFinite();
    return inner ? create(inner, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    IntervalAction::stop();
}

void Repeat::update(double t) {
    const double d = inner_->getDuration();
    const double now = t * duration_;
    const bool atEnd = t >= 1;
    // With rounds of 0.5 s, a first call at now = 1.2 completes two rounds and gives the third
    // (1.2 - 1.0) / 0.5 = 0.4. At t = 1 the rounds still left are all played out.
    while (completed_ < times_ && target_) {
        const double roundEnd = d * (completed_ + 1);
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        if (atEnd || now + TIME_EPSILON >= roundEnd) {
            inner_->update(1);
            if (!target_) return;
            // Stop and start frame each round, so the inner action takes its start values afresh.
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(d > 0 ? std::max(0.0, (now - d * completed_) / d) : 1);
        return;
    }
}

// ---- RepeatForever ----

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteActionPtr action) {
    korin::kzAssert(action != nullptr, "RepeatForever: action is nil");
    return std::make_shared<RepeatForever>(std::move(action));
}

ActionPtr RepeatForever::clone() const {
    auto r = create(inner_->cloneFinite());
    r->setTag(tag_);
    return r;
}

ActionPtr RepeatForever::reverse() const {
    auto inner = inner_->reverseFinite();
    // create() asserts on nullptr, so an inner action without a reverse is caught here.
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerElapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // Once target_ is cleared the inner action has been stopped already.
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    const double d = inner_->getDuration();
    if (d <= 0) {
        // Zero-length rounds: one per tick (otherwise a tick would never end).
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    innerElapsed_ += dt;
    // Each finished round ends exactly (update(1)); the time left over goes to the next.
    // A huge step is bounded so that one tick cannot spin for long.
    int rounds = 0;
    while (innerElapsed_ + TIME_EPSILON >= d && rounds < 100000) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        // The tolerance can end a round a hair early; the remainder is then held at 0 rather than
        // going negative.
        innerElapsed_ = std::max(0.0, innerElapsed_ - d);
        inner_->startWithTarget(target_);
        ++rounds;
    }
    // With d = 0.5, a first step of 1.2 ends two rounds and leaves 0.2, passed on as 0.4. A step
    // landing on the boundary gives the new round update(0) at once.
    inner_->update(innerElapsed_ / d);
}

// ---- Speed ----

std::shared_ptr<Speed> Speed::create(std::shared_ptr<Action> action, double speed) {
    korin::kzAssert(action != nullptr, "Speed: action is nil");
    return std::make_shared<Speed>(std::move(action), speed);
}

ActionPtr Speed::clone() const {
    auto s = create(inner_->clone(), speed_);
    s->setTag(tag_);
    return s;
}

ActionPtr Speed::reverse() const {
    auto inner = inner_->reverse();
    return inner ? create(inner, speed_) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void Speed::step(double dt) {
    // At speed 2 a tick of 0.1 s reaches the inner action as 0.2, so an interval action of 1 s is
    // done after 0.5 s.
    inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    // Speed keeps no time of its own, so the end is the inner action's to decide.
    return inner_->isDone();
}

}  // namespace engine
