// The stage sweep and offline practice in a logged-in town: the sweep window's counts, its
// countdown and the run requests it paces, the speed-up and stop questions and the report
// lines; the practice window counting the server's practice time up each second to the cap,
// the draw's ten-minute test, and the notice parked for a full practice time.
#include <gtest/gtest.h>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/prop_practice.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/Hook/KzHookController.hpp"
#include "src/legacy/Hook/KzHookView.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Practice/KzPracticeController.hpp"
#include "src/legacy/Practice/KzPracticeView.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;

// Fixture for a level 35, VIP 0 character in town 101. Tests deliver server packets through the
// handler table, step the timers' clock by whole seconds, and then read the windows' fields and
// the captured requests.
class HookPracticeTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        saved_center_ = g_pos_center;
        g_pos_center = {480, 320};
        KzSession::make_members(
            {KzHookController::MEMBER, KzPracticeController::MEMBER, KzDelayMsgController::MEMBER});
        hook = kz_hook_controller();
        practice = kz_practice_controller();
        ASSERT_TRUE(hook && practice);
        install_test_shaders();
        blank_frame("frameui_normalbutton", 120, 48);
        blank_frame("frameui_square_btn", 40, 40);
        blank_frame("frameui_close", 64, 64);
        blank_frame("frameui_tick_bg", 30, 30);
        // VIP 0 makes a sweep run last a minute; the tests that count on the countdown need this
        // start value.
        own->vip_ = 0;
        own->level_ = 35;
        teleport_to(101);
        // The town takes input once its NPC list has come.
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        controller->on_all_npc(npcs);
        settle();
    }
    void TearDown() override {
        g_pos_center = saved_center_;
        WorldTest::TearDown();
    }
    // The default writer leaves the body empty, which is all the sweep's start and finish reports
    // need.
    void deliver(
        uint16_t type, const std::function<void(korin::Packet&)>& write = [](korin::Packet&) {}) {
        g_func_map().at(type)(std::make_shared<korin::Packet>(incoming(type, write)));
    }
    // Seconds of the timers' clock, frame by frame.
    void seconds(int n) {
        // One frame per second, not one long frame, so every single tick is played out.
        for (int i = 0; i < n; ++i) driver.step(1.0);
    }
    // PT_HOOK_DO arrived so far.
    size_t runs_asked() {
        // Flushed first, so that a check for no new request does not pass merely because one is
        // still on its way.
        flush();
        return capture.count(PT_HOOK_DO);
    }
    static std::string text(const std::shared_ptr<KzLabelTTF>& label) {
        return label ? label->get_string().value_or("") : "";
    }
    // Adds the distance from the anchor to the middle: a 40 by 40 button anchored at (0, 0) is
    // tapped 20 to the right and 20 up, one anchored at its middle right at its world point.
    void tap(KzNode& node) {
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        const LegacyPoint anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
        settle(5);
    }

    LegacyPoint saved_center_;
    std::shared_ptr<KzHookController> hook;
    std::shared_ptr<KzPracticeController> practice;
};

