// The daily quests in a logged-in town: the daily entry of the tracker and the quest log as the
// stored daily state gives it, the quest log's daily pane with its counter, reward and buttons,
// and the requests the buttons send.
#include <gtest/gtest.h>

#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzDailyQuestView.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;

// Fixture that puts a level 55 character into town 101 with no daily state reported. Server
// reports go in through the handler table, the controllers take them up, and the tests read the
// window's widgets or count the captured requests.
class DailyQuestTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The screen centre is a global that outlives the test, so it is saved before it is
        // overwritten and TearDown puts it back.
        saved_center_ = g_pos_center;
        g_pos_center = {480, 320};
        // The controllers are session members and must be made before the accessors below ask for
        // them.
        KzSession::make_members(
            {KzQuestController::MEMBER, KzDailyQuestController::MEMBER, KzOpenController::MEMBER});
        quests = kz_quest_controller();
        daily = kz_daily_quest_controller();
        ASSERT_TRUE(quests && daily);
        install_test_shaders();
        blank_frame("frameui_normalbutton", 120, 48);
        blank_frame("frameui_close", 64, 64);
        blank_frame("frameui_questview_bg", 300, 60);
        // Level 55 lies above 50, where the daily entry is already open, and it picks the reward
        // row the pane test compares with.
        own->level_ = 55;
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
    // Feeds a daily report through the registered handler, as a received packet would be, so an
    // open log reacts to it. The three numbers must be written in this order. Tests that need a
    // state before a window exists call backup_info instead.
    void update(uint32_t finish_num, uint32_t idx, uint32_t status) {
        g_func_map().at(ST_DAILY_QUEST_UPDATE)(
            std::make_shared<korin::Packet>(incoming(ST_DAILY_QUEST_UPDATE, [&](korin::Packet& p) {
                p.writeUint(finish_num);
                p.writeUint(idx);
                p.writeUint(status);
            })));
    }
    // Null when the log is closed and also when it shows another kind of quest. A report can put a
    // new pane in place, so fetch it again after one.
    std::shared_ptr<KzDailyQuestView> pane() const {
        return quests->quest_view_ ? quests->quest_view_->daily_layer_ : nullptr;
    }
    static std::string text(const std::shared_ptr<KzLabelTTF>& label) {
        return label ? label->get_string().value_or("") : "";
    }
    // A missing button counts as hidden, while a button whose visibility is not set counts as
    // visible.
    static bool shown(const std::shared_ptr<KzButton>& button) {
        return button && button->get_is_visible().value_or(true);
    }
    // The world point of (0, 0) is taken to be the node's anchor, so half the size less the
    // anchor's share is added to reach the centre. For a 120 by 48 button anchored at (0, 0) that
    // is 60 and 24; anchored at its middle it is nothing.
    void tap(KzNode& node) {
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        const LegacyPoint anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
        settle(5);
    }

    LegacyPoint saved_center_;
    std::shared_ptr<KzQuestController> quests;
    std::shared_ptr<KzDailyQuestController> daily;
};

