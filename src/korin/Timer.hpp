#pragma once
// Keeps the engine scheduler entries it made under tags, so that they can be cancelled
// together. Intervals and delays are in seconds.
//
// A delayed call is a repeating entry whose first run cancels the entry and then calls
// the function: it runs once, after the delay, and cancelling it before prevents it.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/core/Scheduler.hpp"
#include "src/korin/Object.hpp"

namespace korin {

class Timer : public Object {
public:
    using Tag = std::string;
    using Id = engine::ScheduleId;
    // Marker tags of plain schedules and of delayed calls; any other text is a caller tag.
    static const Tag TAG_SCHEDULE;
    static const Tag TAG_CALLDELAY;

    // On the director's scheduler unless given one.
    explicit Timer(std::shared_ptr<engine::Scheduler> scheduler = nullptr);
    // Cancels what it still holds: its callbacks must not outlive it.
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Runs func every `interval` seconds (0: every frame) with the elapsed time.
    Id schedule(std::function<void(double dt)> func, double interval = 0, const Tag& tag = TAG_SCHEDULE);
    // Nothing for an id this timer does not hold.
    void unschedule(Id id);
    void callDelay(std::function<void()> func, double delay);
    // A fixed 0.01 s, not the next frame.
    void callLater(std::function<void()> func);
    // A delay of 0 or less calls func at once and answers -1. The tag must not be empty
    // ("function callDelayWithTag: tag value is nil").
    Id callDelayWithTag(std::function<void()> func, double delay, const Tag& tag);
    // Cancels every entry of a caller tag; nothing for the marker tags.
    void killCall(const Tag& tag);
    // Cancels every entry but the plain schedules.
    void killAllCalls();
    void unscheduleAll();
    // Cancels everything and lets go of the scheduler; the timer is not used afterwards
    // (scheduling then is an assertion).
    void dispose();

    bool holds(Id id) const { return idToTag_.count(id) != 0; }
    size_t size() const { return idToTag_.size(); }

private:
    static bool isCallerTag(const Tag& tag) { return tag != TAG_SCHEDULE && tag != TAG_CALLDELAY; }
    Id delayed(std::function<void()> func, double delay, const Tag& tag);
    void forget(Id id);

    std::map<Id, Tag> idToTag_;
    std::map<Tag, std::set<Id>> tagToIds_;
    std::shared_ptr<engine::Scheduler> scheduler_;
};

}  // namespace korin