TEST_F(HookPracticeTest, ASweepOfThreeRunsAsksForARunEachRunPeriod) {
    struct Case {
        const char* what;
        int vip;
        const char* time;
        // Seconds of the timers' clock for one run.
        int period;
    };
    // Three runs take 3 x 60 = 180 seconds at VIP 0 and 3 x 1 = 3 seconds at VIP 2, which gives
    // the two countdown texts.
    for (const Case& c :
         {Case{"VIP 0: a minute a run", 0, "00:03:00", 60}, Case{"VIP: a second a run", 2, "00:00:03", 1}}) {
        own->vip_ = c.vip;
        // Requests of the earlier case stay in the capture, so the counts below are relative to
        // this one.
        const size_t before = runs_asked();
        hook->open_view(10101);
        auto view = hook->view_;
        ASSERT_TRUE(view) << c.what;
        // The window opens with one run chosen, so two taps make three. At 5 power a run that
        // needs 15.
        tap(*view->add_btn_);
        tap(*view->add_btn_);
        EXPECT_EQ(view->hook_num_, 3) << c.what;
        EXPECT_EQ(text(view->need_time_text_), c.time) << c.what;
        EXPECT_EQ(text(view->need_power_text_), "15") << c.what;
        tap(*view->hook_btn_);
        ASSERT_TRUE(until([&] { return capture.count(PT_HOOK_START) >= 1; }));
        auto start = capture.last(PT_HOOK_START);
        EXPECT_EQ(start->readUint(), 10101u);
        EXPECT_EQ(start->readUint(), 3u);
        EXPECT_FALSE(view->is_hooking_) << "idle until the server starts it";

        deliver(ST_HOOK_START);
        EXPECT_TRUE(view->is_hooking_);
        EXPECT_EQ(view->hook_btn_->get_string(), "加速扫荡");
        EXPECT_FALSE(view->add_btn_->get_enable());
        // The first run is asked for when its period is over, not at the start: at VIP 0 nothing
        // goes out for 59 seconds and the 60th brings the request. With a period of 1 this line
        // steps no frame.
        seconds(c.period - 1);
        EXPECT_EQ(runs_asked(), before) << c.what;
        seconds(1);
        EXPECT_EQ(runs_asked(), before + 1) << c.what;
        seconds(2 * c.period);
        EXPECT_EQ(runs_asked(), before + 3) << c.what;
        EXPECT_EQ(text(view->left_time_text_), "00:00:00");
        // More than one further period passes, long enough for a fourth request to show if the
        // count did not stop it.
        seconds(c.period + 2);
        EXPECT_EQ(runs_asked(), before + 3) << "three in all: " << c.what;
        deliver(ST_HOOK_FINISH);
        EXPECT_TRUE(said("完成挂机"));
        EXPECT_FALSE(view->is_hooking_);
        EXPECT_EQ(view->hook_btn_->get_string(), "开始扫荡");
        // Closed so that the next case opens a window of its own, again with one run chosen.
        view->close();
    }
}

TEST_F(HookPracticeTest, TheSweepCountsChoicesQuestionsAndReportLines) {
    own->set_power(23);
    hook->open_view(10101);
    auto view = hook->view_;
    // Choice 2: all runs the power pays for, whole runs only.
    tap(*view->tick2_bg_);
    EXPECT_EQ(view->chose_type_, 2);
    // 23 power at 5 a run pays for 4 runs; the 3 left over do not count.
    EXPECT_EQ(text(view->max_hook_num_text_), "(4次)");
    tap(*view->hook_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_HOOK_START) == 1; }));
    auto start = capture.last(PT_HOOK_START);
    // The stage id comes first in the packet and is skipped to reach the run count.
    start->readUint();
    EXPECT_EQ(start->readUint(), 4u);
    // The take-away button stops at 0; the add button has no limit.
    tap(*view->tick1_bg_);
    // The count still stands at 1, so the first tap reaches 0 and the second must not go below it.
    tap(*view->sub_btn_);
    tap(*view->sub_btn_);
    EXPECT_EQ(view->hook_num_, 0);
    for (int i = 0; i < 30; ++i) view->add_num();
    EXPECT_EQ(view->hook_num_, 30);

    // Report lines: only the parts above 0.
    EXPECT_EQ(KzHookView::reward_text(0, 0, 50), " \n经验:50");
    // The line break belongs to the experience part: it is there with experience alone, and with
    // all three at 0 the text is empty.
    EXPECT_EQ(KzHookView::reward_text(0, 0, 0), "");
    EXPECT_EQ(KzHookView::reward_text(100, 20, 50), "金币:100 修为:20 \n经验:50");

    // Speed-up asks for the countdown's minutes field.
    view->hook_num_ = 5;
    deliver(ST_HOOK_START);
    for (auto [h, m, s, gold] :
         {std::tuple{0, 12, 40, 12}, std::tuple{1, 5, 0, 5}, std::tuple{0, 0, 45, 0}}) {
        // The countdown's fields are set by hand and the button's handler is called directly,
        // because a tap would also run frames.
        view->timer_->hour_ = h, view->timer_->minute_ = m, view->timer_->second_ = s;
        view->on_hook_button();
        ASSERT_TRUE(view->alert_);
        EXPECT_EQ(text(view->alert_->msg_label_), "是否花费" + std::to_string(gold) + "元宝加速挂机?")
            << h << ":" << m << ":" << s;
        // The question is removed without an answer, so the sweep is still running when the close
        // button is tapped further down.
        view->alert_->remove_from_parent();
    }
    deliver(ST_HOOK_BATTLE_INFO, [](korin::Packet& p) {
        // One report of five numbers adds one line to the window.
        for (uint32_t v : {10101u, 1u, 100u, 0u, 50u}) p.writeUint(v);
    });
    ASSERT_EQ(view->info_num_, 1);

    // Closing a running sweep asks; OK stops it once and closes the window.
    tap(*view->close_button_);
    ASSERT_TRUE(view->alert_);
    EXPECT_EQ(text(view->alert_->msg_label_), "结束挂机未完成，确定要退出？");
    tap(*view->alert_->ok_button_);
    ASSERT_TRUE(until([&] { return capture.count(PT_HOOK_STOP) == 1; }));
    // The test's own pointer keeps the window alive after closing, so its parent and timer can
    // still be read.
    EXPECT_FALSE(view->get_parent());
    EXPECT_FALSE(view->timer_);
}