TEST_F(DailyQuestTest, TheDailyEntryFollowsTheStoredStateOnceTheFeatureIsOpen) {
    struct Case {
        const char* what;
        int level;
        // Finished count, quest kind and server status, in backup_info's order; empty means the
        // server has reported nothing.
        std::optional<std::tuple<int, int, int>> state;
        std::optional<std::pair<std::string, int>> entry;
    };
    // The server's status is not the quest state: 2 gives accept, 1 gives roll, 3 gives complete
    // and 4 gives accept again. Kinds 5 and 7 have names of their own, while kind 12 and a new set
    // fall back to the general name. With ten finished, status 3 removes the entry and status 4
    // keeps it.
    const std::vector<Case> cases{
        {"below the unlock level", 49, std::nullopt, std::nullopt},
        {"open, nothing reported yet", 50, std::nullopt, std::make_pair("日常任务", 2)},
        {"an offered arena quest", 55, std::make_tuple(3, 5, 2),
         std::make_pair("竞技场", QUEST_STATE_ACCEPT)},
        {"an arena quest under way", 55, std::make_tuple(3, 5, 1),
         std::make_pair("竞技场", QUEST_STATE_ROLL)},
        {"a done quest", 55, std::make_tuple(3, 7, 3), std::make_pair("通关副本", QUEST_STATE_COMPLETE)},
        {"ten done", 55, std::make_tuple(10, 0, 3), std::nullopt},
        {"ten done, a new set offered", 55, std::make_tuple(10, 7, 4),
         std::make_pair("日常任务", QUEST_STATE_ACCEPT)},
        {"a kind outside the eight", 55, std::make_tuple(1, 12, 2),
         std::make_pair("日常任务", QUEST_STATE_ACCEPT)},
    };
    for (const auto& c : cases) {
        own->level_ = c.level;
        // Cleared for each case, so that a row without a state means nothing reported wherever it
        // stands in the table.
        daily->daily_finish_num_.reset();
        daily->daily_idx_.reset();
        daily->daily_status_.reset();
        if (c.state) daily->backup_info(std::get<0>(*c.state), std::get<1>(*c.state), std::get<2>(*c.state));
        const auto entry = daily->get_day_quest();
        // Presence must agree before the name and state are compared, since those lines
        // dereference both sides.
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.what;
        if (!entry) continue;
        EXPECT_EQ(entry->name, c.entry->first) << c.what;
        EXPECT_EQ(entry->state, c.entry->second) << c.what;
    }
}

TEST_F(DailyQuestTest, OnlyADailyEntryOfStateTwoDisplacesTheMainQuestInTheTracker) {
    // An acceptable main quest.
    g_func_map().at(ST_QUEST_LIST)(
        std::make_shared<korin::Packet>(incoming(ST_QUEST_LIST, [](korin::Packet& p) {
            // No quests under way, one acceptable quest with id 1, then two closing fields.
            p.writeUbyte(0);
            p.writeUbyte(1);
            p.writeUint(1);
            p.writeUbyte(0);
            p.writeUint(1);
        })));
    daily->backup_info(3, 5, 1);
    quests->refresh_auto_quest();
    EXPECT_EQ(quests->get_auto_quest()->type_, QUEST_TYPE_MAIN) << "under way: the main quest stays";
    daily->backup_info(3, 7, 3);
    quests->refresh_auto_quest();
    ASSERT_EQ(quests->get_auto_quest()->type_, QUEST_TYPE_DAY) << "done (state 2): the daily entry";
    EXPECT_EQ(quests->get_auto_quest()->name_, "通关副本");
}

TEST_F(DailyQuestTest, APaneMadeBeforeAnyStateAsksForItAndIsFilledByTheAnswer) {
    daily->open_daily_view();
    ASSERT_TRUE(quests->quest_view_);
    // No main quest list was delivered, so the daily entry stands alone.
    ASSERT_EQ(quests->quest_view_->quest_array_.size(), 1u);
    EXPECT_EQ(quests->quest_view_->quest_array_[0]->name_, "日常任务");
    ASSERT_TRUE(pane());
    EXPECT_FALSE(shown(pane()->ok_btn_)) << "blank until filled";
    ASSERT_TRUE(until([&] { return capture.count(PT_DAILY_QUEST_UPDATE) == 1; }));

    // The answer rebuilds the list and selects the daily entry again, with a filled pane.
    update(3, 5, 2);
    auto filled = pane();
    ASSERT_TRUE(filled);
    EXPECT_EQ(daily->daily_view_, filled);
    // The counter shows the quest being worked on, so 3 finished reads as 4 of 10.
    EXPECT_EQ(text(filled->num_label_), "4/10");
    EXPECT_EQ(text(filled->desc_label_), "进行竞技场1次");
    EXPECT_EQ(filled->ok_btn_->get_string(), "接受");
    EXPECT_TRUE(shown(filled->ok_btn_));
    EXPECT_FALSE(shown(filled->giveup_btn_));
    const auto& row = *propDailyTask().get(55);
    // Rewards are indexed by the finished count from zero: with 3 finished, index 3 holds the
    // fourth quest's.
    EXPECT_EQ(text(filled->exp_label_), kz_number_text(static_cast<double>(row.Experience[3])));
    EXPECT_EQ(text(filled->silver_label_), kz_number_text(static_cast<double>(row.Silver[3])));

    // OK accepts and goes to the arena at once: the log closes.
    bool arena = false;
    // Kind 5 is the arena quest, whose window is reached through this named entry; here it only
    // sets a flag.
    KzUIConfig::file_entry("do_athletic_show", [&] { arena = true; });
    tap(*filled->ok_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_DAILY_QUEST_ACCEPT) == 1; }));
    EXPECT_TRUE(arena);
    EXPECT_FALSE(quests->quest_view_);
    EXPECT_FALSE(daily->daily_view_);
}

