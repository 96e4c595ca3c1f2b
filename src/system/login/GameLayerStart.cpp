#include "src/system/login/GameLayerStart.hpp"

#include "platform/engine/base/Log.hpp"

namespace korin {

std::function<void()>& GameLayerStart::slot() {
    static std::function<void()> start;
    return start;
}

bool GameLayerStart::run() {
    auto start = slot();
    if (!start) {
        engine::log("[SignIn] no game layer start is registered");
        return false;
    }
    start();
    return true;
}

}  // namespace korin
