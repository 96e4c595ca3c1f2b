#pragma once
// A bar picture shown from one end up to its percentage (0..100, clamped). Its value for
// value actions (korin::ChangeTo) is the percentage.
#include "platform/engine/core/ValueTarget.hpp"
#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

class LoadingBar : public Sprite, public ValueTarget {
public:
    NodeKind kind() const override { return NodeKind::LoadingBar; }
    enum class Direction { LEFT, RIGHT };  // the end the shown part keeps to
    static std::shared_ptr<LoadingBar> create(std::shared_ptr<SpriteFrame> frame, double percent = 0);
    // nullptr when the frame cache lacks the name.
    static std::shared_ptr<LoadingBar> createWithSpriteFrameName(const std::string& name, double percent = 0);

    void setPercent(double percent);
    double getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The part shown, in node space.
    Rect getShownRect() const;

    double getActionValue() const override { return percent_; }
    void setActionValue(double value) override { setPercent(value); }

private:
    double percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine
