#pragma once
// The game layer's global constants that the UI toolkit needs: touch priorities and the
// z-orders of a scene's screen layers. The touch registration ignores priorities (layers
// see touches in drawing order), so they only have to be distinct; the z-orders are
// ordered bottom to top.
inline constexpr int TOUCH_LAYER_GUIDE = -200;
inline constexpr int TOUCH_LAYER_TOP = -180;
inline constexpr int TOUCH_LAYER_TIPS = -160;
inline constexpr int TOUCH_LAYER_VIEW = -140;
inline constexpr int TOUCH_LAYER_UI = -120;
inline constexpr int TOUCH_LAYER_BATTLE = -110;
inline constexpr int TOUCH_LAYER_GAMEPAD = -100;
inline constexpr int TOUCH_LAYER_MAP = -80;

inline constexpr int SHOW_LAYER_MAP = 10;
inline constexpr int SHOW_LAYER_GAMEPAD = 20;
inline constexpr int SHOW_LAYER_UI = 30;
inline constexpr int SHOW_LAYER_VIEW = 40;
inline constexpr int SHOW_LAYER_TIPS = 50;
inline constexpr int SHOW_LAYER_TOP = 60;