TEST_F(HookPracticeTest, ASweepStillRunningAtLoginReopensWithTheRunsLeft) {
    deliver(ST_HOOK_QUERY, [](korin::Packet& p) {
        // The second number is the total and the third the runs done: 10 - 4 leaves 6, and at a
        // minute each the countdown shows six minutes.
        for (uint32_t v : {10102u, 10u, 4u, 1234u}) p.writeUint(v);
    });
    auto view = hook->view_;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->stage_id_, 10102);
    EXPECT_EQ(view->hook_num_, 6);
    EXPECT_TRUE(view->is_hooking_);
    EXPECT_EQ(text(view->left_time_text_), "00:06:00");
    EXPECT_EQ(capture.count(PT_HOOK_OPEN), 0u) << "no open request for a resumed sweep";
    // Closed while idle, it goes without a question.
    deliver(ST_HOOK_FINISH);
    tap(*view->close_button_);
    EXPECT_FALSE(view->get_parent());
}

TEST_F(HookPracticeTest, ASweepReportWithMoreRunsThanTheWindowCountsIsDropped) {
    // More done than the total leaves none; a count whose power or countdown overflows an
    // int is no sweep: the report is dropped and no window opens.
    deliver(ST_HOOK_QUERY, [](korin::Packet& p) {
        // 4294967295 runs left, at 5 power and 60 seconds each, is far beyond the largest int,
        // 2147483647.
        for (uint32_t v : {10102u, 0xFFFFFFFFu, 0u, 0u}) p.writeUint(v);
    });
    EXPECT_FALSE(hook->view_);
    deliver(ST_HOOK_QUERY, [](korin::Packet& p) {
        // 4 runs in total with 10 done would be -6, or a huge number in unsigned arithmetic; the
        // count is held at 0 and the window still opens.
        for (uint32_t v : {10102u, 4u, 10u, 0u}) p.writeUint(v);
    });
    ASSERT_TRUE(hook->view_);
    EXPECT_EQ(hook->view_->hook_num_, 0);
}

