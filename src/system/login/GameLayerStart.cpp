#include "src/system/login/GameLayerStart.hpp"

#include <exception>

#include "platform/engine/base/Log.hpp"
#include "src/system/login/BootFailure.hpp"

namespace korin {

GameLayerStart::State& GameLayerStart::state() {
    static State s;
    return s;
}

void GameLayerStart::set(std::function<void()> start, std::function<void()> stop) {
    state().start = std::move(start);
    state().stop = std::move(stop);
}

void GameLayerStart::setPrepare(std::function<void()> prepare) {
    state().prepare = std::move(prepare);
}

void GameLayerStart::prepare() {
    if (auto prepare = state().prepare) prepare();
}

bool GameLayerStart::run() {
    auto start = state().start;
    if (!start) {
        engine::log("[SignIn] no game layer start is registered");
        return false;
    }
    state().running = true;
    try {
        start();
    } catch (const std::exception& e) {
        // A data module with no good copy (its patched copy refused, the packaged one faulty):
        // the game layer cannot run. The error names the file and the field.
        BootFailure::report(e.what());
        return false;
    }
    return true;
}

void GameLayerStart::stop() {
    auto& s = state();
    if (!s.running) return;
    s.running = false;
    if (auto stop = s.stop) stop();
}

}  // namespace korin
