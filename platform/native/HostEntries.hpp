#pragma once
// The entry functions the native side calls back into the game layer. The game layer
// installs them when it starts; until then a call finds an empty slot and does nothing.
#include <functional>
#include <string>

namespace korin {

struct HostEntries {
    static HostEntries& instance();

    // A hot update has been installed.
    std::function<void()> update_activity_version;
    // A resource patch has been installed.
    std::function<void()> resource_down_complete;
    // Progress of the resource patch being fetched: its file name and 0..100.
    std::function<void(const std::string& file, int percent)> resouces_down_progress;
    // The packaged assets are in place.
    std::function<void()> copy_assets_success;
    // The text of a local notification of a type.
    std::function<std::string(int type)> getLocalPushString;
};

}  // namespace korin
