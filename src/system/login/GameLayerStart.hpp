#pragma once
// The game layer's start, called by the launcher's hand-over, and its end. The game layer's
// boot registers both: its start (loading the compatibility layer, then legacy_main) and its
// orderly shutdown. Until then the hand-over only logs that no game layer is there.
//
// stop() runs the shutdown when the game layer was started and has not been stopped since:
// the program calls it on every way out (the frame loop ended, a relaunch), while the engine
// and every service the game layer's objects reach are still whole.
#include <functional>

namespace korin {

class GameLayerStart {
public:
    static void set(std::function<void()> start, std::function<void()> stop = {});
    static bool isSet() { return static_cast<bool>(state().start); }
    // Runs the registered start; false (and a log line) when none is registered.
    static bool run();
    // True between a run() and the next stop().
    static bool isRunning() { return state().running; }
    // Runs the registered shutdown once after each run(); nothing otherwise.
    static void stop();

private:
    struct State {
        std::function<void()> start;
        std::function<void()> stop;
        bool running = false;
    };
    static State& state();
};

}  // namespace korin