TEST_F(HookPracticeTest, PracticeTimeTicksEachSecondUpToTheCap) {
    struct Case {
        const char* what;
        int level;
        uint32_t reply;
        const char* time;
        int minutes;
        double percent;
    };
    const int rate35 = static_cast<int>(propPractice().get(35)->PracticeMinExp);
    // Pins the table's rate, so that the experience checks at level 35 compare with a known number
    // above 0.
    ASSERT_EQ(rate35, 520);
    // The reply is in seconds and one tick follows it: 3599 becomes 3600, which is 60 minutes and
    // 20 percent of the 18000 cap. 7200 becomes 7201, still 120 whole minutes. 18000 does not
    // grow.
    for (const Case& c :
         {Case{"an hour after a second", 35, 3599, "1:0:0", 60, 20},
          Case{"at the cap", 35, 18000, "5:0:0", 300, 100},
          Case{"a level without practice experience", 15, 7200, "2:0:1", 120, 40.0 + 100.0 / 18000}}) {
        own->level_ = c.level;
        practice->open_practice();
        ASSERT_TRUE(until([&] { return capture.count(PT_PRACTICE_TIME) >= 1; }));
        auto view = practice->practice_view_;
        ASSERT_TRUE(view);
        deliver(ST_PRACTICE_TIME, [&](korin::Packet& p) { p.writeUint(c.reply); });
        EXPECT_EQ(text(view->max_sum_time_label_), "5:00:00");
        seconds(1);
        EXPECT_EQ(text(view->sum_time_label_), c.time) << c.what;
        const int rate = static_cast<int>(propPractice().get(c.level)->PracticeMinExp);
        // Only whole minutes earn experience: 60 x 520 = 31200 after an hour and 300 x 520 =
        // 156000 at the cap.
        EXPECT_EQ(text(view->sum_exp_label_), std::to_string(c.minutes * rate)) << c.what;
        EXPECT_EQ(text(view->sum_exp_label2_), std::to_string(c.minutes * rate)) << c.what;
        EXPECT_NEAR(view->proce_ball_->getPercentage(), c.percent, 0.01) << c.what;
        if (c.reply == 18000) {
            // The time stands at the cap and blinks.
            const bool first = view->sum_time_label_->get_is_visible().value_or(true);
            seconds(1);
            EXPECT_NE(view->sum_time_label_->get_is_visible().value_or(true), first);
            EXPECT_EQ(text(view->sum_time_label_), "5:0:0");
        }
        view->close();
        EXPECT_FALSE(practice->practice_view_);
    }
}

TEST_F(HookPracticeTest, TheDrawNeedsTenMinutesAndALevelUpClosesTheWindow) {
    practice->open_practice();
    auto view = practice->practice_view_;
    // 598 and one tick make 599 seconds, the last value that is refused; the next tick reaches
    // 600, which is accepted.
    deliver(ST_PRACTICE_TIME, [](korin::Packet& p) { p.writeUint(598); });
    seconds(1);
    tap(*view->getexp_button_);
    EXPECT_TRUE(said("你当前修炼时间不足十分钟，暂时无法领取经验"));
    flush();
    EXPECT_EQ(capture.count(PT_DRAW_PRACTICE_EXP), 0u) << "599 seconds";
    seconds(1);
    tap(*view->getexp_button_);
    ASSERT_TRUE(until([&] { return capture.count(PT_DRAW_PRACTICE_EXP) == 1; })) << "600 seconds";
    // Setting the level through set_val is what closes the window here; no packet is delivered.
    own->set_val(KzAttrCode::LV, 36);
    EXPECT_FALSE(practice->practice_view_);
    EXPECT_FALSE(view->get_parent());
    // The ticker is not checked until frames have run, since it ends on a tick of its own after
    // the window has gone.
    seconds(2);
    EXPECT_FALSE(practice->timer_) << "the ticker stops itself";
}

TEST_F(HookPracticeTest, FullPracticeRepliesWhileClosedParkANoticeEach) {
    auto* notices = kz_delay_msg_controller();
    ASSERT_TRUE(notices);
    // With no window open the reply itself is compared with the cap, and 17999 is one second
    // short.
    deliver(ST_PRACTICE_TIME, [](korin::Packet& p) { p.writeUint(17999); });
    EXPECT_EQ(notices->stack("xiulian")->get_count(), 0) << "below the cap";
    // Equal replies are not merged: three of them leave three notices.
    for (int i = 0; i < 3; ++i) deliver(ST_PRACTICE_TIME, [](korin::Packet& p) { p.writeUint(18000); });
    EXPECT_EQ(notices->stack("xiulian")->get_count(), 3);
}

}  // namespace
