#pragma once
// Shows part of a sprite that follows a percentage (0..100, clamped).
// BAR: the shown part is a rectangle. The midpoint is the point it grows from (x 0: the
// left end, x 1: the right end; same for y), and the bar change rate says which axes
// change: (1, 0) shrinks the width only, keeping the full height.
// RADIAL: a sector swept clockwise from twelve o'clock around the midpoint.
// Its value for value actions (korin::ChangeTo) is the percentage.
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/ValueTarget.hpp"
#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

class ProgressTimer : public Node, public ValueTarget {
public:
    NodeKind kind() const override { return NodeKind::ProgressTimer; }
    enum class Type { RADIAL = 0, BAR = 1 };

    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

    void setSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(double percent);
    double getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return changeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // BAR: the shown rectangle in node space.
    Rect getBarRect() const;
    // RADIAL: the swept angle in degrees (0..360).
    double getSweepDegrees() const { return 360.0 * percentage_ / 100.0; }

    void setColor(const Color3& color) override;
    void setOpacity(uint8_t opacity) override;

    // The timer draws through its sprite: a program set on the timer reaches the sprite.
    void setGLProgram(std::shared_ptr<ShaderProgram> program) override;

    double getActionValue() const override { return percentage_; }
    void setActionValue(double value) override { setPercentage(value); }

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    double percentage_ = 0;
    Vec2 midpoint_{0.5, 0.5};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

// Moves a progress timer's percentage to a value over a duration.
class ProgressTo : public IntervalAction {
public:
    static std::shared_ptr<ProgressTo> create(double duration, double percent);
    ProgressTo(double duration, double percent) : IntervalAction(duration), to_(percent) {}
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    double from_ = 0;
    double to_;
};

class ProgressFromTo : public IntervalAction {
public:
    static std::shared_ptr<ProgressFromTo> create(double duration, double from, double to);
    ProgressFromTo(double duration, double from, double to)
        : IntervalAction(duration), from_(from), to_(to) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;

private:
    double from_, to_;
};

}  // namespace engine
