// The daily-rewards hub in a logged-in town: the exchange's price and allowance, the entries'
// remaining uses, the sign-in's cycle day, claim rule and gift counts, the banquet's harvest and
// buttons, the invitation's refusals, the hub's pages with their cool-downs and the exchange
// counter, and the daily stages' result boxes whose OK leaves the stage.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/base/Log.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"
#include "src/legacy/DayReward/KzDRBanquetView.hpp"
#include "src/legacy/DayReward/KzDRDayReportView.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/DayReward/KzDayRewardPrice.hpp"
#include "src/legacy/DayReward/KzDayRewardView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "tests/legacy/StageExitCount.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;
namespace BD = KzDRBanquetDefine;

// Three plain suites call static rule functions on hand-picked numbers, and for the banquet on
// models parsed from a packet built in memory. The DayRewardTown suite logs a character into a
// town and feeds server packets straight to the registered handlers. It then reads the outcome
// from the controller's own fields, from the views it opened and from the packets captured on the
// way out. The rewards controller and the counter manager are shared through the session, so a
// counter set in a case also moves the open hub. Text is found by walking the node tree, so a page
// has to be open before its label is looked up.
TEST(DayRewardPrice, ExchangesArePricedByTheirPlaceInTheDay) {
    // `current` is the number of exchanges already done and `n` how many more are bought, each at
    // its own price. From 8 done, three more cost 18 for the ninth and 20 each for the tenth and
    // eleventh, 58 together. The pairs 8/9 and 48/49 sit on either side of a price step. A place
    // far past the steps costs 0.
    const struct {
        int64_t current, n, gold;
    } cases[] = {{0, 1, 2}, {8, 1, 18}, {9, 1, 20}, {48, 1, 20}, {49, 1, 30}, {99, 1, 50}, {8, 3, 58},
                 {9999, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(get_buy_gold_cost(c.current, c.n), c.gold) << c.current << "+" << c.n;
    EXPECT_EQ(KzDayRewardPrice::buy_num(0), 3);
    EXPECT_EQ(KzDayRewardPrice::buy_num(15), 900) << "not the VIP table's 999";
}

TEST(DayRewardSignIn, TheCycleDayClaimRuleAndGiftCounts) {
    // The cycle has five days counted from 1, so day = (login - 1) % 5 + 1: login 6 gives 1 and
    // login 10 gives 5. A bare remainder would turn days 5 and 10 into 0.
    for (const auto& [login, day] : std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {5, 5}, {6, 1}, {10, 5}, {11, 1}})
        EXPECT_EQ(KzDayRewardController::report_day_of(login), day) << login;
    using Claim = KzDRDayReportView::Claim;
    // Claimed bits 5: days 1 and 3 claimed; today is day 4.
    const Claim expected[] = {Claim::CLAIMED, Claim::HIDDEN, Claim::CLAIMED, Claim::OFFERED, Claim::HIDDEN};
    // Day d is bit d - 1 of the claimed bits, and 5 is binary 101. Day 2 was missed and day 5 is
    // still to come, and both are hidden: a missed day can't be claimed later.
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(KzDRDayReportView::claim_state(day, false, 5, 4), expected[day - 1]) << day;
    // The claimed bits are 0 here, so it is the signed flag alone that withholds day 4. Which of
    // the other states a day takes is left open.
    for (int day = 1; day <= 5; ++day)
        EXPECT_NE(KzDRDayReportView::claim_state(day, true, 0, 4), Claim::OFFERED) << "signed today";

    const KzPropReportRow* day1 = propReport().get(1);
    ASSERT_TRUE(day1);
    // The count is the base plus the per-level amount for each level above the first. At level 10
    // this gives 100 + 9 * 100 = 1000, and at level 30 the VIP gift gives 100000 + 29 * 1300 =
    // 137700.
    EXPECT_EQ(KzDRDayReportView::gift_count(day1->Report_2, 1), 100) << "{II_MONEY_XIUWEI, 100, 100}";
    EXPECT_EQ(KzDRDayReportView::gift_count(day1->Report_2, 10), 1000);
    EXPECT_EQ(KzDRDayReportView::gift_count(day1->vip_report(1, 1), 30), 100000 + 29 * 1300);
    EXPECT_EQ(KzDRDayReportView::gift_count(day1->Report_1, 30), 500) << "a gift without a per-level count";
}

// A banquet model from a state block as the server writes it.
std::shared_ptr<KzDRBanquetModel> banquet(uint32_t state, uint32_t own_level, uint32_t left, uint32_t level = 1,
                                          uint32_t guests = 0) {
    // The block starts at the state. The ST_BANQUET_INFO packets sent to the handler further down
    // carry a flag before it, which the model's constructor does not read.
    korin::Packet p = incoming(ST_BANQUET_INFO, [&](korin::Packet& w) {
        w.writeUint(state);
        w.writeUint(own_level);
        w.writeUint(left);
        // A ready banquet has no host, level or guests yet, so its block ends after three numbers.
        // The order of the writes has to match the order in which the constructor reads.
        if (state == BD::BANQUET_STATE_READY) return;
        w.writeUint(5);
        w.writeString("东家");
        w.writeUint(level);
        w.writeUint(60);
        w.writeUint(guests);
        for (uint32_t i = 0; i < guests; ++i) {
            w.writeString("客" + std::to_string(i));
            w.writeUint(100 + i);
            w.writeUint(1);
            w.writeUint(1);
        }
    });
    korin::PacketReader in(p);
    auto m = std::make_shared<KzDRBanquetModel>(in);
    // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns something.
    EXPECT_FALSE(in.isBad());
    return m;
}

TEST(DayRewardBanquet, HarvestsAndButtonsFollowTheStateLevelsAndGold) {
    EXPECT_EQ(KzDRBanquetView::harvest_text(KzDRBanquetView::harvest(*banquet(BD::BANQUET_STATE_READY, 1, 1), 1)),
              "15W");
    // This case and the next differ only in the guests, 4 against 1, so the drop from 75W to 55W
    // comes from the guest count. Both host at level 5 while the own level is 1.
    EXPECT_EQ(KzDRBanquetView::harvest_text(
                  KzDRBanquetView::harvest(*banquet(BD::BANQUET_STATE_OPEN, 1, 1, 5, 4), 1)),
              "75W");
    EXPECT_EQ(KzDRBanquetView::harvest_text(
                  KzDRBanquetView::harvest(*banquet(BD::BANQUET_STATE_OPEN, 1, 1, 5, 1), 1)),
              "55W");
    EXPECT_EQ(KzDRBanquetView::harvest_text(
                  KzDRBanquetView::harvest(*banquet(BD::BANQUET_STATE_ASSIST, 1, 1, 3), 1)),
              "2W");

    // The gate comes from the game's own table, so the cases just below and at it keep their
    // meaning when that value changes.
    const int64_t open_level = kz_open_value("SYS_PEENTO_FEAST");
    const auto ready = banquet(BD::BANQUET_STATE_READY, 1, 1);
    const struct {
        const char* what;
        std::shared_ptr<KzDRBanquetModel> model;
        int64_t vip, level, gold;
        // In these cases the first flag falls only while hosting. The second also falls for too
        // little gold, a level below the gate without VIP, no banquet left, or being a guest.
        std::pair<bool, bool> start;
        // Refreshing takes neither VIP nor level as input, so it stays possible below the gate
        // where starting is not. At the top level it is the other way round: there is nothing to
        // refresh to, but the banquet can start.
        bool refresh;
    } cases[] = {
        {"6 + 4 gold is enough", ready, 0, open_level, 10, {true, true}, true},
        {"9 gold is not", ready, 0, open_level, 9, {true, false}, false},
        {"a level below the gate", ready, 0, open_level - 1, 50, {true, false}, true},
        {"VIP 1 below the gate", ready, 1, 10, 50, {true, true}, true},
        {"none left", banquet(BD::BANQUET_STATE_READY, 1, 0), 0, open_level, 50, {true, false}, false},
        {"at the top level", banquet(BD::BANQUET_STATE_READY, BD::BANQUET_MAX_LEVEL, 1), 0, open_level, 50,
         {true, true}, false},
        {"a guest", banquet(BD::BANQUET_STATE_ASSIST, 1, 1), 0, open_level, 50, {true, false}, false},
        {"hosting", banquet(BD::BANQUET_STATE_OPEN, 1, 1), 0, open_level, 50, {false, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KzDRBanquetView::open_button_state(*c.model, c.vip, c.level, c.gold), c.start) << c.what;
        EXPECT_EQ(KzDRBanquetView::refresh_button_enabled(*c.model, c.gold), c.refresh) << c.what;
    }
}

class DayRewardTown : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Saved before anything in SetUp can fail, because gtest runs TearDown even after a fatal
        // failure here and would otherwise put back an unset centre.
        saved_center_ = g_pos_center;
        g_pos_center = {568, 320};
        // The members have to exist in the session before the lines below fetch them.
        KzSession::make_members(
            {"KzCountMng", "KzAlertController", KzOpenController::MEMBER, KzDayRewardController::MEMBER});
        rewards = kz_dayreward_controller();
        counts = KzSession::get<KzCountMng>("KzCountMng");
        ASSERT_TRUE(rewards && counts);
        install_test_shaders();
        for (const char* f : {"frameui_normalbutton", "frameui_close", "dayreward_changebtn", "frameui_chengsebutton"})
            blank_frame(f, 120, 48);
        // VIP 0 at level 40 is the baseline the cases count on; one that changes it puts it back
        // before opening the hub.
        own->vip_ = 0;
        own->level_ = 40;
        teleport_to(101);
        // An NPC list with a count of zero completes the arrival in the town without placing
        // anyone.
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        controller->on_all_npc(npcs);
        settle();
    }
    void TearDown() override {
        g_pos_center = saved_center_;
        WorldTest::TearDown();
    }
    // Calls the handler directly, with no socket involved. The lookup uses at(), so a type without
    // a handler fails the test and is not silently skipped.
    void deliver(uint16_t type, const std::function<void(korin::Packet&)>& write) {
        g_func_map().at(type)(std::make_shared<korin::Packet>(incoming(type, write)));
    }
    std::shared_ptr<KzDayRewardView> hub() {
        rewards->open_dayreward_view();
        return rewards->dayreward_view_;
    }
    // A missing button and a button without text both read as "", so comparisons need no null
    // check.
    static std::string caption(const std::shared_ptr<KzButton>& b) { return b ? b->get_string().value_or("") : ""; }
    // The page's label showing a text that starts with the prefix.
    std::string page_text(const std::string& prefix) {
        // Stays empty when the hub is closed or no label matches; with several matches the last
        // one visited wins.
        std::string found;
        std::function<void(KzNode&)> walk = [&](KzNode& n) {
            if (auto* l = dynamic_cast<KzLabelTTF*>(&n)) {
                const std::string s = l->get_string().value_or("");
                // rfind from position 0 can match only at the start, which makes it a prefix test.
                if (s.rfind(prefix, 0) == 0) found = s;
            }
            for (const auto& [_, child] : n.children()) walk(*child);
        };
        if (auto v = rewards->dayreward_view_) walk(*v);
        return found;
    }

    LegacyPoint saved_center_;
    std::shared_ptr<KzDayRewardController> rewards;
    std::shared_ptr<KzCountMng> counts;
};

