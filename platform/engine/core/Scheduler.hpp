#pragma once
// Per-frame callbacks. Two kinds of entries:
//  - timers: repeating callbacks with an id, an interval in seconds (0 = every frame)
//    and a paused flag, optionally bound to an owner (a node) so that the owner's
//    clean-up cancels them all at once;
//  - updates: at most one per owner, called every frame, in ascending priority
//    (ties: order of scheduling).
// One tick (update(dt)) runs, with dt multiplied by the time scale: the updates in
// priority order (the action manager sits at PRIORITY_SYSTEM, before every other
// update), then the timers in order of creation.
//
// Adding or removing entries during a tick is safe: a removed entry never runs again
// (also later in the same tick); an entry added during a tick first runs on the next
// tick. Removal marks the slot; slots are compacted at the end of the next tick, so a tick
// allocates nothing once the tables have grown to size. The timers of ended entries are kept
// for the next ones scheduled, so that a one-shot timer whose callback fits a
// std::function's own room schedules without an allocation.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

using ScheduleId = int;

class Scheduler {
public:
    static constexpr int PRIORITY_SYSTEM = std::numeric_limits<int>::min();
    // Timer ids start at 1; 0 and negative values are never ids.
    static constexpr ScheduleId INVALID_ID = 0;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every `interval` seconds the callback runs with the time elapsed since its
    // previous run (or since it was scheduled). `repeat` counts the runs after the
    // first (REPEAT_FOREVER: no end); `delay` is the wait before the first run
    // (negative: the interval).
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();
    ScheduleId schedule(std::function<void(double dt)> callback, double interval = 0, bool paused = false,
                        const void* owner = nullptr, unsigned repeat = REPEAT_FOREVER, double delay = -1);
    // One run after `delay` seconds; the entry then goes.
    ScheduleId scheduleOnce(std::function<void(double dt)> callback, double delay,
                            const void* owner = nullptr);
    // Does nothing for an id that is not (or no longer) scheduled here.
    void unschedule(ScheduleId id);
    bool isScheduled(ScheduleId id) const;
    void setEntryPaused(ScheduleId id, bool paused);

    // The owner's one per-frame update; scheduling again replaces it.
    void scheduleUpdate(const void* owner, int priority, std::function<void(double dt)> callback,
                        bool paused = false);
    void unscheduleUpdate(const void* owner);
    bool hasUpdate(const void* owner) const;

    // Every timer and the update of the owner.
    void unscheduleAllForTarget(const void* owner);
    // Everything, system updates included.
    void unscheduleAll();

    // A paused owner's timers and update keep their state but do not run. Pausing an
    // owner that has nothing scheduled does nothing (callers pause after scheduling).
    void pauseTarget(const void* owner);
    void resumeTarget(const void* owner);
    bool isTargetPaused(const void* owner) const;

    void setTimeScale(double scale) { timeScale_ = scale; }
    double getTimeScale() const { return timeScale_; }

    void update(double dt);

    size_t timerCount() const { return liveTimers_; }
    size_t updateCount() const { return liveUpdates_; }

private:
    struct Timer {
        ScheduleId id = INVALID_ID;
        bool dead = false;
        const void* owner = nullptr;
        std::function<void(double)> callback;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;
        bool useDelay = false;
        unsigned repeat = REPEAT_FOREVER;
        unsigned runs = 0;
        bool paused = false;       // the entry's own flag
        bool ownerPaused = false;  // mirror of the owner's flag, so a tick needs no lookup
    };
    struct Update {
        const void* owner = nullptr;
        bool dead = false;
        int priority = 0;
        uint64_t order = 0;
        std::function<void(double)> callback;
        bool paused = false;
    };
    struct OwnerInfo {
        std::vector<ScheduleId> timers;
        Update* update = nullptr;
        bool paused = false;
    };

    // The live timer of that id (nullptr when none).
    Timer* findTimer(ScheduleId id) const;
    void removeTimer(Timer& timer);
    void removeUpdate(Update& update);
    void dropOwnerIfEmpty(const void* owner);
    void compact();

    // Entries live on the heap so that pointers to them stay valid while the tables
    // grow during a tick; dead entries are freed by compact() after the tick.
    std::vector<std::unique_ptr<Timer>> timers_;           // order of creation, so of id
    std::vector<std::unique_ptr<Timer>> spareTimers_;      // freed by compact(), for reuse
    std::vector<std::unique_ptr<Update>> updates_;         // sorted by (priority, order)
    std::vector<std::unique_ptr<Update>> pendingUpdates_;  // scheduled during a tick
    std::unordered_map<const void*, OwnerInfo> owners_;
    ScheduleId nextId_ = 1;
    uint64_t nextOrder_ = 0;
    size_t liveTimers_ = 0;
    size_t liveUpdates_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
    double timeScale_ = 1;
};

}  // namespace engine
