#pragma once
// Frame pacing: waits for the next frame boundary of the interval (1/60 s by default) and
// answers the measured time since the previous frame, which the scheduler gets as its delta.
// A frame that ran late does not make the following ones hurry: the boundaries restart from
// now. A stall (a debugger stop, a dragged window) is handed on as at most kMaxDelta so that
// actions and timers jump by a bounded step. The wait ends early when something taken in
// during it waits for the frame (a finished network answer): that frame runs at once, and
// the boundaries restart from it.
#include <functional>

namespace backend {

class FramePacer {
public:
    static constexpr double kMaxDelta = 0.25;  // seconds
    using Clock = std::function<double()>;     // seconds, monotonic
    using Sleep = std::function<void(double seconds)>;
    // Whether the frame is wanted before its boundary.
    using Due = std::function<bool()>;

    // The real clock and sleep; the sleep is spent in the engine's idle work
    // (engine::FramePollers::idle) when there is some, and a delivery it took in
    // (engine::FramePollers::deliveryDue) ends the wait.
    explicit FramePacer(double interval = 1.0 / 60);
    FramePacer(double interval, Clock clock, Sleep sleep, Due due = {});

    void setInterval(double seconds) { interval_ = seconds; }
    double interval() const { return interval_; }
    // Waits for the next boundary; the delta since the previous call (the interval on the first).
    double tick();
    // Marks the end of the frame's own work (update and drawing); feeds workTime().
    void endWork();
    // Smoothed figures for the readout.
    double frameTime() const { return frameTime_; }
    double workTime() const { return workTime_; }

private:
    double interval_;
    Clock clock_;
    Sleep sleep_;
    Due due_;
    bool started_ = false;
    double last_ = 0;
    double next_ = 0;
    double frameTime_ = 0;
    double workTime_ = 0;
};

}  // namespace backend