// Remaining uses are not clamped; none left disables the enter button.
TEST_F(DayRewardTown, RemainingUsesComeFromTheTablesLessTheDaysCounters) {
    // With the counters still at zero these are the full daily allowances. The tree's 6 less a
    // counter of 8 gives the -2 below.
    EXPECT_EQ(tree_left_time_callback(), 6);
    EXPECT_EQ(xinmo_left_time_callback(), 3);
    counts->set_count(COUNT_CTRL_MONEY_TREE, 8);
    EXPECT_EQ(tree_left_time_callback(), -2);
    counts->set_count(CNT_GOLD_TO_SILVER, 1);
    // VIP 0 may exchange 3 times, as buy_num(0) says, and one is used. VIP 1 has 4 left after the
    // same one, so its allowance is 5.
    EXPECT_EQ(stonemoney_left_time_callback(), 2);
    own->vip_ = 1;
    EXPECT_EQ(stonemoney_left_time_callback(), 4);
    own->vip_ = 0;
    // One level below the gate closes the banquet for VIP 0, while VIP 1 passes at level 10, the
    // same exception as for the banquet's start button.
    own->level_ = kz_open_value("SYS_PEENTO_FEAST") - 1;
    EXPECT_EQ(peach_left_time_callback(), 0) << "VIP 0 below the banquet's level";
    own->vip_ = 1;
    own->level_ = 10;
    EXPECT_EQ(peach_left_time_callback(), BD::banquet_times(1));
    own->vip_ = 0;
    own->level_ = 40;

    auto view = hub();
    ASSERT_TRUE(view && view->enter_button_);
    // The hub opens on the money tree's page, so the label shows the tree's -2 and not another
    // entry's count.
    EXPECT_EQ(page_text("今日剩余次数:"), "今日剩余次数:-2");
    EXPECT_FALSE(view->enter_button_->get_enable());
}

