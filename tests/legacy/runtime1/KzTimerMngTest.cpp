#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

class KzTimerMngTest : public ::testing::Test {
protected:
    void TearDown() override { KzTimerMng::clear_all_timer(); }
    engine::TestDriver driver;
};

TEST_F(KzTimerMngTest, CountDownShowsEachSecondAndEndsOnTheTickAfter) {
    struct Row {
        int s, m, h;
        std::vector<std::string> shown;  // in the tick callbacks, up to the end
        int end_tick;                    // the tick on which the end callback ran
    };
    const std::vector<Row> rows = {
        {3, 0, 0, {"00:00:02", "00:00:01", "00:00:00"}, 4},
        {0, 0, 0, {}, 1},
        {0, 0, 1, {"00:59:59"}, 0},  // only the first tick checked
        {0, 1, 0, {"00:00:59"}, 0},
    };
    for (const Row& row : rows) {
        std::vector<std::string> shown;
        int ended_at = 0;  // the tick number of the end callback
        std::shared_ptr<KzCoolDownTimer> cd;
        cd = KzTimerMng::add_cooldown_timer(
            row.s, row.m, row.h, 1, [&] { shown.push_back(cd->format_time()); },
            [&] { ended_at = static_cast<int>(shown.size()) + 1; });
        EXPECT_TRUE(cd->in_CD_time_);
        const int frames = row.end_tick ? row.end_tick + 2 : 1;
        for (int i = 0; i < frames; ++i) driver.step(1.0);
        EXPECT_EQ(shown, row.shown) << row.s << "s " << row.m << "m " << row.h << "h";
        if (row.end_tick) {
            EXPECT_EQ(ended_at, row.end_tick);
            EXPECT_FALSE(cd->in_CD_time_);
            EXPECT_EQ(cd->timer_id_, 0);
        }
        KzTimerMng::clear_all_timer();
    }
}

TEST_F(KzTimerMngTest, CountDownWithOnlyAnEndCallbackStillEnds) {
    int ended = 0;
    auto cd = KzTimerMng::add_cooldown_timer(2, 0, 0, 0.5, {}, [&] { ++ended; });
    driver.advance(1.0, 0.5);
    EXPECT_EQ(ended, 0);
    driver.advance(1.0, 0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(cd->second_, 0);

    // Neither callback: never scheduled, but kept until clear_all_timer.
    auto idle = KzTimerMng::add_cooldown_timer(5);
    EXPECT_EQ(idle->timer_id_, 0);
    EXPECT_FALSE(idle->in_CD_time_);
    EXPECT_EQ(KzTimerMng::cooldown_timer_count(), 2u);
    KzTimerMng::clear_all_timer();
    EXPECT_EQ(KzTimerMng::cooldown_timer_count(), 0u);
}

TEST_F(KzTimerMngTest, EndCallbackMayDeleteItsOwnCountDown) {
    std::shared_ptr<KzCoolDownTimer> cd;
    int ended = 0;
    cd = KzTimerMng::add_cooldown_timer(
        0, 0, 0, 1, [] {},
        [&] {
            ++ended;
            KzTimerMng::del_cooldown_timer(cd);
        });
    driver.advance(3, 1);
    EXPECT_EQ(ended, 1);
}

// A window keeps its timer and the timer's callbacks keep the window (so that it ticks on
// after its scene has gone). Once the timer has stopped for good, by its end, by a deletion
// (from outside or from its own tick) or by the session's end, nothing may keep the window.
TEST_F(KzTimerMngTest, AStoppedTimerLetsGoOfWhatItsCallbacksHold) {
    struct Window {
        std::shared_ptr<KzCoolDownTimer> countdown;
        std::shared_ptr<KzTimer> timer;
    };
    enum class Stop { Ended, Deleted, DeletedByItsTick, SessionEnded };
    const std::pair<Stop, const char*> cases[] = {{Stop::Ended, "ended"},
                                                  {Stop::Deleted, "deleted"},
                                                  {Stop::DeletedByItsTick, "deleted by its own tick"},
                                                  {Stop::SessionEnded, "all timers cleared"}};
    for (const auto& [stop, what] : cases) {
        auto window = std::make_shared<Window>();
        const std::weak_ptr<Window> gone = window;
        int ticks = 0;
        window->countdown = KzTimerMng::add_cooldown_timer(
            2, 0, 0, 1,
            [window, by_its_tick = stop == Stop::DeletedByItsTick, &ticks] {
                ++ticks;
                if (by_its_tick) KzTimerMng::del_cooldown_timer(window->countdown);
            },
            [window] {});
        window->timer = KzTimerMng::add_timer(1, [window](double) {});
        driver.step(1.0);
        ASSERT_EQ(ticks, 1) << what;
        KzTimerMng::del_timer(window->timer);
        const auto countdown = window->countdown;
        window.reset();
        if (stop == Stop::Ended) driver.advance(3, 1);
        if (stop == Stop::Deleted) KzTimerMng::del_cooldown_timer(countdown);
        if (stop == Stop::SessionEnded) KzTimerMng::clear_all_timer();
        EXPECT_TRUE(gone.expired()) << what;
        EXPECT_EQ(countdown->timer_id_, 0) << what;
        EXPECT_EQ(ticks, stop == Stop::Ended ? 2 : 1) << what;
        KzTimerMng::clear_all_timer();
    }
}

TEST_F(KzTimerMngTest, RepeatingTimersAndOneShots) {
    std::vector<double> deltas;
    auto t = KzTimerMng::add_timer(0.5, [&](double dt) { deltas.push_back(dt); });
    EXPECT_NE(t->timer_id_, 0);
    driver.advance(1.5, 0.25);
    EXPECT_EQ(deltas.size(), 3u);
    EXPECT_NEAR(deltas[0], 0.5, 1e-9);

    // A one-shot deletes its own timer in its callback.
    int once = 0;
    std::shared_ptr<KzTimer> shot;
    shot = KzTimerMng::add_timer(1, [&](double) {
        KzTimerMng::del_timer(shot);
        ++once;
    });
    driver.advance(5, 0.5);
    EXPECT_EQ(once, 1);

    // Without a callback: unscheduled, ignored by del_timer and clear_all_timer.
    auto bare = KzTimerMng::add_timer(1, {});
    EXPECT_EQ(bare->timer_id_, 0);
    KzTimerMng::del_timer(bare);
    KzTimerMng::del_timer(nullptr);
    EXPECT_EQ(KzTimerMng::live_timer_count(), 1u);

    engine::LogCapture logs;
    const int id = t->timer_id_;
    KzTimerMng::clear_all_timer();
    EXPECT_TRUE(logs.contains("[KzTimerMng] clear_all_timer id:" + std::to_string(id)));
    EXPECT_EQ(t->timer_id_, 0);
    const size_t before = deltas.size();
    driver.advance(2, 0.5);
    EXPECT_EQ(deltas.size(), before);

    int after = 0;
    KzTimerMng::add_timer(0.5, [&](double) { ++after; });
    driver.advance(1, 0.5);
    EXPECT_EQ(after, 2);
}

}  // namespace
