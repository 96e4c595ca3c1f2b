#pragma once
// Type texts of the touch and scroll events that widgets raise.
namespace korin::display {

struct TouchEvent {
    static constexpr const char* TOUCH_BEGAN = "touchBegan";
    static constexpr const char* TOUCH_MOVED = "touchMoved";
    static constexpr const char* TOUCH_ENDED = "touchEnded";
    static constexpr const char* CLICK = "click";
    static constexpr const char* SCROLL_BEGAN = "scrollBegan";
    static constexpr const char* SCROLL_END = "scrollEnd";
};

}  // namespace korin::display
