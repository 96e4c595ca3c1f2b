#pragma once
// The game layer's timers on the director's scheduler: repeating timers (KzTimer) and
// hour-minute-second count-downs (KzCoolDownTimer). The module remembers every timer it
// scheduled so that the end of a login session cancels them all (clear_all_timer).
//
// Count-down tick: one second off the time left (borrowing from minutes, then hours),
// then the tick callback; on the tick that finds 0:00:00 the end callback runs instead
// and the count-down stops. A count-down of N seconds ticks N times and ends on tick N+1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scheduler;
}

class KzTimer {
public:
    int timer_id_ = 0;  // the scheduler entry; 0 when never scheduled
    std::function<void(double dt)> callback_func_;
    double cycle_ = 0;  // seconds

private:
    friend class KzTimerMngState;
    std::weak_ptr<engine::Scheduler> scheduler_;
};

class KzCoolDownTimer : public std::enable_shared_from_this<KzCoolDownTimer> {
public:
    int timer_id_ = 0;  // 0 when not scheduled or stopped
    bool in_CD_time_ = false;
    std::function<void()> timer_call_back_;
    std::function<void()> end_call_back_;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    double interval_ = 1;  // seconds between ticks

    // Unschedules the tick; nothing when not scheduled.
    void clear_timer();
    // "%02d:%02d:%02d" of hours, minutes and seconds.
    std::string format_time() const;
    // One tick (the scheduler calls it every interval).
    void tick();
    // Drops both callbacks: a count-down that ended or was deleted never calls them again.
    void release_callbacks();

private:
    friend class KzTimerMngState;
    std::weak_ptr<engine::Scheduler> scheduler_;
};

namespace KzTimerMng {

// With a callback: scheduled every `cycle` seconds (the callback gets the time since its
// previous call) and kept in the live set. Without: an unscheduled record, not kept.
std::shared_ptr<KzTimer> add_timer(double cycle, std::function<void(double dt)> callback);
// Nothing for no timer or an unscheduled one.
void del_timer(const std::shared_ptr<KzTimer>& timer);

// The record joins the count-down set in any case; it is scheduled when it has a tick or
// an end callback. Scheduling one with only an end callback is deliberate: left
// unscheduled, its end would never come.
std::shared_ptr<KzCoolDownTimer> add_cooldown_timer(int seconds = 0, int minutes = 0, int hours = 0,
                                                    double interval = 1, std::function<void()> tick = {},
                                                    std::function<void()> end = {});
// A record that is not scheduled is not touched.
void del_cooldown_timer(const std::shared_ptr<KzCoolDownTimer>& timer);

void set_time_scale(double scale);
// Cancels every count-down and every repeating timer and empties both sets.
void clear_all_timer();

size_t live_timer_count();
size_t cooldown_timer_count();

}  // namespace KzTimerMng
