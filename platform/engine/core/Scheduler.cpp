/*
 * Runs timed and per-frame callbacks from one tick, update(), and keeps a record per owner that
 * ties entries to the object they were scheduled for. Removing an entry marks it dead, adjusts the
 * live count and unlinks it from its owner, while its slot stays in the table until compact() runs
 * at the end of a tick. That split lets callbacks schedule and cancel entries while the tables are
 * walked by index. Timers are looked up by binary search, so timers_ has to stay in ascending id
 * order.
 */
#include "platform/engine/core/Scheduler.hpp"

#include <algorithm>

namespace engine {

namespace {
// Steps of the frame clock that add up to an interval count as reaching it.
constexpr double kTimeEpsilon = 1e-9;
// Ended timers kept for reuse, at most.
constexpr size_t kSpareTimers = 256;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

ScheduleId Scheduler::schedule(std::function<void(double dt)> callback, double interval, bool paused,
                               const void* owner, unsigned repeat, double delay) {
    if (!callback) return INVALID_ID;
    std::unique_ptr<Timer> t;
    // A timer set aside by compact() is taken before a new one is allocated. It is overwritten
    // with a default Timer, so no elapsed time, run count or pause flag of its former entry
    // carries over.
    if (spareTimers_.empty()) {
        t = std::make_unique<Timer>();
    } else {
        t = std::move(spareTimers_.back());
        spareTimers_.pop_back();
        *t = Timer();
    }
    // Ids only count up and the timer is appended below, which keeps timers_ sorted for
    // findTimer().
    t->id = nextId_++;
    t->owner = owner;
    t->callback = std::move(callback);
    t->interval = std::max(0.0, interval);
    // The default delay of -1 makes the first wait the interval. A delay of 0 still counts as a
    // delay, so the first run then does not wait for the interval.
    t->useDelay = delay >= 0;
    t->delay = delay;
    t->repeat = repeat;
    t->paused = paused;
    if (owner) {
        OwnerInfo& info = owners_[owner];
        info.timers.push_back(t->id);
        // A timer added to a paused owner starts out held as well, until resumeTarget() clears the
        // mirror.
        t->ownerPaused = info.paused;
    }
    // Read before the move below, which leaves t null.
    const ScheduleId id = t->id;
    timers_.push_back(std::move(t));
    ++liveTimers_;
    return id;
}

// A negative delay is raised to 0, since schedule() would take it as "use the interval". With
// repeat 0 the first run already exceeds the count, so the entry is removed then.
ScheduleId Scheduler::scheduleOnce(std::function<void(double dt)> callback, double delay, const void* owner) {
    return schedule(std::move(callback), std::max(0.0, delay), false, owner, 0, std::max(0.0, delay));
}

// Dead timers keep their id and place until compact(), so the search can land on one; it is
// reported as absent.
Scheduler::Timer* Scheduler::findTimer(ScheduleId id) const {
    auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                               [](const std::unique_ptr<Timer>& t, ScheduleId v) { return t->id < v; });
    return it != timers_.end() && (*it)->id == id && !(*it)->dead ? it->get() : nullptr;
}

void Scheduler::removeTimer(Timer& t) {
    if (t.dead) return;
    t.dead = true;
    --liveTimers_;
    if (t.owner) {
        auto it = owners_.find(t.owner);
        if (it != owners_.end()) {
            auto& ids = it->second.timers;
            ids.erase(std::remove(ids.begin(), ids.end(), t.id), ids.end());
            dropOwnerIfEmpty(t.owner);
        }
    }
    dirty_ = true;
    // During a tick the callback may be the one running: compact() releases it then.
    if (!updating_) t.callback = nullptr;
}

void Scheduler::removeUpdate(Update& u) {
    if (u.dead) return;
    u.dead = true;
    --liveUpdates_;
    // The record may be gone or point to another update, so the link is cleared only when it still
    // refers to this entry.
    auto it = owners_.find(u.owner);
    if (it != owners_.end() && it->second.update == &u) {
        it->second.update = nullptr;
        dropOwnerIfEmpty(u.owner);
    }
    dirty_ = true;
    if (!updating_) u.callback = nullptr;
}

void Scheduler::dropOwnerIfEmpty(const void* owner) {
    auto it = owners_.find(owner);
    if (it != owners_.end() && it->second.timers.empty() && !it->second.update) owners_.erase(it);
}

void Scheduler::unschedule(ScheduleId id) {
    if (Timer* t = findTimer(id)) removeTimer(*t);
}

bool Scheduler::isScheduled(ScheduleId id) const {
    return findTimer(id) != nullptr;
}

void Scheduler::setEntryPaused(ScheduleId id, bool paused) {
    if (Timer* t = findTimer(id)) t->paused = paused;
}

// Replaces the owner's update, if it has one. Dropping the old entry can erase the owner's record
// and its paused flag with it, so the flag is read first and put back afterwards; otherwise
// replacing the only entry of a paused owner would set it running. During a tick the new entry
// goes to pendingUpdates_, because inserting into updates_ would shift the slots that update() is
// walking.
void Scheduler::scheduleUpdate(const void* owner, int priority, std::function<void(double dt)> callback,
                               bool paused) {
    if (!owner || !callback) return;
    OwnerInfo& info = owners_[owner];
    const bool ownerPaused = info.paused;
    if (info.update) removeUpdate(*info.update);
    OwnerInfo& again = owners_[owner];  // removeUpdate may have dropped the record
    again.paused = ownerPaused;
    auto u = std::make_unique<Update>();
    u->owner = owner;
    u->priority = priority;
    u->order = nextOrder_++;
    u->callback = std::move(callback);
    u->paused = paused || again.paused;
    again.update = u.get();
    ++liveUpdates_;
    if (updating_) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    // Sorted insert: after every entry of lower or equal priority.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end() || !it->second.update) return;
    removeUpdate(*it->second.update);
}

bool Scheduler::hasUpdate(const void* owner) const {
    auto it = owners_.find(owner);
    return it != owners_.end() && it->second.update;
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) return;
    // A copy, because removeTimer() erases from the owner's list and drops the whole record once
    // nothing is left in it. The final erase goes by key, so it does no harm when the record has
    // already gone.
    const std::vector<ScheduleId> ids = it->second.timers;
    Update* u = it->second.update;
    if (u) removeUpdate(*u);
    for (ScheduleId id : ids)
        if (Timer* t = findTimer(id)) removeTimer(*t);
    owners_.erase(owner);
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) removeTimer(*t);
    for (auto& u : updates_) removeUpdate(*u);
    for (auto& u : pendingUpdates_) removeUpdate(*u);
    owners_.clear();
}

