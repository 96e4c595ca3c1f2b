#pragma once
// Factories of the engine's timed actions, as framework code builds them. Durations
// in seconds, angles in degrees, alpha for FadeTo from 0 to 1.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/EaseAction.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/BattleAnimate.hpp"
#include "platform/engine/core/ChangeTo.hpp"
#include "platform/engine/core/Shake.hpp"
#include "platform/engine/core/Tween.hpp"

namespace korin {

struct Action {
    using Ptr = engine::ActionPtr;
    using Finite = engine::FiniteActionPtr;
    using Interval = engine::IntervalPtr;

    static Interval MoveTo(double duration, double x, double y);
    static Interval MoveBy(double duration, double x, double y);

    static Interval EaseIn(Interval inner, double rate);
    static Interval EaseOut(Interval inner, double rate);
    static Interval EaseInOut(Interval inner, double rate);
    static Interval EaseSineIn(Interval inner);
    static Interval EaseSineOut(Interval inner);
    static Interval EaseBackIn(Interval inner);
    static Interval EaseBackOut(Interval inner);
    static Interval EaseExponentialIn(Interval inner);
    static Interval EaseExponentialOut(Interval inner);

    static Finite CallFunc(std::function<void()> func);
    static Interval Sequence(std::vector<Finite> actions);
    static Interval Spawn(std::vector<Finite> actions);
    static Interval DelayTime(double seconds);
    static Interval ScaleTo(double duration, double scale);
    static Interval ScaleTo(double duration, double sx, double sy);
    static Interval RotateBy(double duration, double angle);
    static Interval RotateTo(double duration, double angle);
    // alpha x 255 on the engine's scale (0.5 fades to 127.5).
    static Interval FadeTo(double duration, double alpha);
    static Interval FadeIn(double duration);
    static Interval FadeOut(double duration);
    static Finite Hide();
    static Finite Show();
    static Interval Repeat(Finite action, unsigned times);
    static Ptr RepeatForever(Finite action);
    static Ptr Speed(Ptr action, double speed);
    // Calls widget->remove() when it runs; the action does not keep the widget alive.
    template <class W>
    static Finite Remove(const std::shared_ptr<W>& widget) {
        std::weak_ptr<W> weak = widget;
        return CallFunc([weak] {
            if (auto w = weak.lock()) w->remove();
        });
    }
    // Moves the value of the widget that runs it to `value` over the duration.
    static Interval ChangeTo(double duration, double value);

    // The native actions, arguments passed on unchanged.
    template <class... A>
    static Interval Shake(A&&... args) {
        return ::korin::Shake::create(std::forward<A>(args)...);
    }
    template <class... A>
    static Interval Tween(A&&... args) {
        return ::korin::Tween::create(std::forward<A>(args)...);
    }
    template <class... A>
    static Interval BattleAnimate(A&&... args) {
        return ::korin::BattleAnimate::create(std::forward<A>(args)...);
    }
};

}  // namespace korin
