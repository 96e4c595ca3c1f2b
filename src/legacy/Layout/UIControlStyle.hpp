#pragma once
// A press style: hooks a control calls during its press protocol. An empty hook is an
// absent one (the control skips it). The base style has empty-bodied began, moved and
// ended hooks and no cancel hook; a cancel hook that answers true keeps the control pressed.
#include <functional>
#include <memory>

class UIControl;

class UIControlStyle {
public:
    UIControlStyle();
    virtual ~UIControlStyle() = default;

    std::function<void(UIControl& control)> touch_began;
    std::function<void(UIControl& control)> touch_moved;
    std::function<void(UIControl& control)> touch_ended;
    std::function<bool(UIControl& control)> touch_cancelled;

    // The shared scale style: 1.3 x 1.3 over 0.1 s on press, back to 1 x 1 over 0.1 s on
    // release; no move hook, no cancel hook.
    static const std::shared_ptr<UIControlStyle>& Scale();
};
