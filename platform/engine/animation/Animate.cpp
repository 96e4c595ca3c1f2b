/*
 * Turns an action's progress from 0 to 1 into the sprite frame to show. startWithTarget() binds
 * the sprite, remembers its frame and resets the index; update() picks a frame from the delays;
 * stop() puts the old frame back if the animation asks for it. Before a start and after a stop
 * sprite_ is null, so update() does nothing.
 */
#include "platform/engine/animation/Animate.hpp"

#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    korin::kzAssert(animation != nullptr, "Animate: animation is nil");
    return std::make_shared<Animate>(std::move(animation));
}

Animate::Animate(std::shared_ptr<Animation> animation)
    : IntervalAction(animation ? animation->getDuration() * animation->getLoops() : 0),
      animation_(std::move(animation)) {}

ActionPtr Animate::clone() const {
    auto a = create(animation_);
    a->setTag(tag_);
    return a;
}

// Builds a separate Animation, so frames added to the original later do not reach the reversed
// one.
ActionPtr Animate::reverse() const {
    auto r = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        r->addSpriteFrame(it->spriteFrame, it->delayUnits);
    r->setDelayPerUnit(animation_->getDelayPerUnit());
    r->setLoops(animation_->getLoops());
    r->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(r);
}

void Animate::startWithTarget(Node* target) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    korin::kzAssert(sprite != nullptr, "Animate: the target is not a sprite");
    // The duration follows frames added after the action was made.
    duration_ = animation_->getDuration() * animation_->getLoops();
    IntervalAction::startWithTarget(target);
    sprite_ = sprite;
    original_ = sprite->getSpriteFrame();
    // No frame has index -1, so the first update() sets a frame even when it is frame 0.
    current_ = -1;
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame() && original_) sprite_->setSpriteFrame(original_);
    sprite_ = nullptr;
    original_.reset();
    IntervalAction::stop();
}

void Animate::update(double t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    int index = int(frames.size()) - 1;
    const double total = animation_->getTotalDelayUnits();
    if (t < 1 && total > 0) {
        // Position inside the current loop, in delay units; the epsilon absorbs frame
        // deltas that add up a hair short of a boundary.
        const double loops = animation_->getLoops();
        double inLoop = t * loops;
        // With 2 loops of 4 units, t = 0.625 gives 1.25 loops, so a quarter loop or 1 unit: frame
        // 1 when each lasts one unit.
        inLoop = (inLoop - std::floor(inLoop + 1e-9)) * total;
        double start = 0;
        index = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (inLoop + 1e-9 >= start) index = int(i);
            start += frames[i].delayUnits;
        }
        // Just short of a loop boundary the floor rounds up and leaves a tiny negative position,
        // which belongs to the new loop's first frame.
        if (inLoop < 0) index = 0;
    }
    if (index != current_) {
        current_ = index;
        sprite_->setSpriteFrame(frames[size_t(index)].spriteFrame);
    }
}

}  // namespace engine
