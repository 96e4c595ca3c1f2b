#pragma once
// The game layer's boot: the run-long globals' start, the notification layer,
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

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"

namespace Main {
inline constexpr const char* MODULE = "legacy.Main";
// The boot module's load sequence.
void load();
}  // namespace Main

// Sets the run-long globals (KzRunGlobals.hpp) and makes the game-server connection.
void init_global();
// g_notify_node, init_notify_layer and destroy_notify_layer come with the notification layer
// (KzLayerNotify.hpp).
// With a channel SDK: the logout and account-switch listeners. Without: nothing.
void init_channel_sdk();
void legacy_main();

// ---- entry functions of the native host ----
void update_activity_version();
void resource_down_complete();
void resouces_down_progress(const std::string& file, int percent);
void copy_assets_success();
std::string getLocalPushString(int type);
