/*
 * Keeps a percentage and computes the bar rectangle it stands for, with the picture itself held in
 * a separate sprite. Colour, opacity and shader program are passed on to that sprite as well as
 * stored on the timer. The two actions animate the percentage: one starts from the value found on
 * the target, the other from a given value.
 */
#include "platform/engine/nodes/ProgressTimer.hpp"

#include <algorithm>

namespace engine {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setAnchorPoint(Vec2(0.5, 0.5));
    p->setSprite(std::move(sprite));
    return p;
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The timer takes its size from the sprite at this moment; no sprite means size zero.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setGLProgram(std::shared_ptr<ShaderProgram> program) {
    // The sprite gets its copy first, because the next line moves the pointer away.
    if (sprite_) sprite_->setGLProgram(program);
    Node::setGLProgram(std::move(program));
}

void ProgressTimer::setPercentage(double percent) {
    percentage_ = std::clamp(percent, 0.0, 100.0);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0, 1.0), std::clamp(m.y, 0.0, 1.0));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    changeRate_ = Vec2(std::clamp(r.x, 0.0, 1.0), std::clamp(r.y, 0.0, 1.0));
}

Rect ProgressTimer::getBarRect() const {
    const Size& s = getContentSize();
    double alpha = percentage_ / 100.0;
    // Along an axis with change rate r the shown fraction is 1 - r + r * alpha.
    double fx = 1 - changeRate_.x + changeRate_.x * alpha;
    double fy = 1 - changeRate_.y + changeRate_.y * alpha;
    double w = s.width * fx, h = s.height * fy;
    // The midpoint shares out the hidden part. At width 200, rate 1 and 25 percent, w is 50 and
    // 150 is hidden: midpoint 0 gives x 0, 0.5 gives x 75, 1 gives x 150.
    double x = (s.width - w) * midpoint_.x;
    double y = (s.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

void ProgressTimer::setColor(const Color3& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

std::shared_ptr<ProgressTo> ProgressTo::create(double duration, double percent) {
    return std::make_shared<ProgressTo>(duration, percent);
}

ActionPtr ProgressTo::clone() const {
    // from_ is left out, since each run reads it again in startWithTarget.
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    auto* p = dynamic_cast<ProgressTimer*>(target);
    // The start value is read when the action starts, not when it is created, so changes made in
    // between count.
    from_ = p ? p->getPercentage() : 0;
}

void ProgressTo::update(double t) {
    // From 20 to 80, t 0.5 gives 50. Values beyond 0..100 are clamped by the setter, and a target
    // of another kind is left alone.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(double duration, double from, double to) {
    return std::make_shared<ProgressFromTo>(duration, from, to);
}

ActionPtr ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}
ActionPtr ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::update(double t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
