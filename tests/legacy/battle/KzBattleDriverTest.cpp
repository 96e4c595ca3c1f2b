#include <gtest/gtest.h>

#include "BattleFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"

namespace {

class BattleDriverTest : public ::testing::Test {
protected:
    std::shared_ptr<KzBattleServerDriver> use_server(double ready_tick = 0) {
        auto server = std::make_shared<KzBattleServerDriver>();
        ctx.timeline.set_driver(server);
        server->correct(ready_tick);
        return server;
    }
    // Frames of the engine's global frame scheduler, which calls the drivers.
    void frames(int count, double dt_seconds) { ctx.driver.steps(count, dt_seconds); }

    FakeContext ctx;
};

TEST_F(BattleDriverTest, LocalDriverRunsAPushedCommandAtTheNextUpdateBeforeTheSchedulerAdvances) {
    ctx.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
    auto role = ctx.add_role(7);
    frames(1, 0.016);
    EXPECT_EQ(KzBattleUtil::millisecond(), 16);
    ctx.commands.push(0, 0, "7&4112");  // between frames n and n + 1
    EXPECT_TRUE(role->ran.empty());
    frames(1, 0.016);
    ASSERT_EQ(role->ran, (std::vector<std::string>{"normal_attack"}));
    EXPECT_EQ(role->clock_at_run[0], 16);  // ran before this frame's battle-scheduler advance
    EXPECT_EQ(KzBattleUtil::millisecond(), 32);
}

TEST_F(BattleDriverTest, EqualDelaysKeepArrivalOrderAndSmallerDelaysGoFirst) {
    ctx.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
    auto role = ctx.add_role(1);
    ctx.timeline.insert({40, {"jump", 1, {"a"}}});
    ctx.timeline.insert({40, {"jump", 1, {"b"}}});
    ctx.timeline.insert({20, {"jump", 1, {"c"}}});
    ctx.timeline.insert({40, {"jump", 1, {"d"}}});
    ctx.timeline.insert({0, {"jump", 1, {"e"}}});
    for (int i = 0; i < 4; ++i) ctx.timeline.update(20);
    EXPECT_EQ(role->ran, (std::vector<std::string>{"jump e", "jump c", "jump a", "jump b", "jump d"}));
    // An entry of delay d >= 1 is counted down first and runs at the update where its
    // remaining delay is below 1: delay 20 ran at the 2nd update, 40 at the 3rd.
    EXPECT_EQ(role->clock_at_run, (std::vector<int64_t>{0, 20, 40, 40, 40}));
}

TEST_F(BattleDriverTest, ServerDriverNeverRunsBeyondGrantedTicks) {
    auto server = use_server(0);
    server->tick(1);
    frames(30, 1.0 / 60);  // half a second of real time
    EXPECT_EQ(server->curren_ticks_, 5);
    EXPECT_EQ(server->logic_elapse_, 100);
    EXPECT_EQ(KzBattleUtil::millisecond(), 100);
    frames(30, 1.0 / 60);  // no further tick: the battle stands still
    EXPECT_EQ(KzBattleUtil::millisecond(), 100);
    server->tick(2);
    frames(30, 1.0 / 60);
    EXPECT_EQ(KzBattleUtil::millisecond(), 200);
    EXPECT_EQ(server->get_current_server_timestamp(), 2);
}

TEST_F(BattleDriverTest, ServerDriverStopsAtTheEstimatedServerTime) {
    auto server = use_server(0);
    server->total_ticks_ = 10;
    server->server_elapse_ = 50;
    server->step(200);
    // The second step reaches the estimate (40 + 20 > 50): the loop ends with ticks and
    // time to spare, and the spare time is dropped.
    EXPECT_EQ(server->logic_elapse_, 40);
    EXPECT_EQ(server->ealpse_, 0);
}

// A command of tick 2 runs in the logic step that takes logic time from 200 to 220 ms,
// however far the client had got when the drive message came.
TEST_F(BattleDriverTest, ServerCommandRunsInTheStepOfItsTick) {
    for (int progress : {80, 100}) {
        FakeContext fresh;
        auto server = std::make_shared<KzBattleServerDriver>();
        fresh.timeline.set_driver(server);
        server->correct(0);
        auto role = fresh.add_role(3);
        server->tick(1);
        for (int i = 0; i < 20 && server->logic_elapse_ < progress; ++i) fresh.driver.step(0.02);
        ASSERT_EQ(server->logic_elapse_, progress);
        fresh.commands.push(2, 0, "3&4102");
        double run_at = -1;
        role->on_command = [&](const std::string&, const std::vector<std::string>&) {
            run_at = server->logic_elapse_;
        };
        server->tick(2);
        server->tick(3);
        for (int i = 0; i < 40; ++i) fresh.driver.step(0.02);
        EXPECT_EQ(run_at, 220) << "progress " << progress;
        EXPECT_EQ(role->clock_at_run, (std::vector<int64_t>{200})) << "progress " << progress;
    }
}

TEST_F(BattleDriverTest, CatchUpScaleRisesWhileBehindAndDropsAtOnce) {
    auto server = use_server(0);
    server->tick(10);  // 50 steps granted, none run
    std::vector<double> scales;
    for (int i = 0; i < 12; ++i) {
        server->update(0);  // no time passes: the client stays behind
        scales.push_back(server->scale_);
    }
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(scales[i], 1 + 0.1 * static_cast<double>(i + 1), 1e-9) << i;
    EXPECT_EQ(scales[10], 2);
    EXPECT_EQ(scales[11], 2);
    server->curren_ticks_ = server->total_ticks_ - 9;  // less than two ticks behind
    server->update(0);
    EXPECT_EQ(server->scale_, 1);
}

TEST_F(BattleDriverTest, StepKeepsOnlyThePartBelowOneStepWhenTicksRunOut) {
    auto server = use_server(0);
    server->total_ticks_ = 2;
    server->server_elapse_ = 100000;
    server->step(70);
    EXPECT_EQ(server->curren_ticks_, 2);
    EXPECT_EQ(server->logic_elapse_, 40);
    EXPECT_EQ(server->ealpse_, 10);
}

TEST_F(BattleDriverTest, ServerPushDelaysByTickAndCurrentTimestampGivesZero) {
    auto server = use_server(4);  // ready at tick 4: base 400 ms
    ctx.add_role(1);
    server->push(6, {"jump", 1, {}});
    server->push(server->get_current_server_timestamp(), {"move_end", 1, {}});
    ASSERT_EQ(ctx.timeline.get_commands().size(), 2u);
    EXPECT_EQ(ctx.timeline.get_commands()[0].delay, 0);
    EXPECT_EQ(ctx.timeline.get_commands()[1].delay, 200);
}

TEST_F(BattleDriverTest, BaseDriverDropsCommandsAndReplacedDriverStopsDriving) {
    auto base = std::make_shared<KzBattleDriver>();
    ctx.timeline.set_driver(base);
    base->push(0, {"jump", 1, {}});
    EXPECT_TRUE(ctx.timeline.get_commands().empty());

    auto local = std::make_shared<KzBattleLocalDriver>();
    ctx.timeline.set_driver(local);
    EXPECT_TRUE(base->is_destroyed());
    EXPECT_EQ(local->get_timeline(), &ctx.timeline);
    frames(1, 0.02);
    EXPECT_EQ(KzBattleUtil::millisecond(), 20);  // only the local driver advanced the battle
}

TEST_F(BattleDriverTest, MissingOperationTracesAndOtherEntriesStillRun) {
    ctx.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
    auto role = ctx.add_role(2);
    role->known.erase("jump");
    engine::LogCapture log;
    ctx.timeline.insert({0, {"jump", 2, {}}});
    ctx.timeline.insert({0, {"move_end", 2, {}}});
    ctx.timeline.update(20);
    EXPECT_TRUE(log.contains("[KzBattleTimeline] The function 'jump' does not exist."));
    EXPECT_EQ(role->ran, (std::vector<std::string>{"move_end"}));
    EXPECT_EQ(KzBattleUtil::millisecond(), 20);
}

TEST_F(BattleDriverTest, CommandsForADeadRoleStillRunAndAreCounted) {
    ctx.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
    auto role = ctx.add_role(2);
    ctx.commands.push(0, 0, "2&12288&50");
    role->dead = true;  // died after the damage was scheduled
    ctx.timeline.update(20);
    EXPECT_EQ(role->ran, (std::vector<std::string>{"update_hp 50"}));
    EXPECT_EQ(ctx.timeline.get_count(), 1);
    ctx.timeline.reset();
    EXPECT_EQ(ctx.timeline.get_count(), 0);
}

TEST_F(BattleDriverTest, DestroyedTimelineStopsItsDriver) {
    auto local = std::make_shared<KzBattleLocalDriver>();
    ctx.timeline.set_driver(local);
    ctx.timeline.destroy();
    ctx.timeline.destroy();
    EXPECT_TRUE(local->is_destroyed());
    frames(2, 0.02);
    EXPECT_EQ(KzBattleUtil::millisecond(), 0);
}

}  // namespace
