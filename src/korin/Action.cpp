#include "src/korin/Action.hpp"

namespace korin {

Action::Interval Action::MoveTo(double duration, double x, double y) {
    return engine::MoveTo::create(duration, x, y);
}
Action::Interval Action::MoveBy(double duration, double x, double y) {
    return engine::MoveBy::create(duration, x, y);
}

Action::Interval Action::EaseIn(Interval inner, double rate) {
    return engine::EaseIn::create(std::move(inner), rate);
}
Action::Interval Action::EaseOut(Interval inner, double rate) {
    return engine::EaseOut::create(std::move(inner), rate);
}
Action::Interval Action::EaseInOut(Interval inner, double rate) {
    return engine::EaseInOut::create(std::move(inner), rate);
}
Action::Interval Action::EaseSineIn(Interval inner) {
    return engine::EaseSineIn::create(std::move(inner));
}
Action::Interval Action::EaseSineOut(Interval inner) {
    return engine::EaseSineOut::create(std::move(inner));
}
Action::Interval Action::EaseBackIn(Interval inner) {
    return engine::EaseBackIn::create(std::move(inner));
}
Action::Interval Action::EaseBackOut(Interval inner) {
    return engine::EaseBackOut::create(std::move(inner));
}
Action::Interval Action::EaseExponentialIn(Interval inner) {
    return engine::EaseExponentialIn::create(std::move(inner));
}
Action::Interval Action::EaseExponentialOut(Interval inner) {
    return engine::EaseExponentialOut::create(std::move(inner));
}

Action::Finite Action::CallFunc(std::function<void()> func) {
    return engine::CallFunction::create(std::move(func));
}
Action::Interval Action::Sequence(std::vector<Finite> actions) {
    return engine::Sequence::create(std::move(actions));
}
Action::Interval Action::Spawn(std::vector<Finite> actions) {
    return engine::Spawn::create(std::move(actions));
}
Action::Interval Action::DelayTime(double seconds) {
    return engine::Delay::create(seconds);
}
Action::Interval Action::ScaleTo(double duration, double scale) {
    return engine::ScaleTo::create(duration, scale);
}
Action::Interval Action::ScaleTo(double duration, double sx, double sy) {
    return engine::ScaleTo::create(duration, sx, sy);
}
Action::Interval Action::RotateBy(double duration, double angle) {
    return engine::RotateBy::create(duration, angle);
}
Action::Interval Action::RotateTo(double duration, double angle) {
    return engine::RotateTo::create(duration, angle);
}
Action::Interval Action::FadeTo(double duration, double alpha) {
    return engine::FadeTo::create(duration, alpha * 255);
}
Action::Interval Action::FadeIn(double duration) {
    return engine::FadeIn::create(duration);
}
Action::Interval Action::FadeOut(double duration) {
    return engine::FadeOut::create(duration);
}
Action::Finite Action::Hide() {
    return engine::Hide::create();
}
Action::Finite Action::Show() {
    return engine::Show::create();
}
Action::Interval Action::Repeat(Finite action, unsigned times) {
    return engine::Repeat::create(std::move(action), times);
}
Action::Ptr Action::RepeatForever(Finite action) {
    return engine::RepeatForever::create(std::move(action));
}
Action::Ptr Action::Speed(Ptr action, double speed) {
    return engine::Speed::create(std::move(action), speed);
}
Action::Interval Action::ChangeTo(double duration, double value) {
    return ::korin::ChangeTo::create(duration, value);
}

}  // namespace korin