// The money tree's cool-down counts down on the disabled enter button, hours dropped; at its
// end the button reads its name again.
TEST_F(DayRewardTown, ACoolDownShowsMinutesAndSecondsOnTheEnterButton) {
    EXPECT_EQ(KzDayRewardView::cooldown_text(65), "01:05");
    // 3725 seconds are 1 h 2 min 5 s, and only the last two parts are shown.
    EXPECT_EQ(KzDayRewardView::cooldown_text(3600 + 120 + 5), "02:05");
    deliver(ST_MONEY_TREE_INFO, [](korin::Packet& p) { p.writeInt(2); });
    auto view = hub();
    ASSERT_TRUE(view && view->enter_button_);
    // Two readings are accepted because a real second may tick over between the packet and the
    // check.
    EXPECT_TRUE(caption(view->enter_button_) == "00:02" || caption(view->enter_button_) == "00:01");
    EXPECT_FALSE(view->enter_button_->get_enable());
    // The sleep lets real time pass and the step runs the frames that redraw the caption. Four
    // rounds of 0.8 s cover the 2 s cool-down, and the bound makes a stuck caption fail below
    // instead of hanging.
    for (int i = 0; i < 4 && caption(view->enter_button_) != "进入"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        driver.step(1.0);
    }
    EXPECT_EQ(caption(view->enter_button_), "进入");
    EXPECT_TRUE(view->enter_button_->get_enable());
}

