/*
 * Turns the running time of an interval action into frame callbacks. Each start resets shown_, and
 * update() works out the frame reached, then delivers the indexes between the last one shown and
 * that frame.
 */
#include "platform/engine/core/BattleAnimate.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"

namespace korin {

BattleAnimate::BattleAnimate(int count, double rate, FrameCallback cb)
    : IntervalAction(count / rate), frameCount_(count), frameRate_(rate), onFrame_(std::move(cb)) {}

std::shared_ptr<BattleAnimate> BattleAnimate::create(int frameCount, double frameRate,
                                                     FrameCallback onFrame) {
    kzAssert(frameRate > 0, "BattleAnimate: frame rate must be positive");
    kzAssert(frameCount >= 0, "BattleAnimate: negative frame count");
    return std::shared_ptr<BattleAnimate>(new BattleAnimate(frameCount, frameRate, std::move(onFrame)));
}

engine::ActionPtr BattleAnimate::clone() const {
    auto a = create(frameCount_, frameRate_, onFrame_);
    a->setTag(tag_);
    return a;
}

void BattleAnimate::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    shown_ = -1;
}

void BattleAnimate::update(double t) {
    if (frameCount_ == 0) return;
    int frame;
    if (t >= 1) {
        frame = frameCount_ - 1;
    } else {
        // Frame i covers [i / rate, (i + 1) / rate); the epsilon absorbs the sum of
        // frame deltas landing a hair short of a boundary.
        frame = int(std::floor(t * duration_ * frameRate_ + 1e-9));
        // Eased time may fall below 0, and rounding may reach the count; both are held to real
        // frames.
        frame = std::clamp(frame, 0, frameCount_ - 1);
    }
    // With 10 frames at 10 per second, t = 0.35 reaches frame 3; if 0 was shown last, 1, 2 and 3
    // follow. A callback that stops the action clears target_ and ends the loop.
    while (shown_ < frame && target_) {
        ++shown_;
        if (onFrame_) {
            auto fn = onFrame_;
            fn(target_, shown_);
        }
    }
}

}  // namespace korin
