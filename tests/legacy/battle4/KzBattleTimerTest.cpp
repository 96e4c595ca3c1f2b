/*
 * Checks the battle countdown: its text, its single end at zero, and that it runs on the battle
 * scheduler. Time passes only when battle() updates the scheduler of the fake HUD context, which
 * also counts the over_time calls.
 */
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/Layout/UILabelTTF.hpp"
#include "tests/legacy/battle4/HudFixture.hpp"

namespace {

class KzBattleTimerTest : public HudFixture {
protected:
    std::shared_ptr<KzBattleTimer> make_timer(int remain) {
        auto timer = std::make_shared<KzBattleTimer>();
        auto text = std::make_shared<UILabelTTF>();
        // The timer looks its text up under this name, so the label has to carry it before
        // resume() writes to it.
        text->name_ = "timer";
        timer->add_child(std::static_pointer_cast<UIControl>(text));
        label = text;
        timer->set_context(hud.as_context());
        timer->remain_ = remain;
        return timer;
    }
    // Battle frames of 0.02 s adding up to `seconds`.
    void battle(double seconds) {
        // Adding 0.5 rounds to the nearest frame count; plain truncation could drop a frame when
        // the division comes out just below a whole number.
        for (int i = 0, n = int(seconds / 0.02 + 0.5); i < n; ++i) hud.scheduler->update(0.02);
    }
    std::shared_ptr<UILabelTTF> label;
};

TEST_F(KzBattleTimerTest, TextIsMinutesAndSeconds) {
    // Minutes are not turned into hours, so 3600 reads "60:00", and negative values read as zero.
    const std::vector<std::pair<int, std::string>> rows = {
        {300, "05:00"}, {59, "00:59"}, {0, "00:00"}, {61, "01:01"}, {3600, "60:00"}, {-3, "00:00"}};
    for (const auto& [remain, text] : rows) EXPECT_EQ(KzBattleTimer::format_remain(remain), text) << remain;
}

TEST_F(KzBattleTimerTest, CountsDownInBattleSecondsAndEndsOnceAtZero) {
    auto timer = make_timer(300);
    EXPECT_FALSE(timer->is_visible());
    timer->resume();
    EXPECT_TRUE(timer->is_visible());
    EXPECT_EQ(label->get_string(), "05:00");
    battle(1.0);
    EXPECT_EQ(label->get_string(), "04:59");
    // A second resume restarts the clock, it does not add a second one.
    timer->resume();
    battle(1.0);
    EXPECT_EQ(label->get_string(), "04:58");
    EXPECT_EQ(hud.over_time_calls, 0);

    // Two seconds are gone already, so 298 more bring 300 exactly to zero.
    battle(298.0);
    EXPECT_EQ(label->get_string(), "00:00");
    EXPECT_EQ(timer->remain_, 0);
    EXPECT_EQ(hud.over_time_calls, 1);
    EXPECT_FALSE(timer->id_.has_value());
    battle(5.0);
    EXPECT_EQ(hud.over_time_calls, 1);
    EXPECT_EQ(timer->remain_, 0);
}

TEST_F(KzBattleTimerTest, FollowsTheBattleSchedulerNotRealTime) {
    auto timer = make_timer(10);
    timer->resume();
    // Real frames do not move a battle clock.
    driver.advance(3.0);
    EXPECT_EQ(label->get_string(), "00:10");
    // At half speed one battle second takes two frame-seconds.
    hud.scheduler->setTimeScale(0.5);
    // 1.0 s at half speed is only 0.5 battle seconds, so the text has not changed yet.
    battle(1.0);
    EXPECT_EQ(label->get_string(), "00:10");
    battle(1.0);
    EXPECT_EQ(label->get_string(), "00:09");
    hud.scheduler->setTimeScale(1);

    // Paused between rooms: remain_ is kept and the clock goes on from there.
    timer->pause();
    // The paused clock ignores these 4 s.
    battle(4.0);
    EXPECT_EQ(timer->remain_, 9);
    timer->resume();
    battle(1.0);
    EXPECT_EQ(label->get_string(), "00:08");
}

TEST_F(KzBattleTimerTest, NoTimeLimitNeverShowsNorEnds) {
    // A remaining time of 0 at the start means no limit, not an end that is due at once.
    auto timer = make_timer(0);
    timer->resume();
    battle(10.0);
    EXPECT_FALSE(timer->is_visible());
    EXPECT_FALSE(timer->id_.has_value());
    EXPECT_EQ(hud.over_time_calls, 0);
}

}  // namespace
