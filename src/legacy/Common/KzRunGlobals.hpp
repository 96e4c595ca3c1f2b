#pragma once
// The run-long globals of the game layer: the platform codes, the screen's size and corner
// points in the design resolution, the resolution factor and the key-value store. init_global
// (Main.hpp) sets them at the boot; every layer of the game reads them.
#include "src/legacy/LegacyRecords.hpp"

namespace engine {
class UserDefault;
}

inline constexpr int PLATFORM_UNKNOWN = 0;
inline constexpr int PLATFORM_IOS = 1;
inline constexpr int PLATFORM_ANDROID = 2;
inline constexpr int PLATFORM_WIN32 = 3;
inline constexpr int PLATFORM_MARMALADE = 4;
inline constexpr int PLATFORM_LINUX = 5;
inline constexpr int PLATFORM_BADA = 6;
inline constexpr int PLATFORM_BLACKBERRY = 7;
inline constexpr int PLATFORM_MAC = 8;

extern int g_os;
extern bool g_debug;
extern LegacySize g_winSize;
extern double g_scaleX, g_scaleY;
extern LegacyPoint g_pos_left, g_pos_right, g_pos_top, g_pos_bottom, g_pos_center;
extern LegacyPoint g_pos_leftTop, g_pos_rightTop, g_pos_leftBottom, g_pos_rightBottom;
extern double g_screen_width, g_screen_height;
extern double g_res;
// The engine's key-value store; nullptr before init_global.
extern engine::UserDefault* KzUserDefault;

// Recomputes g_winSize .. g_screen_height only.
void init_global_visibel_rect();
