#pragma once
// Actions that take time, and the plain ones of them: moves, scales, rotations,
// fades, delay.
#include <memory>

#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/Geometry.hpp"

namespace engine {

class IntervalAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(double duration);
    double elapsed_ = 0;
    bool done_ = false;
};

using IntervalPtr = std::shared_ptr<IntervalAction>;

class Delay : public IntervalAction {
public:
    static std::shared_ptr<Delay> create(double duration);
    explicit Delay(double duration) : IntervalAction(duration) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double) override {}
};

// Relative move; moves stack: two moves running on one node add up.
class MoveBy : public IntervalAction {
public:
    static std::shared_ptr<MoveBy> create(double duration, const Vec2& delta);
    static std::shared_ptr<MoveBy> create(double duration, double dx, double dy) {
        return create(duration, Vec2(dx, dy));
    }
    MoveBy(double duration, const Vec2& delta) : IntervalAction(duration), delta_(delta) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(double duration, const Vec2& to);
    static std::shared_ptr<MoveTo> create(double duration, double x, double y) {
        return create(duration, Vec2(x, y));
    }
    MoveTo(double duration, const Vec2& to) : MoveBy(duration, Vec2()), to_(to) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 to_;
};

class ScaleTo : public IntervalAction {
public:
    static std::shared_ptr<ScaleTo> create(double duration, double scale);
    static std::shared_ptr<ScaleTo> create(double duration, double sx, double sy);
    ScaleTo(double duration, double sx, double sy) : IntervalAction(duration), endX_(sx), endY_(sy) {}
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    double endX_, endY_;
    double startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(double duration, double scale);
    static std::shared_ptr<ScaleBy> create(double duration, double sx, double sy);
    ScaleBy(double duration, double sx, double sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;

private:
    double byX_, byY_;
};

// Degrees, clockwise.
class RotateBy : public IntervalAction {
public:
    static std::shared_ptr<RotateBy> create(double duration, double deltaAngle);
    RotateBy(double duration, double delta) : IntervalAction(duration), delta_(delta) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double delta_;
    double start_ = 0;
};

// A turn of the node about its vertical axis, as an orbiting camera would see it: the node's
// rotationY goes from the start angle by the delta (degrees; 0 faces the viewer, 90 shows the
// edge, 180 the back). The renderer draws the turn (in perspective under the 3D projection).
class OrbitCamera : public IntervalAction {
public:
    static std::shared_ptr<OrbitCamera> create(double duration, double startAngle, double deltaAngle);
    OrbitCamera(double duration, double start, double delta)
        : IntervalAction(duration), angle_(start), delta_(delta) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(double t) override;

private:
    double angle_, delta_;
};

// Turns the short way round to the angle.
class RotateTo : public IntervalAction {
public:
    static std::shared_ptr<RotateTo> create(double duration, double angle);
    RotateTo(double duration, double angle) : IntervalAction(duration), to_(angle) {}
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double to_;
    double start_ = 0;
    double diff_ = 0;
};

// Opacity on the 0..255 scale; the target may be fractional (127.5); the node gets
// the nearest whole value.
class FadeTo : public IntervalAction {
public:
    static std::shared_ptr<FadeTo> create(double duration, double opacity);
    FadeTo(double duration, double opacity) : IntervalAction(duration), to_(opacity) {}
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;
    double getToOpacity() const { return to_; }

protected:
    double to_;
    double from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(double duration);
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(double duration);
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

}  // namespace engine
