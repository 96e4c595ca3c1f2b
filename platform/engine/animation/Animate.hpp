#pragma once
// Plays an Animation on a Sprite: frame i shows from the moment the time in the current
// loop reaches the sum of the delays before it. The action lasts the animation's duration x
// its loops; its last update shows the last frame (unless the original frame is restored
// at the end). The animation is shared, not copied: clones play the same frames.
#include <memory>

#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/IntervalAction.hpp"

namespace engine {

class Sprite;

class Animate : public IntervalAction {
public:
    // A null animation is an assertion.
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    explicit Animate(std::shared_ptr<Animation> animation);

    ActionPtr clone() const override;
    // The frames in the opposite order.
    ActionPtr reverse() const override;
    // The target must be a Sprite (assertion otherwise).
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

    const std::shared_ptr<Animation>& getAnimation() const { return animation_; }
    // Index of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

private:
    std::shared_ptr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    std::shared_ptr<SpriteFrame> original_;
    int current_ = -1;
};

}  // namespace engine
