#include "src/system/login/GameLayerStart.hpp"

#include "platform/engine/base/Log.hpp"

namespace korin {

GameLayerStart::State& GameLayerStart::state() {
    static State s;
    return s;
}

void GameLayerStart::set(std::function<void()> start, std::function<void()> stop) {
    state().start = std::move(start);
    state().stop = std::move(stop);
}

bool GameLayerStart::run() {
    auto start = state().start;
    if (!start) {
        engine::log("[SignIn] no game layer start is registered");
        return false;
    }
    state().running = true;
    start();
    return true;
}

void GameLayerStart::stop() {
    auto& s = state();
    if (!s.running) return;
    s.running = false;
    if (auto stop = s.stop) stop();
}

}  // namespace korin
