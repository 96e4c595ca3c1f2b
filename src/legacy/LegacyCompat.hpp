#pragma once
// The compatibility layer's globals: the native runtime, the host record `platform`,
// the visible-screen points, the game-time clock, the protocol key and MD5, and the
// layer's load sequence.
//
// Load (LegacyCompat::load, once per run): take the director's view; make `platform`
// (asserting it does not exist yet) and read the visible rectangle; install the
// per-frame callback of os::millisecond; preload the launch sprite sheets; then load the
// boot module legacy.Main through the module registry.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "src/legacy/LegacyRecords.hpp"

namespace korin {
class Runtime;
}

// The native runtime module.
korin::Runtime& Runtime();

// The prefix of every picture path.
inline constexpr const char* RESOURCE_PATH = "res/images/";

// The host record. The hooks do nothing unless a host service replaces them.
struct LegacyPlatform {
    std::string resources_path = "res/";
    std::string country_code = "CN";
    std::string language_code = "zh";
    struct User {
        int64_t timestamp = 0;
        std::string sign_str = "dummy_auth_word";
    } user;
    // Set by the boot module.
    int platform_code = 0;
    bool has_sdk = false;

    // The native runtime's writable cache folder followed by "/".
    std::string get_storage_path() const;

    std::function<void(const std::string& text)> send_log = [](const std::string&) {};
    std::function<void()> open_plugin = [] {};
    // Server ids are the server list's texts.
    std::function<void(const std::string& server_id)> login_server_log = [](const std::string&) {};
    std::function<void(const std::string& account)> register_notification = [](const std::string&) {};
    std::function<void(const std::string& role_name, const std::string& server_id)> create_role_log =
        [](const std::string&, const std::string&) {};
    std::function<void(bool flag)> set_log_enabled = [](bool) {};
    std::function<void(bool flag)> turn_on_push = [](bool) {};
    std::function<void(const std::string& key, const std::string& value)> write_push_setting =
        [](const std::string&, const std::string&) {};
    std::function<void()> switch_account = [] {};
    std::function<void()> authorize = [] {};
    std::function<void()> role_level_log = [] {};
};

// The host record; an assertion ("platform is nil") before the layer has loaded.
LegacyPlatform& platform();

// Points of the visible screen rectangle read when the layer loaded. Each answers a new
// record; the scale functions read the view at each call.
struct VisibleRect {
    static double getScaleX();
    static double getScaleY();
    static LegacyPoint left();
    static LegacyPoint right();
    static LegacyPoint top();
    static LegacyPoint bottom();
    static LegacyPoint center();
    static LegacyPoint leftTop();
    static LegacyPoint rightTop();
    static LegacyPoint leftBottom();
    static LegacyPoint rightBottom();
    // Reads the view's visible rectangle again (the town scene refreshes it).
    static void refresh();
};

namespace os {
// Game time in milliseconds: the sum of the scheduler's frame deltas since the layer
// loaded. Starts at 0, never resets, does not follow the wall clock.
double millisecond();
}  // namespace os

// The key agreed with the game server (the setting protocol_key).
std::string get_protocol_key();
// The MD5 digest text of the text, as the game server computes it.
std::string strmd5(std::string_view text);

class LegacyCompat {
public:
    static constexpr const char* MODULE = "legacy.LegacyCompat";
    static constexpr const char* BOOT_MODULE = "legacy.Main";
    static constexpr const char* LOADING_BAR_FRAMES = "res/images/loading/loading_bar.plist";

    // The load sequence (see the top of this file). A second load while loaded is the
    // assertion of an existing `platform`; a missing boot module stops the load with
    // the registry's error.
    static void load();
    static bool is_loaded();
    // Keeps the game-time clock counting on the director's scheduler: a game layer handed
    // over again in the same process may run under a new director, whose scheduler the
    // clock's callback is not on. The count goes on from where it stood.
    static void follow_scheduler();
    // Drops the globals and the clock's callback (tests load the layer afresh each case).
    static void unload();
};
