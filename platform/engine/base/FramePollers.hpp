#pragma once
// Work that must run once per frame before the scheduler: socket events, HTTP
// completions, asynchronous loads finishing. The director runs every poller at the
// start of each frame; layers below the engine core register here so that they
// need not depend on the director.
#include <functional>
#include <map>
#include <vector>

namespace engine {

class FramePollers {
public:
    static FramePollers& instance();

    // Answers an id for remove(). Pollers run in the order they were added.
    int add(std::function<void()> poller);
    void remove(int id);
    // Runs every poller; a poller may add or remove pollers while it runs.
    void runAll();
    size_t size() const { return pollers_.size(); }

    // Work that can move on while the frame loop waits for its next frame (network transfers
    // taking in what arrived): `wait(seconds)` waits at most that long for it and advances it,
    // running no callbacks (those stay with the frame's pollers), so that an answer that
    // arrives between two frames is ready at the next one. `wait` answers true when something
    // it took in now waits for its callback (a transfer finished). Answers an id for removeIdle().
    int addIdle(std::function<bool(double seconds)> wait);
    void removeIdle(int id);
    // The frame loop's wait for its next frame: spent in the idle work added first; false
    // (and no wait) when there is none, for the caller to sleep itself.
    bool idle(double seconds);
    // Whether a wait since the last runAll() took in something that waits for a frame's
    // pollers: the loop need not sit out the rest of its interval for it.
    bool deliveryDue() const { return deliveryDue_; }
    // A short task that hands work out for while the loop waits (a worker thread's start):
    // run once, at the start of the loop's next wait (idle()), or at the start of the next
    // runAll() should no wait come first (frames run back to back). Tasks run in the order given.
    void runWhenIdle(std::function<void()> task);
    size_t idleTasks() const { return idleTasks_.size(); }

private:
    void runIdleTasks();

    std::map<int, std::function<void()>> pollers_;
    std::map<int, std::function<bool(double)>> idle_;
    std::vector<std::function<void()>> idleTasks_;
    int nextId_ = 1;
    bool deliveryDue_ = false;
};

}  // namespace engine