void Scheduler::pauseTarget(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) return;
    it->second.paused = true;
    if (it->second.update) it->second.update->paused = true;
    for (ScheduleId id : it->second.timers)
        if (Timer* t = findTimer(id)) t->ownerPaused = true;
}

// A timer's own paused flag is left alone, so one stopped through setEntryPaused() stays stopped.
// An update has a single flag, so this also starts one that was scheduled as paused.
void Scheduler::resumeTarget(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) return;
    it->second.paused = false;
    if (it->second.update) it->second.update->paused = false;
    for (ScheduleId id : it->second.timers)
        if (Timer* t = findTimer(id)) t->ownerPaused = false;
}

bool Scheduler::isTargetPaused(const void* owner) const {
    auto it = owners_.find(owner);
    return it != owners_.end() && it->second.paused;
}

void Scheduler::update(double dt) {
    dt *= timeScale_;
    updating_ = true;
    // Index loops: the tables may grow while callbacks run; entries added now wait
    // for the next tick (updates in pendingUpdates_, timers beyond timerCount).
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Update* u = updates_[i].get();
        // The flags are read just before each call, so an update removed or paused by an earlier
        // callback is skipped in this same tick.
        if (!u->dead && !u->paused) u->callback(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused || t->ownerPaused) continue;
        t->elapsed += dt;
        const double due = (t->runs == 0 && t->useDelay) ? t->delay : t->interval;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet a
        // timer of 1 second fires on the tenth.
        if (t->elapsed + kTimeEpsilon < due) continue;
        const double elapsed = t->elapsed;
        // Any excess over the interval is handed to the callback, not carried over. With an
        // interval of 0.1 and steps of 0.06, the callback gets 0.12 and counting restarts from 0.
        t->elapsed = 0;
        ++t->runs;
        // With repeat 2 the third run gives 3 > 2 and ends the timer. It is removed before its
        // callback runs, so inside the callback isScheduled() already answers false for it;
        // updating_ keeps the function alive for the call.
        if (t->repeat != REPEAT_FOREVER && t->runs > t->repeat) removeTimer(*t);
        t->callback(elapsed);
    }
    updating_ = false;
    if (!pendingUpdates_.empty()) {
        for (auto& u : pendingUpdates_) {
            // Ties go by order, so merged entries keep their scheduling sequence. Entries
            // cancelled while pending are merged too, and compact() then drops them.
            auto pos = std::upper_bound(updates_.begin(), updates_.end(), u.get(),
                                        [](const Update* a, const std::unique_ptr<Update>& b) {
                                            return a->priority < b->priority ||
                                                   (a->priority == b->priority && a->order < b->order);
                                        });
            updates_.insert(pos, std::move(u));
        }
        pendingUpdates_.clear();
    }
    if (dirty_) compact();
}

// Closes the gaps without changing the order of live timers. For live 1, dead 2, live 3, the
// second goes to the spares, the third moves into slot 1, and the resize cuts the emptied tail.
void Scheduler::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        auto& t = timers_[i];
        if (!t->dead) {
            if (kept != i) timers_[kept] = std::move(t);
            ++kept;
        } else if (spareTimers_.size() < kSpareTimers) {
            // Releases whatever the callback captured now, not when the spare is next used.
            t->callback = nullptr;
            spareTimers_.push_back(std::move(t));
        } else {
            t.reset();
        }
    }
    timers_.resize(kept);
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->dead; }),
                   updates_.end());
    pendingUpdates_.erase(
        std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(), [](const auto& u) { return u->dead; }),
        pendingUpdates_.end());
    dirty_ = false;
}

}  // namespace engine
