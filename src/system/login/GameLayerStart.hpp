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
    // Work the game layer can begin while the launcher waits for its version check (handing
    // the pictures its first screen draws to worker threads). It must not depend on the
    // check's outcome: the start loads whatever content is installed by then.
    static void setPrepare(std::function<void()> prepare);
    // Runs the registered preparation, when there is one.
    static void prepare();
    static bool isSet() { return static_cast<bool>(state().start); }
    // Runs the registered start; false (and a log line) when none is registered. A start that
    // throws (the game's data has no good copy) is reported as a BootFailure and answers false;
    // stop() still takes down what it started.
    static bool run();
    // True between a run() and the next stop().
    static bool isRunning() { return state().running; }
    // Runs the registered shutdown once after each run(); nothing otherwise.
    static void stop();

private:
    struct State {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<void()> prepare;
        bool running = false;
    };
    static State& state();
};

}  // namespace korin
