#include "src/korin/Timer.hpp"

#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"

namespace korin {

const Timer::Tag Timer::TAG_SCHEDULE = "<schedule>";
const Timer::Tag Timer::TAG_CALLDELAY = "<calldelay>";

Timer::Timer(std::shared_ptr<engine::Scheduler> scheduler)
    : scheduler_(scheduler ? std::move(scheduler) : engine::Director::instance().getScheduler()) {}

Timer::~Timer() {
    if (scheduler_) dispose();
}

Timer::Id Timer::schedule(std::function<void(double)> func, double interval, const Tag& tag) {
    kzAssert(scheduler_ != nullptr, "timer is disposed");
    const Id id = scheduler_->schedule(std::move(func), interval, false);
    idToTag_[id] = tag;
    if (isCallerTag(tag)) tagToIds_[tag].insert(id);
    return id;
}

void Timer::forget(Id id) {
    auto it = idToTag_.find(id);
    if (it == idToTag_.end()) return;
    if (auto t = tagToIds_.find(it->second); t != tagToIds_.end()) {
        t->second.erase(id);
        if (t->second.empty()) tagToIds_.erase(t);
    }
    idToTag_.erase(it);
}

void Timer::unschedule(Id id) {
    if (!idToTag_.count(id)) return;
    forget(id);
    if (scheduler_) scheduler_->unschedule(id);
}

Timer::Id Timer::delayed(std::function<void()> func, double delay, const Tag& tag) {
    // The entry's id is known only once it is scheduled; the callback reads it then.
    auto self = std::make_shared<Id>(engine::Scheduler::INVALID_ID);
    *self = schedule(
        [this, self, func = std::move(func)](double) {
            unschedule(*self);
            func();
        },
        delay, tag);
    return *self;
}

void Timer::callDelay(std::function<void()> func, double delay) {
    delayed(std::move(func), delay, TAG_CALLDELAY);
}

void Timer::callLater(std::function<void()> func) {
    delayed(std::move(func), 0.01, TAG_CALLDELAY);
}

Timer::Id Timer::callDelayWithTag(std::function<void()> func, double delay, const Tag& tag) {
    kzAssert(!tag.empty(), "function callDelayWithTag: tag value is nil");
    if (delay <= 0) {
        func();
        return -1;
    }
    return delayed(std::move(func), delay, tag);
}

void Timer::killCall(const Tag& tag) {
    if (!isCallerTag(tag)) return;
    auto it = tagToIds_.find(tag);
    if (it == tagToIds_.end()) return;
    const std::set<Id> ids = std::move(it->second);
    tagToIds_.erase(it);
    for (Id id : ids) {
        idToTag_.erase(id);
        if (scheduler_) scheduler_->unschedule(id);
    }
}

void Timer::killAllCalls() {
    std::vector<Id> ids;
    for (const auto& [id, tag] : idToTag_) {
        if (tag != TAG_SCHEDULE) ids.push_back(id);
    }
    for (Id id : ids) unschedule(id);
}

void Timer::unscheduleAll() {
    if (scheduler_) {
        for (const auto& entry : idToTag_) scheduler_->unschedule(entry.first);
    }
    idToTag_.clear();
    tagToIds_.clear();
}

void Timer::dispose() {
    unscheduleAll();
    scheduler_.reset();
}

}  // namespace korin
