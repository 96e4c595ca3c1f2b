#pragma once
// Event keys of the layout controls. Texts, distinct from each other and from the wheel's
// "begin_change", "changing" and "end_change" that are dispatched on the same objects.
// The four touch events carry (x, y, pointer) as (double, double, int); the others nothing.
namespace UIControlEvent {
inline constexpr const char* TOUCH_BEGAN = "ui_touch_began";
inline constexpr const char* TOUCH_MOVED = "ui_touch_moved";
inline constexpr const char* TOUCH_ENDED = "ui_touch_ended";
inline constexpr const char* TOUCH_CANCELLED = "ui_touch_cancelled";
inline constexpr const char* CLICK = "ui_click";
inline constexpr const char* CHANGE = "ui_change";
inline constexpr const char* CREATION_COMPLETE = "ui_creation_complete";
}  // namespace UIControlEvent
