/*
 * Turns gestures into canvas positions and into touches for the content. A press stops running
 * movement and focuses a content widget; a pan or fling takes that focus away, while a tap
 * delivers the release. Positions are checked against getScrollBounds, which refills the cached
 * canvasBounds through the slave when it is empty. fling only sets up the two axes; glide then
 * moves the canvas frame by frame until both axes rest, and reports SCROLL_END.
 */
#include "src/korin/display/supports/ScrollImpl.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/base/Assert.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/supports/ScrollBase.hpp"

namespace korin::display {

namespace {

constexpr double EPSILON = 0.000001;
constexpr double RESISTANCE = 0.3;       // share of the finger's movement past an edge
constexpr double MIN_FLING_SPEED = 100;  // below: no glide
constexpr double LOW_SPEED = 400, HIGH_SPEED = 2500;
constexpr double GLIDE_TIME = 1.2, EDGE_GLIDE_TIME = 0.5;  // seconds
constexpr double PAST_EDGE_FACTOR = 5;                     // a glide past an edge runs out this much faster
constexpr double SPRING_SPEED = 20;                        // below: the spring back pulls
constexpr double SPRING_RATE = 10;                         // share of the distance per second

}  // namespace

// The object has to be owned by a shared_ptr, since fling calls shared_from_this, which throws
// without one.
std::shared_ptr<ScrollImpl> ScrollImpl::create(ScrollBase* slave, const nlohmann::json& record) {
    auto impl = std::make_shared<ScrollImpl>(slave, record);
    impl->install();
    return impl;
}

ScrollImpl::ScrollImpl(ScrollBase* slaveIn, const nlohmann::json& rec) : slave(slaveIn) {
    kzAssert(slave != nullptr && slave->canvas != nullptr, "scroll widget has no canvas");
    canvas = slave->canvas;
    horizontalEnabled = record::boolean(rec, "horizontalEnabled", true);
    horizontalScrollAlign = record::text(rec, "horizontalScrollAlign", Align::LEFT);
    verticalEnabled = record::boolean(rec, "verticalEnabled", true);
    verticalScrollAlign = record::text(rec, "verticalScrollAlign", Align::BOTTOM);
}

void ScrollImpl::install() {
    detector = GestureDetector::create(slave, this);
    park(PARK_FAR);
}

// The sign pushes the content past its aligned edge: with LEFT, x becomes +far, so the left edge
// lies beyond 0 and validateX answers -cb.left. A disabled axis keeps its coordinate.
void ScrollImpl::park(double far) {
    double x = canvas->getX(), y = canvas->getY();
    if (horizontalEnabled) x = horizontalScrollAlign == Align::LEFT ? far : -far;
    if (verticalEnabled) y = verticalScrollAlign == Align::TOP ? -far : far;
    canvas->setPosition(x, y);
}

geom::Bounds ScrollImpl::getScrollBounds() {
    if (!canvasBounds) canvasBounds = slave->calculateBounds();
    double cx = canvas->getX(), cy = canvas->getY();
    // Content spanning 0 to 500 with the canvas at x = -120 gives edges -120 and 380.
    return geom::bounds(canvasBounds->left + cx, canvasBounds->right + cx, canvasBounds->bottom + cy,
                        canvasBounds->top + cy);
}

// The edges come from the canvas's current position, not from x; x is merely the answer when no
// correction is due. With width 300, content 0 to 500 and the canvas at -250, the right edge is at
// 250, so the result is 300 - 500 = -200.
double ScrollImpl::validateX(double x, bool force) {
    if (!force) return x;
    // Must come before the next lines: it fills canvasBounds, which is dereferenced below, and may
    // resize the canvas whose width is read.
    geom::Bounds sb = getScrollBounds();
    const geom::Bounds& cb = *canvasBounds;
    double w = slave->getWidth();
    bool narrow = canvas->getWidth() < w;
    if (horizontalScrollAlign == Align::LEFT) {
        if (sb.left > 0 || narrow) return -cb.left;
        if (sb.right < w) return w - cb.right;
    } else {
        if (sb.right < w || narrow) return w - cb.right;
        if (sb.left > 0) return -cb.left;
    }
    return x;
}

double ScrollImpl::validateY(double y, bool force) {
    if (!force) return y;
    geom::Bounds sb = getScrollBounds();
    const geom::Bounds& cb = *canvasBounds;
    double h = slave->getHeight();
    bool low = canvas->getHeight() < h;
    // The aligned edge is tested first, so content lower than the widget rests on that edge and
    // never reaches the opposite test.
    if (verticalScrollAlign == Align::BOTTOM) {
        if (sb.bottom > 0 || low) return -cb.bottom;
        if (sb.top < h) return h - cb.top;
    } else {
        if (sb.top < h || low) return h - cb.top;
        if (sb.bottom > 0) return -cb.bottom;
    }
    return y;
}

void ScrollImpl::validate() {
    geom::Bounds sb = getScrollBounds();
    double x = canvas->getX(), y = canvas->getY();
    if (sb.left > 0 || sb.right < slave->getWidth()) x = validateX(x, true);
    if (sb.bottom > 0 || sb.top < slave->getHeight()) y = validateY(y, true);
    canvas->setPosition(x, y);
}

void ScrollImpl::realign() {
    stopGlide();
    park(REALIGN_FAR);
    validate();
}

void ScrollImpl::stopGlide() {
    canvas->unscheduleUpdate();
    gliding_ = false;
}

std::optional<UIWidget::Hit> ScrollImpl::hitChild(double x, double y) {
    if (!canvas->hasNode()) return std::nullopt;
    engine::Vec2 world = slave->convertToWorldSpace(x, y);
    engine::Vec2 local = canvas->convertToNodeSpace(world.x, world.y);
    return canvas->hit(local.x, local.y, world.x, world.y);
}

void ScrollImpl::focusChild(double x, double y, int id) {
    if (auto h = hitChild(x, y)) {
        focusItem = h->widget;
        focusItem->touchBegan(h->x, h->y, id);
    }
}

void ScrollImpl::unfocusChild() {
    // The focus is cleared before touchEnded runs, so a handler that comes back here finds nothing
    // to end twice; the local pointer keeps the widget alive meanwhile.
    auto item = std::move(focusItem);
    focusItem = nullptr;
    // The far point ends the press without a click.
    if (item && item->hasNode()) item->touchEnded(Stage::FAR_POINT, Stage::FAR_POINT, item->pressedID);
}

void ScrollImpl::press(double x, double y, int id) {
    canvas->stopAllActions();
    stopGlide();
    focusChild(x, y, id);
    slave->dispatchEvent(TouchEvent::SCROLL_BEGAN);
}

void ScrollImpl::pan(double, double, double deltaX, double deltaY) {
    unfocusChild();
    geom::Bounds sb = getScrollBounds();
    double w = slave->getWidth(), h = slave->getHeight();
    double x = canvas->getX(), y = canvas->getY();
    if (horizontalEnabled) {
        // Past an edge a drag of 20 points moves the canvas by 6.
        if (sb.left > 0 || sb.right < w) deltaX *= RESISTANCE;
        // Without bound the step is cut so that the edge just meets the widget's: a left edge at
        // -5 and a drag of 20 give a step of 5.
        if (!bound && (sb.left + deltaX > 0 || sb.right + deltaX < w))
            deltaX = deltaX > 0 ? -sb.left : w - sb.right;
        x += deltaX;
    }
    if (verticalEnabled) {
        if (sb.bottom > 0 || sb.top < h) deltaY *= RESISTANCE;
        if (!bound && (sb.bottom + deltaY > 0 || sb.top + deltaY < h))
            deltaY = deltaY > 0 ? -sb.bottom : h - sb.top;
        y += deltaY;
    }
    canvas->setPosition(x, y);
}

void ScrollImpl::tap(double x, double y) {
    unfocusChild();
    if (auto h = hitChild(x, y)) {
        auto widget = h->widget;  // its click handler may remove it
        widget->touchEnded(h->x, h->y, widget->pressedID);
    }
    slave->dispatchEvent(TouchEvent::SCROLL_END);
}

void ScrollImpl::fling(double velX, double velY) {
    unfocusChild();
    geom::Bounds sb = getScrollBounds();
    double w = slave->getWidth(), h = slave->getHeight();
    // Speeds below 100 count as none, the rest are clamped: 250 starts at 400 and 3000 at 2500. A
    // start past an edge halves that, so 400 becomes 200.
    auto start = [](Axis& axis, double v, bool enabled, bool pastEdge) {
        axis = Axis{};
        if (std::fabs(v) < MIN_FLING_SPEED) v = 0;
        // An axis left at speed 0 still takes part in the glide, which is how content released
        // past an edge without speed springs back.
        if (!enabled || v == 0) return;
        double speed = std::clamp(std::fabs(v), LOW_SPEED, HIGH_SPEED);
        axis.speed = v < 0 ? -speed : speed;
        if (pastEdge) {
            axis.speed /= 2;
            axis.d = EDGE_GLIDE_TIME;
        } else {
            axis.d = GLIDE_TIME;
        }
    };
    start(gx_, velX, horizontalEnabled, sb.left > 0 || sb.right < w);
    start(gy_, velY, verticalEnabled, sb.bottom > 0 || sb.top < h);
    // The canvas holds the callback and this object holds the canvas, so a strong capture would
    // form an ownership cycle.
    std::weak_ptr<ScrollImpl> weak = shared_from_this();
    gliding_ = true;
    canvas->scheduleUpdate([weak](double dt) {
        if (auto self = weak.lock()) self->glide(dt);
    });
}

void ScrollImpl::glide(double dt) {
    auto step = [dt](Axis& axis, double position, const auto& validateAxis) {
        axis.t += dt * axis.f;
        // Falls from the full speed to 0 along a sine: about 29% is left at half the glide time.
        // The min holds the angle at a quarter turn, past which the speed would grow again.
        double v = axis.speed * (1 - std::sin(std::min(1.0, axis.t / axis.d) * std::numbers::pi / 2));
        position += v * dt;
        double target = validateAxis(position);
        // The factor stays raised for the rest of this glide and speeds up the clock from the next
        // frame on.
        if (std::fabs(target - position) > EPSILON) axis.f = PAST_EDGE_FACTOR;
        // At 30 points from the target and a frame of 1/60 second, the pull is 30 * 10 / 60 = 5
        // points.
        if (std::fabs(v) < SPRING_SPEED) position += (target - position) * dt * SPRING_RATE;
        return position;
    };
    double cx = canvas->getX(), cy = canvas->getY();
    // A disabled axis passes force = false, so its target equals its position and no spring acts
    // on it.
    double x = step(gx_, cx, [this](double p) { return validateX(p, horizontalEnabled); });
    double y = step(gy_, cy, [this](double p) { return validateY(p, verticalEnabled); });
    bool settled = std::fabs(x - cx) <= EPSILON && std::fabs(y - cy) <= EPSILON;
    if (settled) stopGlide();
    canvas->setPosition(x, y);
    if (!bound) validate();
    // Sent last, when the glide is stopped and the final position is set, so a listener sees the
    // resting state and may start a new movement.
    if (settled) slave->dispatchEvent(TouchEvent::SCROLL_END);
}

}  // namespace korin::display
