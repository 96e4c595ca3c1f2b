/*
 * Moves a node by a fresh pseudo-random offset on each update while remembering the offset last
 * applied. Each step subtracts that offset before adding the next, so offsets do not pile up, and
 * both the last update and stop() take it out again.
 */
#include "platform/engine/core/Shake.hpp"

#include "platform/engine/core/Node.hpp"

namespace korin {

std::shared_ptr<Shake> Shake::create(double duration, double strengthX, double strengthY, bool fade,
                                     uint32_t seed) {
    return std::make_shared<Shake>(duration, strengthX, strengthY, fade, seed);
}

engine::ActionPtr Shake::clone() const {
    auto a = create(duration_, strengthX_, strengthY_, fade_, seed_);
    a->setTag(tag_);
    return a;
}

engine::ActionPtr Shake::reverse() const {
    return clone();
}

// The fraction runs from 0 to 1, both included, so the result spans -1 to 1.
double Shake::nextUnit() {
    // 32-bit linear congruential step; the top 24 bits give the fraction.
    state_ = state_ * 1664525u + 1013904223u;
    return double(state_ >> 8) / double(0xFFFFFF) * 2.0 - 1.0;
}

void Shake::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // Restarting from the seed makes a repeated run produce the same offsets.
    state_ = seed_;
    origin_ = target->getPosition();
    offset_ = engine::Vec2();
}

void Shake::update(double t) {
    if (!target_) return;
    // Take our previous offset out first, so moves made by others are kept.
    const engine::Vec2 base = target_->getPosition() - offset_;
    if (t >= 1) {
        offset_ = engine::Vec2();
    } else {
        // With fade on, strength 8 at t = 0.25 gives offsets of at most 6.
        const double k = fade_ ? 1 - t : 1;
        const double ox = nextUnit() * strengthX_ * k;
        const double oy = nextUnit() * strengthY_ * k;
        offset_ = engine::Vec2(ox, oy);
    }
    target_->setPosition(base + offset_);
}

void Shake::stop() {
    if (target_ && (offset_.x != 0 || offset_.y != 0)) {
        target_->engine::Node::setPosition(target_->getPosition() - offset_);
        offset_ = engine::Vec2();
    }
    IntervalAction::stop();
}

}  // namespace korin
