/*
 * Feeds a Scheduler hand-picked time steps and checks which callbacks ran, in what order and with
 * what elapsed time. It holds two kinds of entry: timers known by id, and updates, one per owner,
 * which run by priority ahead of the timers. Several tests change the scheduler from inside a
 * callback, where a removal counts at once and an addition waits for the next tick. Owners are
 * just addresses of local variables, used as keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Scheduler.hpp"

namespace engine {
namespace {

TEST(Scheduler, IntervalEntryRunsWithElapsedTimeSinceItsPreviousRun) {
    Scheduler s;
    std::vector<double> calls;
    s.schedule([&](double dt) { calls.push_back(dt); }, 0.5);
    // One second in all, so an interval of 0.5 comes due twice. Each call gets the 0.5 gathered
    // since the last one, not the 0.1 of the current tick.
    for (int i = 0; i < 10; ++i) s.update(0.1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0], 0.5, 1e-12);
    EXPECT_NEAR(calls[1], 0.5, 1e-12);
}

TEST(Scheduler, IntervalZeroRunsEveryTickAndPausedEntryWaits) {
    Scheduler s;
    int every = 0, paused = 0;
    s.schedule([&](double) { ++every; }, 0);
    // The last argument starts the entry paused, so it sits out the first two ticks.
    ScheduleId p = s.schedule([&](double) { ++paused; }, 0, true);
    s.update(0.016);
    s.update(0.016);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(paused, 0);
    s.setEntryPaused(p, false);
    s.update(0.016);
    EXPECT_EQ(paused, 1);
}

TEST(Scheduler, IdsAreDistinctPositiveAndUnscheduleOfUnknownIdsDoesNothing) {
    Scheduler s;
    int runs = 0;
    ScheduleId a = s.schedule([&](double) { ++runs; });
    ScheduleId b = s.schedule([&](double) { ++runs; });
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    // None of these ids was handed out, so both entries must still run.
    s.unschedule(Scheduler::INVALID_ID);
    s.unschedule(-1);
    s.unschedule(9999);
    s.update(0.1);
    EXPECT_EQ(runs, 2);
    s.unschedule(a);
    s.unschedule(a);
    EXPECT_FALSE(s.isScheduled(a));
    s.update(0.1);
    EXPECT_EQ(runs, 3);
}

TEST(Scheduler, AnEndedEntrysIdNeverReachesTheEntryThatTakesItsPlace) {
    // Ended entries are kept for the next ones scheduled: the old id must not touch the new.
    Scheduler s;
    int first = 0, second = 0;
    const ScheduleId a = s.scheduleOnce([&](double) { ++first; }, 0.1);
    // Ends the first entry before the second is scheduled, which lets the second take its place.
    s.update(0.2);
    const ScheduleId b = s.schedule([&](double) { ++second; }, 0);
    EXPECT_NE(a, b);
    // Using the stale id must neither remove nor pause the newer entry: b still runs in both ticks
    // below.
    s.unschedule(a);
    s.setEntryPaused(a, true);
    EXPECT_FALSE(s.isScheduled(a));
    EXPECT_TRUE(s.isScheduled(b));
    s.update(0.1);
    s.update(0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST(Scheduler, EntryThatCancelsItselfFirstRunsOnce) {
    // The shape of every delayed call built on the scheduler.
    Scheduler s;
    int runs = 0;
    // Captured by reference and assigned when schedule returns. The callback runs only from
    // update, so it sees the real id.
    ScheduleId id = 0;
    id = s.schedule(
        [&](double) {
            // The entry is removed while its callback is still running and about to use its
            // captures, so the scheduler must keep the callable alive until it returns.
            s.unschedule(id);
            ++runs;
        },
        0.3);
    for (int i = 0; i < 20; ++i) s.update(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST(Scheduler, RemovalDuringTickStopsLaterEntriesAndAdditionsWaitForNextTick) {
    Scheduler s;
    std::vector<int> order;
    ScheduleId second = 0;
    s.schedule([&](double) {
        order.push_back(1);
        // The second entry comes later in this same tick and must not run any more.
        s.unschedule(second);
        // Waits for the next tick. So the first tick logs 1, and the second logs 1 again and then
        // the 3 added before.
        s.schedule([&](double) { order.push_back(3); });
    });
    second = s.schedule([&](double) { order.push_back(2); });
    s.update(0.1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    s.update(0.1);
    // The first entry adds another one every tick.
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
}

TEST(Scheduler, UpdatesRunInPriorityOrderBeforeTimersAndTiesKeepSchedulingOrder) {
    Scheduler s;
    std::vector<std::string> order;
    // Never read: only their addresses matter, as distinct owners.
    int a, b, c, sys;
    s.schedule([&](double) { order.push_back("timer"); });
    s.scheduleUpdate(&a, 5, [&](double) { order.push_back("a5"); });
    s.scheduleUpdate(&b, -1, [&](double) { order.push_back("b-1"); });
    s.scheduleUpdate(&c, 5, [&](double) { order.push_back("c5"); });
    s.scheduleUpdate(&sys, Scheduler::PRIORITY_SYSTEM, [&](double) { order.push_back("system"); });
    s.update(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "b-1", "a5", "c5", "timer"}));
}

TEST(Scheduler, SchedulingAnUpdateAgainReplacesItAndOwnerRemovalTakesAll) {
    Scheduler s;
    int owner;
    int first = 0, second = 0, timer = 0;
    s.scheduleUpdate(&owner, 0, [&](double) { ++first; });
    // An owner has one update at most, so this replaces the first, which never runs.
    s.scheduleUpdate(&owner, 0, [&](double) { ++second; });
    s.schedule([&](double) { ++timer; }, 0, false, &owner);
    s.update(0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(timer, 1);
    // Takes both kinds of entry, the update and the timer scheduled with this owner.
    s.unscheduleAllForTarget(&owner);
    s.update(0.1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(s.updateCount(), 0u);
}

TEST(Scheduler, PausedTargetKeepsItsEntriesButTheyDoNotRun) {
    Scheduler s;
    int owner;
    int runs = 0;
    s.schedule([&](double) { ++runs; }, 0, false, &owner);
    s.scheduleUpdate(&owner, 0, [&](double) { ++runs; });
    s.pauseTarget(&owner);
    s.update(0.1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(s.isTargetPaused(&owner));
    s.resumeTarget(&owner);
    s.update(0.1);
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, ReplacingThePausedOwnersUpdateKeepsItPaused) {
    Scheduler s;
    int owner;
    int runs = 0;
    s.scheduleUpdate(&owner, 0, [&](double) { ++runs; });
    s.pauseTarget(&owner);
    // The pause belongs to the owner, not to the entry: the replacement is held back too until the
    // owner resumes.
    s.scheduleUpdate(&owner, 0, [&](double) { ++runs; });
    s.update(0.1);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&owner);
    s.update(0.1);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, TimeScaleStretchesTime) {
    Scheduler s;
    double got = 0;
    s.schedule([&](double dt) { got = dt; }, 0);
    s.setTimeScale(0.5);
    s.update(0.2);
    EXPECT_DOUBLE_EQ(got, 0.1);
}

TEST(Scheduler, ScheduleOnceRunsAfterDelayThenGoes) {
    Scheduler s;
    int runs = 0;
    ScheduleId id = s.scheduleOnce([&](double) { ++runs; }, 0.25);
    s.update(0.1);
    s.update(0.1);
    EXPECT_EQ(runs, 0);
    // Brings the total to 0.25, just reaching the delay. The long tick further down shows that the
    // entry does not come back.
    s.update(0.05);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(s.isScheduled(id));
    s.update(1);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, UpdateScheduledDuringTickStartsNextTick) {
    Scheduler s;
    int a, b;
    int bRuns = 0;
    s.scheduleUpdate(&a, 0, [&](double) {
        // The check keeps later ticks from replacing b's update. With priority -5 it would go
        // ahead of a, but having been added during the tick it first runs in the next one.
        if (!s.hasUpdate(&b)) s.scheduleUpdate(&b, -5, [&](double) { ++bRuns; });
    });
    s.update(0.1);
    EXPECT_EQ(bRuns, 0);
    s.update(0.1);
    EXPECT_EQ(bRuns, 1);
}

TEST(Scheduler, UnscheduleAllFromInsideACallbackIsSafe) {
    Scheduler s;
    int later = 0;
    // The first timer clears the list while it is being run through, so the one behind it must not
    // run even in this tick.
    s.schedule([&](double) { s.unscheduleAll(); });
    s.schedule([&](double) { ++later; });
    s.update(0.1);
    s.update(0.1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(s.timerCount(), 0u);
}

}  // namespace
}  // namespace engine