// The exchange page prices the next exchange; a change of the counter on another page turns
// the hub to the exchange page with the new price.
TEST_F(DayRewardTown, TheExchangeCounterTurnsTheHubToTheExchangePage) {
    auto view = hub();
    ASSERT_TRUE(view);
    const int exchange = *kz_dayreward_entry_index("stone_button_");
    view->config_enter(exchange);
    // The blank after the number matters: the prefix "2" alone would also match "20 元宝".
    EXPECT_EQ(page_text("2 "), "2 元宝");
    // Leaving the exchange page first makes the hub's return to it visible when the counter
    // changes.
    view->config_enter(*kz_dayreward_entry_index("peach_button_"));
    // Nine exchanges done makes the next one the tenth, priced at 20 as in the price table's case.
    counts->set_count(CNT_GOLD_TO_SILVER, 9);
    EXPECT_EQ(view->selected_, exchange);
    EXPECT_EQ(page_text("20 "), "20 元宝");
    // The local pointer keeps the closed view alive, so the counter change at the end happens
    // while the object still exists.
    view->close();
    EXPECT_FALSE(rewards->dayreward_view_);
    counts->set_count(CNT_GOLD_TO_SILVER, 10);  // the closed hub listens no more
}

// The sign-in state: a new state refreshes the open panel; the panel's claim sends the day and
// shows the claimed mark at once.
TEST_F(DayRewardTown, TheSignInPanelClaimsTodayAndFollowsTheServersState) {
    // The fields are the signed flag, the claimed bits, a second set left at 0, and the login
    // count: (9 - 1) % 5 + 1 is day 4.
    deliver(ST_REPORT_INFO, [](korin::Packet& p) {
        p.writeInt(0);
        p.writeInt(5);
        p.writeInt(0);
        p.writeUint(9);  // day 4
    });
    ASSERT_TRUE(until([&] { return rewards->dayreport_view_ != nullptr; }))
        << "not signed today in a town: the hub opens on the sign-in";
    auto panel = rewards->dayreport_view_;
    ASSERT_TRUE(panel);
    // The arrays count from 0, so index 3 is day 4. Bits 5 mark days 1 and 3, today has its
    // button, and the missed day 2 has none.
    EXPECT_TRUE(panel->claimed_mark_[0]->get_is_visible().value_or(false));
    EXPECT_TRUE(panel->claimed_mark_[2]->get_is_visible().value_or(false));
    EXPECT_TRUE(panel->reward_bnt_[3]->get_is_visible().value_or(false));
    EXPECT_FALSE(panel->reward_bnt_[1]->get_is_visible().value_or(false));
    EXPECT_EQ(panel->vip_page_, 1) << "VIP 0 sees the VIP 1 page";
    // Page 16 is neither opened nor clamped to the nearest page; the panel stays where it was.
    panel->turn_to(16);
    EXPECT_EQ(panel->vip_page_, 1);

    panel->reward_bnt_[3]->callback_func_();
    flush();
    // Fatal, because the next line dereferences the captured packet.
    ASSERT_EQ(capture.count(PT_REPORT_DONE), 1u);
    EXPECT_EQ(static_cast<int32_t>(capture.last(PT_REPORT_DONE)->readUint()), 4);
    // Checked before the server has answered, so the mark comes from the panel itself.
    EXPECT_TRUE(panel->claimed_mark_[3]->get_is_visible().value_or(false));
    // The server's confirmation: signed is now 1, and the bits grow from 5 to 13 by day 4's bit,
    // 8. The open panel has to follow it without being reopened.
    deliver(ST_REPORT_INFO, [](korin::Packet& p) {
        p.writeInt(1);
        p.writeInt(13);
        p.writeInt(0);
        p.writeUint(9);
    });
    for (int day = 0; day < 5; ++day) EXPECT_FALSE(panel->reward_bnt_[static_cast<size_t>(day)]->get_is_visible().value_or(false));
}

