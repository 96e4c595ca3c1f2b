#pragma once
// The program's start as the host runs it: loading the entry module (init, Bundle, the word
// filter and the channel bridge), then main(), which shows the launch scene. A relaunch
// (after patches were installed) runs main() again on the next tick: the launcher then
// checks the new content.
#include <cstdlib>
#include <ctime>

#include "platform/engine/base/Log.hpp"
#include "platform/native/Runtime.hpp"
#include "src/Bundle.hpp"
#include "src/init.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/korin/warn/Warn.hpp"
#include "src/system/login/GameLayerStart.hpp"

namespace entry {

inline void main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    engine::log("start!!!");
    korin::Korin::instance().startScene(korin::UpdateScene::ID);
}

// Loads the entry module, once per application object.
inline void load() {
    init();
    Bundle();
    static bool bridged = false;
    if (!bridged) {
        bridged = true;
        korin::Warn::load();
        korin::sdk::ChannelSdk::instance();
    }
    korin::Runtime::instance().setLaunchHandler([](korin::Runtime::LaunchRequest kind) {
        if (kind != korin::Runtime::LaunchRequest::Relaunch) return;
        korin::Korin::instance().callLater([] {
            korin::Runtime::instance().takeLaunchRequest();
            // A game layer that was handed over goes first; the launcher hands over again.
            korin::GameLayerStart::stop();
            main();
        });
    });
}

}  // namespace entry
