/*
 * Moves a scheduler by hand and checks when a Timer's calls fire, which of them a tag cancels and
 * what is left afterwards. Each test makes its own scheduler and hands it to the timer, so time
 * passes just when the test calls update(), directly or through run(). Callbacks add to counters
 * or lists that the test reads between frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "src/korin/Timer.hpp"

using korin::AssertionError;
using korin::Timer;

namespace {

// Frames of 0.1 s on a scheduler of the test's own.
struct Frames {
    std::shared_ptr<engine::Scheduler> scheduler = std::make_shared<engine::Scheduler>();
    void run(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) scheduler->update(dt);
    }
};

TEST(Timer, DelayedCallRunsOnceAfterItsDelay) {
    Frames f;
    Timer timer(f.scheduler);
    int calls = 0;
    // Two frames of 0.1 s reach 0.2 s, short of the delay; the third reaches 0.3 s and fires the
    // call.
    timer.callDelay([&] { ++calls; }, 0.25);
    f.run(2);
    EXPECT_EQ(calls, 0);
    f.run(1);
    EXPECT_EQ(calls, 1);
    f.run(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer.size(), 0u);
    EXPECT_EQ(f.scheduler->timerCount(), 0u);
}

TEST(Timer, CallLaterWaitsAFixedHundredthNotAFrame) {
    Frames f;
    Timer timer(f.scheduler);
    int calls = 0;
    timer.callLater([&] { ++calls; });
    // Half of the 0.01 s wait. A call tied to the next frame would already fire here.
    f.scheduler->update(0.005);
    EXPECT_EQ(calls, 0);
    f.scheduler->update(0.005);
    EXPECT_EQ(calls, 1);
}

TEST(Timer, ZeroOrNegativeDelayCallsAtOnceAndSchedulesNothing) {
    Frames f;
    Timer timer(f.scheduler);
    for (double delay : {0.0, -1.0}) {
        int calls = 0;
        // The callback has run before this returns, so there is nothing left to cancel and -1
        // comes back in place of an id.
        EXPECT_EQ(timer.callDelayWithTag([&] { ++calls; }, delay, "t"), -1);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(timer.size(), 0u);
    EXPECT_EQ(f.scheduler->timerCount(), 0u);
}

TEST(Timer, EmptyTagAsserts) {
    Frames f;
    Timer timer(f.scheduler);
    try {
        timer.callDelayWithTag([] {}, 1, "");
        FAIL();
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "function callDelayWithTag: tag value is nil");
    }
}

TEST(Timer, KillCallCancelsOnlyThatTag) {
    Frames f;
    Timer timer(f.scheduler);
    std::vector<std::string> fired;
    timer.callDelayWithTag([&] { fired.push_back("a1"); }, 0.2, "a");
    timer.callDelayWithTag([&] { fired.push_back("a2"); }, 0.3, "a");
    timer.callDelayWithTag([&] { fired.push_back("b"); }, 0.2, "b");
    int ticks = 0;
    // An interval of 0 means a tick in every frame. It shares the tag "a" with two delayed calls,
    // so one killCall has to end both kinds.
    timer.schedule([&](double) { ++ticks; }, 0, "a");
    f.run(1);
    EXPECT_EQ(ticks, 1);
    timer.killCall("a");
    timer.killCall("a");  // again: nothing
    // These are the tags for calls made without one. Killing them must leave "b" waiting, since it
    // has a tag of its own.
    timer.killCall(Timer::TAG_CALLDELAY);
    timer.killCall(Timer::TAG_SCHEDULE);
    f.run(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.size(), 0u);
}

TEST(Timer, KillAllCallsKeepsPlainSchedules) {
    Frames f;
    Timer timer(f.scheduler);
    int plain = 0, tagged = 0, delayed = 0;
    // Made without a tag, this schedule outlives killAllCalls() and ends with unscheduleAll().
    timer.schedule([&](double) { ++plain; });
    timer.schedule([&](double) { ++tagged; }, 0, "hud");
    timer.callDelay([&] { ++delayed; }, 0.2);
    timer.callDelayWithTag([&] { ++delayed; }, 0.2, "x");
    timer.killAllCalls();
    f.run(3);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(tagged, 0);
    EXPECT_EQ(delayed, 0);
    timer.unscheduleAll();
    f.run(1);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(f.scheduler->timerCount(), 0u);
}

TEST(Timer, UnscheduleOfForeignOrInvalidIdsDoesNothing) {
    Frames f;
    Timer mine(f.scheduler), other(f.scheduler);
    int ticks = 0;
    const Timer::Id theirs = other.schedule([&](double) { ++ticks; });
    // Both timers share one scheduler, where this id is valid. A timer must still refuse to stop
    // what another one started.
    mine.unschedule(theirs);
    mine.unschedule(-1);
    mine.unschedule(engine::Scheduler::INVALID_ID);
    f.run(2);
    EXPECT_EQ(ticks, 2);
    other.unschedule(theirs);
    f.run(1);
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, DelayedCallKilledEarlierInTheFrameItFallsDueNeverRuns) {
    Frames f;
    Timer timer(f.scheduler);
    int calls = 0;
    // Made first, so it runs first in the frame where both fall due.
    timer.schedule([&](double) { timer.killCall("late"); }, 0.1);
    // Due in the same frame as the schedule above, whose callback cancels it first. The scheduler
    // has to notice that before it calls.
    timer.callDelayWithTag([&] { ++calls; }, 0.1, "late");
    f.run(3);
    EXPECT_EQ(calls, 0);
}

TEST(Timer, DisposeAndDestructionCancelEverything) {
    Frames f;
    int calls = 0;
    {
        Timer timer(f.scheduler);
        timer.schedule([&](double) { ++calls; });
        timer.callDelay([&] { ++calls; }, 0.1);
    }
    // The scheduler outlives the timer, so calls left behind by the destructor would fire in these
    // frames.
    f.run(2);
    EXPECT_EQ(calls, 0);
    Timer timer(f.scheduler);
    timer.schedule([&](double) { ++calls; });
    timer.dispose();
    f.run(2);
    EXPECT_EQ(calls, 0);
    // A disposed timer refuses new calls, while cancelling on it is still allowed and finds
    // nothing to do.
    EXPECT_THROW(timer.schedule([](double) {}), AssertionError);
    EXPECT_NO_THROW(timer.killAllCalls());
}

}  // namespace
