#pragma once
// The game layer's boot: the platform codes, the run-long globals, the notification layer,
// the channel-SDK listeners, legacy_main and the entry functions the native host calls.
//
// The boot module legacy.Main is the last step of the compatibility layer's load: it completes
// the host record (platform_code, has_sdk), loads the extensions, the settings module and the
// load-order module (which loads the game layer and makes the session's boot members), and
// installs the host's entry functions. The launcher then calls legacy_main once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayerNotify.hpp"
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

// ---- run-long globals (init_global) ----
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

namespace Main {
inline constexpr const char* MODULE = "legacy.Main";
// The boot module's load sequence.
void load();
}  // namespace Main

void init_global();
// Recomputes g_winSize .. g_screen_height only.
void init_global_visibel_rect();
// g_notify_node and init_notify_layer come with the notification layer (KzLayerNotify.hpp).
// Destroys the notification layer, when one exists, and clears g_notify_node.
void destroy_notify_layer();
// With a channel SDK: the logout and account-switch listeners. Without: nothing.
void init_channel_sdk();
void legacy_main();

// ---- entry functions of the native host ----
void update_activity_version();
void resource_down_complete();
void resouces_down_progress(const std::string& file, int percent);
void copy_assets_success();
std::string getLocalPushString(int type);