TEST_F(DailyQuestTest, ThePaneButtonsActOnTheStatus) {
    struct Case {
        const char* what;
        uint32_t finish_num, idx, status;
        const char* ok;
        bool giveup;
        // 0 means that OK is not tapped in this case.
        uint16_t ok_sends;
        const char* num;
    };
    // The counter is the finished count plus one, held at ten: 3 gives 4/10, 4 gives 5/10, and 10
    // gives 10/10.
    const std::vector<Case> cases{
        {"under way", 3, 5, 1, "前往任务", true, 0, "4/10"},
        {"done", 4, 7, 3, "领取奖励", false, PT_DAILY_QUEST_FINISH, "5/10"},
        {"the day's ten used up", 10, 7, 4, "刷新", false, PT_DAILY_QUEST_REFRERSH, "10/10"},
    };
    for (const auto& c : cases) {
        daily->open_daily_view();
        update(c.finish_num, c.idx, c.status);
        auto view = pane();
        ASSERT_TRUE(view) << c.what;
        EXPECT_EQ(view->ok_btn_->get_string(), c.ok) << c.what;
        EXPECT_EQ(shown(view->giveup_btn_), c.giveup) << c.what;
        EXPECT_EQ(text(view->num_label_), c.num) << c.what;
        if (c.status == 4) EXPECT_EQ(text(view->desc_label_), "本轮日常任务已经完成,花费100元宝可进行刷新。");
        if (c.giveup) {
            tap(*view->giveup_btn_);
            EXPECT_TRUE(until([&] { return capture.count(PT_DAILY_QUEST_GIVEUP) == 1; })) << c.what;
        }
        if (c.ok_sends) {
            // The capture keeps requests from earlier taps, so the check is for one more than
            // before.
            const size_t before = capture.count(c.ok_sends);
            tap(*view->ok_btn_);
            EXPECT_TRUE(until([&] { return capture.count(c.ok_sends) == before + 1; })) << c.what;
        }
        quests->close_quest_view();
    }
    // The state changes only by the server's reports.
    EXPECT_EQ(daily->daily_status_, 4);
}

TEST_F(DailyQuestTest, TenDoneClosesTheLogWithTheMessage) {
    // Nine finished still leaves a daily entry, so the log has a pane to open with.
    daily->backup_info(9, 7, 3);
    daily->open_daily_view();
    ASSERT_TRUE(pane());
    // The tenth finish with status 3 closes the log. Status 4 with ten finished keeps it open and
    // offers the refresh.
    update(10, 0, 3);
    EXPECT_TRUE(said("辛苦了，今天的日常任务已全部完成！"));
    EXPECT_FALSE(quests->quest_view_);
}

TEST_F(DailyQuestTest, AnUpdateWhileTheLogShowsAMainQuestSelectsTheDailyEntry) {
    g_func_map().at(ST_QUEST_LIST)(
        std::make_shared<korin::Packet>(incoming(ST_QUEST_LIST, [](korin::Packet& p) {
            p.writeUbyte(0);
            p.writeUbyte(1);
            p.writeUint(1);
            p.writeUbyte(0);
            p.writeUint(1);
        })));
    // Status 1 does not displace the main quest, so the log opens on that one.
    daily->backup_info(0, 7, 1);
    quests->open_quest_view();
    // The same window object is checked after the report, which must therefore change the open log
    // and not replace it.
    auto log = quests->quest_view_;
    ASSERT_EQ(log->quest_array_.size(), 2u);
    EXPECT_FALSE(log->daily_layer_) << "the main quest is shown first";
    update(0, 7, 3);
    ASSERT_TRUE(log->daily_layer_);
    EXPECT_EQ(log->daily_layer_->ok_btn_->get_string(), "领取奖励");
    EXPECT_EQ(log->quest_array_.back()->name_, "通关副本");
}

}  // namespace