// The invitation to another player's banquet: refused for the host himself, during the
// participation cool-down (its last second included), outside towns and while the own banquet
// is not ready.
TEST_F(DayRewardTown, AnInvitationIsOfferedOnlyWhereTheRulesAllow) {
    auto announce = [&](const std::string& host) {
        deliver(ST_BANQUET_ID_BROADCAST, [&](korin::Packet& p) {
            p.writeUint(7);
            p.writeString(host);
        });
    };
    announce("东家");
    EXPECT_FALSE(rewards->banquet_button_) << "no banquet model yet";
    deliver(ST_BANQUET_INFO, [](korin::Packet& p) {
        p.writeUint(BD::IS_LOGIN);
        p.writeUint(BD::BANQUET_STATE_READY);
        p.writeUint(1);
        p.writeUint(1);
    });
    ASSERT_TRUE(rewards->banquet_model_);
    EXPECT_FALSE(rewards->banquet_view_) << "the login push opens nothing";
    // The own character bears this name; the host is recognised by it.
    announce("悟空");
    EXPECT_FALSE(rewards->banquet_button_) << "the host himself";
    // A remaining time of 0 sets the end to the present moment, which still counts as cooling
    // down. One second earlier, set below, is over.
    deliver(ST_BANQUET_PARTICIPATE_CD, [](korin::Packet& p) { p.writeUint(0); });
    announce("东家");
    EXPECT_FALSE(rewards->banquet_button_) << "the cool-down's last second";
    rewards->banquet_participate_cd_ = kz_dayreward_now() - 1;
    // With the cool-down past and a different host, the own banquet's state is the only reason
    // left to refuse.
    rewards->banquet_model_->my_banquet_state_ = BD::BANQUET_STATE_ASSIST;
    announce("东家");
    EXPECT_FALSE(rewards->banquet_button_) << "a guest elsewhere";
    rewards->banquet_model_->my_banquet_state_ = BD::BANQUET_STATE_READY;
    announce("东家");
    ASSERT_TRUE(rewards->banquet_button_);
    EXPECT_EQ(rewards->banquet_id_, 7u);
    deliver(ST_BANQUET_ID_DELETE, [](korin::Packet& p) { p.writeUint(8); });
    EXPECT_TRUE(rewards->banquet_button_) << "another banquet's id";
    deliver(ST_BANQUET_ID_DELETE, [](korin::Packet& p) { p.writeUint(7); });
    EXPECT_FALSE(rewards->banquet_button_);
}

// The two stages' results: the box with the amount, and its OK asks to leave the stage.
TEST_F(DayRewardTown, TheDailyStagesResultBoxLeavesTheStageOnOk) {
    StageExitCount exits;
    KzUpcall<KzStageExit>::Scoped stand_in(&exits);
    const struct {
        uint16_t type;
        std::string text;
    } cases[] = {{ST_MONEY_TREE_RESULT, "您打摇钱树获得金币37500"}, {ST_XINMO_RESULT, "您本次心魔试炼获得经验2000"}};
    for (const auto& c : cases) {
        const uint32_t amount = c.type == ST_MONEY_TREE_RESULT ? 37500 : 2000;
        deliver(c.type, [&](korin::Packet& p) { p.writeUint(amount); });
        // Declared inside the loop, so the second case cannot pass on the box found in the first.
        std::shared_ptr<KzAlert> box;
        std::function<void(KzNode&)> walk = [&](KzNode& n) {
            // Goes through shared_from_this to hold a counted pointer, which keeps the box alive
            // after its OK has closed it.
            if (auto a = std::dynamic_pointer_cast<KzAlert>(n.shared_from_this())) box = a;
            for (const auto& [_, child] : n.children()) walk(*child);
        };
        if (auto layers = kz_layer_mng(); layers && layers->layer_top_) walk(*layers->layer_top_);
        ASSERT_TRUE(box) << c.text;
        EXPECT_EQ(box->msg_label_->get_string().value_or(""), c.text);
        // The counter runs on through both cases, so each compares against its own starting value.
        const int before = exits.count;
        box->ok_button_->callback_func_();
        EXPECT_EQ(exits.count, before + 1);
    }
}

// A banquet level outside 1..5 has no row in the level tables: the reply carrying it is
// ignored with a log line, and the model keeps what it had.
TEST_F(DayRewardTown, ABanquetReplyWithALevelOutsideTheTablesIsIgnored) {
    const auto info = [](uint32_t flag, uint32_t state, uint32_t own_level, uint32_t level) {
        // Captures by value, since the writer runs long after info() has returned and its
        // parameters are gone.
        return [=](korin::Packet& w) {
            w.writeUint(flag);
            w.writeUint(state);
            w.writeUint(own_level);
            w.writeUint(2);
            // A ready block stops here and the `level` argument is not written, so in the ready
            // cases the own level alone is at fault.
            if (state == BD::BANQUET_STATE_READY) return;
            w.writeUint(5);
            w.writeString("东家");
            w.writeUint(level);
            w.writeUint(60);
            w.writeUint(0);
        };
    };
    // The valid starting state: open, own level 2, banquet level 3, 2 left. Each case below has to
    // leave it as it is.
    deliver(ST_BANQUET_INFO, info(BD::IS_LOGIN, BD::BANQUET_STATE_OPEN, 2, 3));
    const auto model = rewards->banquet_model_;
    ASSERT_TRUE(model);
    const struct {
        const char* what;
        uint16_t type;
        std::function<void(korin::Packet&)> write;
    } cases[] = {
        {"info, own level 0", ST_BANQUET_INFO, info(0, BD::BANQUET_STATE_READY, 0, 1)},
        {"info, own level 6", ST_BANQUET_INFO, info(0, BD::BANQUET_STATE_READY, 6, 1)},
        {"info, banquet level 9", ST_BANQUET_INFO, info(0, BD::BANQUET_STATE_OPEN, 2, 9)},
        {"refresh to 9", ST_BANQUET_REFRESH, [](korin::Packet& w) { w.writeUint(BD::SUCCESS), w.writeUint(9); }},
        {"open at 0", ST_BANQUET_OPEN,
         [](korin::Packet& w) { w.writeUint(BD::BANQUET_STATE_OPEN), w.writeString("我"), w.writeUint(60), w.writeUint(0); }},
        {"close at 6", ST_BANQUET_CLOSE,
         [](korin::Packet& w) { w.writeUint(BD::BANQUET_STATE_READY), w.writeUint(6), w.writeUint(1); }},
        {"guest of a level-7 banquet", ST_BANQUET_PARTICIPATE,
         [](korin::Packet& w) {
             w.writeUint(BD::BANQUET_STATE_ASSIST), w.writeString("东家"), w.writeUint(7), w.writeUint(60),
                 w.writeUint(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so an earlier case's log line cannot satisfy this one.
        engine::LogCapture log;
        deliver(c.type, c.write);
        EXPECT_TRUE(log.contains("out of range, ignored"));
        // The refusal has to come from the level check itself and not from an exception caught
        // around the handler.
        EXPECT_FALSE(log.contains("handler failed"));
        // The same object has to stay in place, as a replaced model would leave the checks below
        // reading the old one.
        EXPECT_EQ(rewards->banquet_model_, model);
        EXPECT_EQ(model->my_banquet_level_, 2);
        EXPECT_EQ(model->banquet_level_, 3);
        // Several of the bad replies also carry a new state, so a handler that stored fields
        // before checking the level would show up here.
        EXPECT_EQ(model->my_banquet_state_, BD::BANQUET_STATE_OPEN);
        EXPECT_EQ(model->my_banquet_left_times_, 2);
    }
    // A level inside the tables is taken.
    deliver(ST_BANQUET_REFRESH, [](korin::Packet& w) { w.writeUint(BD::SUCCESS), w.writeUint(5); });
    // 5 is the highest level allowed. Taking it proves that the check refuses by value and doesn't
    // drop every refresh.
    EXPECT_EQ(model->my_banquet_level_, 5);
}

}  // namespace
