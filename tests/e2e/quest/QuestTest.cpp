// The quest line as a player meets it in town 101, against the real local game server: a tap
// on an NPC walks up to it and opens its dialogue; the talk pages lead to the accept, which
// the server stores; the quest shows in the quest log as under way; a quest whose stage has
// been cleared is handed in at its NPC, and the server pays its experience, silver and item
// into the bag and offers the next quest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Assist/KzAssistView.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Copy/KzEliteCopyView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Hook/KzHookController.hpp"
#include "src/legacy/Hook/KzHookView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Practice/KzPracticeController.hpp"
#include "src/legacy/Practice/KzPracticeView.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Pvp/KzPvpView.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzDailyQuestView.hpp"
#include "src/legacy/Quest/KzNpcView.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Update/KzDownLayer.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"
#include "tools/gameserver/world/Content.hpp"

namespace {

constexpr int TOWN = 101;
// 紫霞 of town 101 gives and takes the first quests of the main line.
constexpr int NPC = 101;

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

class QuestLine : public ::testing::Test {
protected:
    // A role past its opening battle at level 12 (above the level at which the main quest
    // runs by itself), with the main line finished up to `finished`.
    void seed(int finished) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 12);
        seed.finished(own_, finished);
    }

    // A VIP 4 role of that level with 100 gold (it buys three elite attempts a day) whose day's
    // elite challenges are used up.
    void seed_elite_buyer(int level) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, level);
        seed.finished(own_, 23);
        seed.values(own_, 0, 4);
        seed.gold(own_, 100);
        seed.counter(own_, COUNT_CTRL_ELITE_LEFT, 0);
    }

    void enter_town() {
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(
            client.runUntil([&] { return players()->get_npc_by_id(NPC) != nullptr; }, "town 101's NPCs"));
        quests_ = kz_quest_controller();
        ASSERT_TRUE(quests_);
    }

    static std::shared_ptr<KzLayerUI> hud() { return e2e::townHud(); }
    static engine::Vec2 on_screen(const KzNode& node) { return e2e::nodeCentre(node); }
    // A role at or above the later package's level is asked to download it on entering the
    // town; the player takes the download and waits for it.
    void download_later_package() {
        ASSERT_TRUE(
            client.runUntil([&] { return client.findCaption("需要下载后续包才能进入游戏") != nullptr; },
                            "the download question", 20));
        ASSERT_TRUE(client.tapCaption("下载"));
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto layers = kz_layer_mng();
                if (!layers || !layers->layer_top_) return false;
                for (const auto& [raw, child] : layers->layer_top_->children())
                    if (dynamic_cast<KzDownLayer*>(raw)) return false;
                return client.findCaption("需要下载后续包才能进入游戏") == nullptr;
            },
            "the later package", 30));
    }

    // Waits for the network-wait overlay to go, so that the HUD takes touches.
    ::testing::AssertionResult no_wait() {
        return client.runUntil(
            [&] {
                auto layers = kz_layer_mng();
                return layers && layers->layer_top_ && !layers->layer_top_->wait_layer_;
            },
            "the end of the network wait");
    }

    // Taps the NPC's figure where it stands on screen; the character walks up to it and the
    // dialogue opens on arrival.
    void talk_to_npc() {
        auto figure = players()->get_npc_by_id(NPC)->get_figure_node();
        const LegacyPoint at = figure->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        client.tapAt(engine::Vec2(at.x, at.y + 30), *figure);
        ASSERT_TRUE(client.runUntil([&] { return quests_->npcview_ != nullptr; }, "the NPC dialogue"));
        client.runFor(0.3);
    }

    // A role at level 55 with the main line done, so that the day's daily quests are open, and
    // the day's quest of the kind under way when one is given. In the town the tracker's entry
    // shows the captions, and a tap on it opens the daily pane.
    void open_daily_pane(const std::vector<std::string>& entry,
                         std::optional<int> accepted_kind = std::nullopt) {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 55);
        seed.finished(own_, 100000);
        if (accepted_kind) seed.daily(own_, 0, *accepted_kind, QUEST_ACCEPT);
        ASSERT_NO_FATAL_FAILURE(enter_town());
        ASSERT_NO_FATAL_FAILURE(download_later_package());
        auto daily = kz_daily_quest_controller();
        ASSERT_TRUE(client.runUntil([&] { return daily->daily_status_.has_value(); }, "the daily state"));
        ASSERT_TRUE(no_wait());
        auto tracker = hud() ? hud()->ui_quest_ : nullptr;
        ASSERT_TRUE(tracker);
        for (const auto& caption : entry) ASSERT_TRUE(client.findCaption(caption)) << client.describeScreen();
        client.tapAt(on_screen(*tracker->quest_bg_), *tracker);
        ASSERT_TRUE(client.runUntil([&] { return daily->daily_view_ != nullptr; }, "the daily pane"));
        client.runFor(0.3);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
    std::shared_ptr<KzQuestController> quests_;
};

TEST_F(QuestLine, AQuestIsAcceptedInTheNpcDialogueAndShowsInTheLog) {
    seed(0);
    enter_town();
    const auto& row = *propQuest().get(1);
    // The first main quest is offered: 紫霞 wears the marker of an acceptable quest.
    ASSERT_TRUE(client.runUntil([&] { return quests_->valid_quest_list_.count(1) != 0; }, "the quest list"));
    talk_to_npc();
    ASSERT_TRUE(client.findCaption(row.AcceptTalk[0][0])) << client.describeScreen();
    ASSERT_TRUE(client.findCaption(row.AcceptTalk[0][1]));
    ASSERT_TRUE(client.findCaption("接受任务"));
    ASSERT_TRUE(client.screenshot("npc-dialogue"));

    // Page by page to the accept; the server keeps the quest as under way.
    ASSERT_TRUE(client.tapCaption("接受任务"));
    ASSERT_TRUE(client.findCaption(row.AcceptTalk[1][0]));
    ASSERT_TRUE(client.tapCaption("接受任务"));
    ASSERT_TRUE(
        client.runUntil([&] { return quests_->cur_quest_list_.count(1) != 0; }, "the accepted quest"));
    EXPECT_EQ(quests_->cur_quest_list_.at(1)->state_, QUEST_STATE_ROLL);
    EXPECT_EQ(kztest::WorldSeed(servers.gameData()).questState(own_, 1), std::make_pair(0, 0));
    EXPECT_EQ(quests_->get_auto_quest()->id_, 1);
    // The accepted quest runs at once: its stage waits for the chooser of the stage's town, on
    // the world map.
    EXPECT_EQ(quests_->get_find_stage_id(), row.RunData[0]);
    ASSERT_TRUE(client.runUntil([&] { return kz_worldmap_controller()->worldmap_view_ != nullptr; },
                                "the world map at the stage's town"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("copy_view_close") != nullptr; }, "the chooser"));
    // The chooser's stage list comes under the network wait, which holds every touch.
    ASSERT_TRUE(client.runUntil([&] { return !kz_layer_mng()->layer_top_->wait_layer_; }, "the stage list"));
    ASSERT_TRUE(client.tap("copy_view_close"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("copy_view_close") == nullptr; }, "the chooser closed"));
    kz_worldmap_controller()->close_worldmap();

    // The quest log lists it as under way.
    quests_->open_quest_view();
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption(row.Name + "(未完成)"));
    ASSERT_TRUE(client.findCaption("放弃任务"));
    ASSERT_TRUE(client.screenshot("quest-log"));
    ASSERT_TRUE(client.tap("quest_view_close"));
    EXPECT_FALSE(quests_->quest_view_);
}

TEST_F(QuestLine, ACompletedQuestIsHandedInForItsReward) {
    // Quest 4 (clear its stage three times) done, its reward a gem.
    seed(3);
    kztest::WorldSeed(servers.gameData()).quest(own_, 4, 2, 3);
    const auto& row = *propQuest().get(4);
    ASSERT_FALSE(row.RewardItem.empty());
    const int64_t gem = row.RewardItem[0].id;
    enter_town();
    ASSERT_TRUE(client.runUntil([&] { return quests_->cur_quest_list_.count(4) != 0; }, "the quest list"));
    EXPECT_EQ(quests_->cur_quest_list_.at(4)->state_, QUEST_STATE_COMPLETE);
    const int silver = players()->get_player_owner_model()->get_val(KzAttrCode::SILVER).value_or(0);

    talk_to_npc();
    ASSERT_TRUE(client.findCaption(row.CompleteTalk[0][0]));
    ASSERT_TRUE(client.tapCaption("提交任务"));
    ASSERT_TRUE(client.findCaption(row.CompleteTalk[1][0]));
    ASSERT_TRUE(client.tapCaption("提交任务"));

    // Handed in: the server pays and offers quest 5; the client's lists and values follow.
    ASSERT_TRUE(client.runUntil([&] { return quests_->valid_quest_list_.count(5) != 0; }, "the next quest"));
    EXPECT_FALSE(quests_->cur_quest_list_.count(4));
    EXPECT_EQ(players()->get_player_owner_model()->max_finish_main_task_id_, 4);
    EXPECT_EQ(quests_->get_auto_quest()->id_, 5);
    ASSERT_TRUE(client.runUntil(
        [&] {
            return players()->get_player_owner_model()->get_val(KzAttrCode::SILVER).value_or(0) ==
                   silver + row.RewardSilver;
        },
        "the silver reward"));
    kztest::WorldSeed stored(servers.gameData());
    EXPECT_EQ(stored.bagCount(own_, gem), 1);
    EXPECT_EQ(stored.roleValue(own_, "max_finish_main_task_id"), 4);
    EXPECT_EQ(stored.questState(own_, 4), std::make_pair(-1, -1));

    // The experience bar moves with the reward, within the level: it shows the experience the
    // server keeps now.
    const int64_t exp = stored.roleValue(own_, "exp");
    ASSERT_EQ(exp, row.RewardExp);
    ASSERT_EQ(stored.roleValue(own_, "level"), 12);
    const std::string bar = KzExpProcess::exp_text(
        KzExpModel{static_cast<double>(exp), static_cast<double>(tools::world::Content::levelUpExp(12))});
    ASSERT_TRUE(client.runUntil([&] { return hud()->exp_progress_->exp_value_->get_string() == bar; },
                                "the experience bar at " + bar));
    client.runFor(0.6);
    ASSERT_TRUE(client.screenshot("quest-handed-in-exp"));
}

TEST_F(QuestLine, TheQuestLogLeadsToTheQuestsStageInTheChooserAndIntoIt) {
    // Quest 1 under way: its stage is 10101 of town 101.
    seed(0);
    kztest::WorldSeed(servers.gameData()).quest(own_, 1, 0, 0);
    kztest::WorldSeed(servers.gameData()).power(own_, 50);
    enter_town();
    ASSERT_TRUE(client.runUntil([&] { return quests_->cur_quest_list_.count(1) != 0; }, "the quest list"));
    quests_->open_quest_view();
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("前往任务") != nullptr; }, "the quest log"));
    ASSERT_TRUE(client.tapCaption("前往任务"));

    // The world map opens at the stage's town with its chooser on top, the stage marked.
    std::shared_ptr<KzBattleCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto scenes = kz_scene_controller();
            chooser =
                scenes ? std::dynamic_pointer_cast<KzBattleCopyView>(scenes->normal_copy_view_) : nullptr;
            return chooser && !chooser->stage_list_.empty();
        },
        "the chooser with its stage list", 20));
    const uint32_t stage = static_cast<uint32_t>(propQuest().get(1)->RunData[0]);
    EXPECT_EQ(chooser->chosed_stage_, stage);
    EXPECT_TRUE(chooser->guidesprite_);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("dungeon-chooser"));
    // The stamina buy button carries its plus sign on its middle.
    const auto buy = client.find("copy_buy_power");
    const auto plus = client.findPictures("frameui_add_sprite");
    ASSERT_TRUE(buy);
    ASSERT_EQ(plus.size(), 1u);
    const auto button = e2e::GameClient::worldBox(*buy), sign = e2e::GameClient::worldBox(*plus.front());
    EXPECT_NEAR(sign.getMinX() + sign.getMaxX(), button.getMinX() + button.getMaxX(), 2);
    EXPECT_NEAR(sign.getMinY() + sign.getMaxY(), button.getMinY() + button.getMaxY(), 2);
    EXPECT_TRUE(button.containsPoint(engine::Vec2(sign.getMinX(), sign.getMinY())) &&
                button.containsPoint(engine::Vec2(sign.getMaxX(), sign.getMaxY())));

    // A tap on the stage opens its pop-up; "进入" enters the battle.
    ASSERT_TRUE(client.tap("stage_" + std::to_string(stage)));
    ASSERT_TRUE(
        client.runUntil([&] { return chooser->tips_ && chooser->tips_->get_parent(); }, "the pop-up"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("(挑战成功会消耗 5 体力点)"));
    ASSERT_TRUE(client.screenshot("dungeon-tips"));
    ASSERT_TRUE(client.tap("copy_tips_enter"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto mng = kz_scene_mng();
            auto s = mng ? mng->get_current_scene() : nullptr;
            return s && s->get_scene_id() == static_cast<int>(stage);
        },
        "the stage's battle", 30));
}

TEST_F(QuestLine, TheDailyPaneOpensFromTheTrackerAndTheServerKeepsTheAccept) {
    // Level 55, the main line done: the tracker shows the day's first daily quest, to accept.
    ASSERT_NO_FATAL_FAILURE(open_daily_pane({"通关副本", "(可接)"}));
    auto daily = kz_daily_quest_controller();
    ASSERT_TRUE(client.findCaption("通关任意一个副本"));
    ASSERT_TRUE(client.findCaption("1/10"));
    ASSERT_TRUE(client.findCaption("接受"));
    ASSERT_TRUE(client.screenshot("daily-quests"));

    // Accepted: the server keeps it, and the way to a stage opens on the world map.
    ASSERT_TRUE(client.tap("daily_ok"));
    ASSERT_TRUE(
        client.runUntil([&] { return daily->daily_status_ == QUEST_ACCEPT; }, "the accepted daily quest"));
    EXPECT_EQ(kztest::WorldSeed(servers.gameData())
                  .number("SELECT status FROM role_daily_quest WHERE role_id = ?", own_),
              QUEST_ACCEPT);
    ASSERT_TRUE(client.runUntil([&] { return kz_worldmap_controller()->worldmap_view_ != nullptr; },
                                "the world map"));
}

// The day's cross-server task leads from the daily pane straight to the matching screen,
// which registers with the PvP centre; the PK hub is not on the way.
TEST_F(QuestLine, TheDailyCrossServerTaskOpensTheMatchingScreen) {
    ASSERT_NO_FATAL_FAILURE(open_daily_pane({"跨服PK赛"}, QUEST_PK));
    ASSERT_TRUE(client.findCaption("进行跨服PK赛1次"));
    ASSERT_TRUE(client.tap("daily_ok"));
    auto pvp = kz_pvp_controller();
    ASSERT_TRUE(pvp);
    ASSERT_TRUE(client.runUntil(
        [&] {
            return pvp->pvp_view_ && pvp->pvp_view_->find_button_ &&
                   pvp->pvp_view_->find_button_->get_enable();
        },
        "the matching screen registered with the centre"));
    EXPECT_FALSE(pvp->pk_view_) << "the PK hub stays closed";
    ASSERT_TRUE(client.screenshot("daily-pvp-matching"));
}

TEST_F(QuestLine, ASweepFromTheStagePopUpCountsDownAgainstTheServer) {
    // A VIP role (a run a second) that has passed 10101, with quest 2 (stage 10102) under way.
    kztest::WorldSeed seed(servers.gameData());
    own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
    seed.level(own_, 12);
    seed.values(own_, 0, 1);
    seed.finished(own_, 1);
    seed.quest(own_, 2, 0, 0);
    seed.stage(own_, 10101, 1);
    seed.power(own_, 50);
    enter_town();
    ASSERT_TRUE(client.runUntil([&] { return quests_->cur_quest_list_.count(2) != 0; }, "the quest list"));
    quests_->open_quest_view();
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("前往任务") != nullptr; }, "the quest log"));
    ASSERT_TRUE(client.tapCaption("前往任务"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("stage_10101") != nullptr; }, "the chooser", 20));
    client.runFor(0.5);
    ASSERT_TRUE(client.tap("stage_10101"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("copy_tips_hook") != nullptr; }, "the pop-up"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("copy_tips_hook"));
    auto hook = kz_hook_controller();
    ASSERT_TRUE(client.runUntil([&] { return hook->view_ && client.find("hook_btn"); }, "the sweep window"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("hook_add_btn"));
    ASSERT_TRUE(client.tap("hook_add_btn"));
    ASSERT_TRUE(client.findCaption("00:00:03"));
    ASSERT_TRUE(client.findCaption("15"));
    ASSERT_TRUE(client.tap("hook_btn"));
    ASSERT_TRUE(client.runUntil([&] { return hook->view_->is_hooking_; }, "the running sweep"));
    ASSERT_TRUE(client.runUntil([&] { return hook->view_->info_num_ >= 1; }, "the first run's report", 10));
    client.runFor(0.6);
    ASSERT_TRUE(client.findCaption("第1次战斗"));
    ASSERT_TRUE(client.findCaption("加速扫荡"));
    ASSERT_TRUE(client.screenshot("sweep"));
    ASSERT_TRUE(client.runUntil([&] { return !hook->view_->is_hooking_; }, "the end of the sweep", 15));
    EXPECT_EQ(hook->view_->info_num_, 3);
    kztest::WorldSeed stored(servers.gameData());
    EXPECT_EQ(stored.roleValue(own_, "power"), 35);
    EXPECT_EQ(stored.number("SELECT COUNT(*) FROM role_hook WHERE role_id = ?", own_), 0);
}

TEST_F(QuestLine, PracticeFromTheAssistPanelTicksEachSecond) {
    kztest::WorldSeed seed(servers.gameData());
    own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
    seed.level(own_, 35);
    seed.finished(own_, 23);
    seed.practiceSince(own_, tools::world::Context::now() - 3000);
    enter_town();
    download_later_package();
    ASSERT_TRUE(no_wait());
    auto bar = hud() ? hud()->right_ui_button_ : nullptr;
    ASSERT_TRUE(bar && bar->button("assetmodul"));
    client.tapOn(*bar->button("assetmodul"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("practice_button_") != nullptr; }, "the assist panel"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("practice_button_"));
    auto practice = kz_practice_controller();
    ASSERT_TRUE(client.runUntil([&] { return practice->sum_time_.has_value(); }, "the practice time"));
    const int first = *practice->sum_time_;
    EXPECT_GE(first, 3000);
    ASSERT_TRUE(client.runUntil([&] { return practice->sum_time_ >= first + 2; }, "two ticks"));
    client.runFor(0.2);
    ASSERT_TRUE(client.findCaption("5:00:00")) << "the VIP 0 cap";
    ASSERT_TRUE(client.findCaption(KzPracticeController::time_text(*practice->sum_time_)));
    ASSERT_TRUE(client.findCaption("提取"));
    ASSERT_TRUE(client.screenshot("practice"));
    // Drawn: fifty minutes and more at level 35's rate; the time starts again.
    ASSERT_TRUE(client.tap("practice_draw"));
    ASSERT_TRUE(client.runUntil([&] { return practice->sum_time_ < 5; }, "the practice time after the draw"));
}

// The practice draw lifts a level-23 role to 24, which unlocks the practice guide: the tutorial
// marks the assist panel, and the panel's practice entry passes the guide on to the practice
// window.
TEST_F(QuestLine, TheTutorialsPracticeGuideReachesThePracticeWindowThroughTheAssistPanel) {
    kztest::WorldSeed seed(servers.gameData());
    own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
    seed.level(own_, 23);
    seed.values(own_, tools::world::Content::levelUpExp(23) - 1000, 0);
    seed.finished(own_, 23);
    seed.practiceSince(own_, tools::world::Context::now() - 3000);
    KzAssistView::NEW_GUIDE_FLAG = nullptr;
    KzPracticeView::NEW_GUIDE_FLAG = nullptr;
    enter_town();
    ASSERT_TRUE(no_wait());
    auto bar = hud() ? hud()->right_ui_button_ : nullptr;
    ASSERT_TRUE(bar && bar->button("assetmodul"));
    auto open_practice_from_the_panel = [&] {
        ASSERT_TRUE(client.tapOn(*bar->button("assetmodul")));
        ASSERT_TRUE(
            client.runUntil([&] { return client.find("practice_button_") != nullptr; }, "the assist panel"));
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("practice_button_"));
        ASSERT_TRUE(client.runUntil([&] { return kz_practice_controller()->practice_view_ != nullptr; },
                                    "the practice window"));
    };
    open_practice_from_the_panel();
    EXPECT_TRUE(KzPracticeView::NEW_GUIDE_FLAG.is_null()) << "no guide before the unlock";
    auto practice = kz_practice_controller();
    ASSERT_TRUE(client.runUntil([&] { return practice->sum_time_ >= 3000; }, "the practice time"));
    client.runFor(0.2);
    ASSERT_TRUE(client.tap("practice_draw"));
    // Level 24: the window closes with the level change, and the practice guide marks the panel.
    ASSERT_TRUE(client.runUntil(
        [&] { return players()->get_player_owner_model()->level_ == 24 && !practice->practice_view_; },
        "the level-up"));
    ASSERT_TRUE(client.runUntil([&] { return KzAssistView::NEW_GUIDE_FLAG == 1; }, "the practice guide"));
    ASSERT_TRUE(no_wait());
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("practice-guide-assist"));

    open_practice_from_the_panel();
    EXPECT_EQ(KzPracticeView::NEW_GUIDE_FLAG, 1);
    EXPECT_TRUE(KzAssistView::NEW_GUIDE_FLAG.is_null());
    ASSERT_TRUE(client.runUntil(
        [&] {
            return practice->practice_view_ &&
                   !practice->practice_view_->sum_time_label_->get_string().value_or("").empty();
        },
        "the practice time after the draw"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("提取"));
    ASSERT_TRUE(client.screenshot("practice-guided"));
    KzPracticeView::NEW_GUIDE_FLAG = nullptr;
}

TEST_F(QuestLine, TheEliteChooserShowsTheDaysChallengesAndEntersTheStage) {
    kztest::WorldSeed seed(servers.gameData());
    own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
    seed.level(own_, 25);
    seed.finished(own_, 23);
    seed.power(own_, 50);
    seed.stage(own_, 20101, 1);
    enter_town();
    ASSERT_TRUE(no_wait());
    // No screen of this client leads to the limited kinds yet: the scene controller opens the
    // chooser as the daily modes will.
    kz_scene_controller()->open_elite_stage_view();
    std::shared_ptr<KzEliteCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            chooser = std::dynamic_pointer_cast<KzEliteCopyView>(kz_scene_controller()->elite_stage_view_);
            return chooser && !chooser->stage_list_.empty();
        },
        "the elite chooser with its list"));
    client.runFor(0.5);
    // The passed stage, the next one open and the one after it locked; the newest open one
    // chosen, three challenges a day.
    ASSERT_EQ(chooser->stage_list_.size(), 3u);
    ASSERT_TRUE(chooser->chosed_stage_);
    EXPECT_EQ(chooser->chosed_stage_->stage_id_, 20102u);
    ASSERT_TRUE(client.findCaption("精英2"));
    ASSERT_TRUE(client.findCaption("通关上个副本后开启!"));
    ASSERT_TRUE(client.findCaption("(挑战成功会消耗 10 体力点)"));
    EXPECT_EQ(chooser->tiaozhan_num_->get_string(), "3");
    ASSERT_TRUE(client.screenshot("elite-chooser"));
    ASSERT_TRUE(client.tap("elite_enter"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto mng = kz_scene_mng();
            auto s = mng ? mng->get_current_scene() : nullptr;
            return s && s->get_scene_id() == 20102;
        },
        "the elite stage's battle", 30));
}

TEST_F(QuestLine, TheEliteChoosersBuyButtonBuysAChallengeFromTheServer) {
    // The first attempt costs 10 gold.
    seed_elite_buyer(29);
    kztest::WorldSeed(servers.gameData()).stage(own_, 20101, 1);
    enter_town();
    ASSERT_TRUE(no_wait());
    // The HUD's "活动" opens the daily modes; the elite row's "进入" opens the chooser.
    auto bar = hud() ? hud()->top_ui_button_ : nullptr;
    ASSERT_TRUE(bar && bar->button("activity"));
    client.tapOn(*bar->button("activity"));
    auto activity = kz_activity_controller();
    ASSERT_TRUE(client.runUntil([&] { return activity->normalacitvity_view_ != nullptr; }, "the daily modes"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("elite_button_"));
    ASSERT_TRUE(client.tap("activity_enter"));
    std::shared_ptr<KzEliteCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            chooser = std::dynamic_pointer_cast<KzEliteCopyView>(kz_scene_controller()->elite_stage_view_);
            return chooser && !chooser->stage_list_.empty();
        },
        "the elite chooser with its list"));
    client.runFor(0.5);
    EXPECT_EQ(chooser->tiaozhan_num_->get_string(), "0");
    EXPECT_EQ(chooser->goumai_num_->get_string(), "0/3");
    EXPECT_FALSE(chooser->enterbtn_->get_enable());

    // The buy button opens the purchase dialog with the price; "购买" asks the server.
    ASSERT_TRUE(client.tap("elite_buy"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("buy_copy_buy") != nullptr; }, "the purchase dialog"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("10"));
    ASSERT_TRUE(client.findCaption("增加一次挑战"));
    ASSERT_TRUE(client.screenshot("elite-buy"));
    ASSERT_TRUE(client.tap("buy_copy_buy"));
    ASSERT_TRUE(client.runUntil([&] { return chooser->tiaozhan_num_->get_string() == "1"; },
                                "the bought challenge"));
    EXPECT_EQ(chooser->goumai_num_->get_string(), "1/3");
    EXPECT_TRUE(chooser->enterbtn_->get_enable());
    EXPECT_EQ(client.find("buy_copy_buy"), nullptr) << "the dialog closed";
    kztest::WorldSeed stored(servers.gameData());
    EXPECT_EQ(stored.roleValue(own_, "gold"), 90);
    EXPECT_EQ(stored.counterValue(own_, COUNT_CTRL_ELITE_LEFT), 1);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("elite-bought"));
}

// An elite stage in its town's chooser: the dungeon entrance lists it once the role's level
// reaches it; its pop-up shows the day's challenges and purchases; the buy button's dialog
// buys one more challenge from the server; the pop-up opened again counts it and enters.
TEST_F(QuestLine, AnEliteStagesPopUpInTheTownBuysAChallengeAndEntersTheStage) {
    seed_elite_buyer(12);
    kztest::WorldSeed(servers.gameData()).power(own_, 50);
    enter_town();
    ASSERT_TRUE(no_wait());
    auto entrance = KzLayerMap::current()->get_instance_enter();
    ASSERT_TRUE(entrance) << "town 101's dungeon entrance";
    client.runFor(1);
    ASSERT_TRUE(e2e::walkInto(client, *entrance));
    std::shared_ptr<KzBattleCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            chooser = std::dynamic_pointer_cast<KzBattleCopyView>(kz_scene_controller()->normal_copy_view_);
            return chooser && chooser->get_parent() && chooser->enter_stage_button_.count(20101);
        },
        "the town's chooser with its elite stage", 20));
    ASSERT_TRUE(no_wait());
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("stage_20101"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("copy_tips_left") != nullptr; }, "the elite pop-up"));
    client.runFor(0.3);
    auto tips = chooser->tips_;
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "0");
    EXPECT_EQ(tips->goumai_num_->get_string(), "0/3");
    EXPECT_FALSE(tips->enter_btn_->get_enable());
    ASSERT_TRUE(client.findCaption("(挑战成功会消耗 10 体力点)"));
    ASSERT_TRUE(client.findCaption("剩余次数: "));
    ASSERT_TRUE(client.screenshot("elite-tips"));

    // The buy button's dialog offers 2 gold; the server charges the kind's own price, 10.
    ASSERT_TRUE(client.tap("copy_tips_buy"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("buy_copy_buy") != nullptr; }, "the purchase dialog"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("2"));
    ASSERT_TRUE(client.tap("buy_copy_buy"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("购买成功") != nullptr; }, "the purchase"));
    kztest::WorldSeed stored(servers.gameData());
    EXPECT_EQ(stored.roleValue(own_, "gold"), 90);
    EXPECT_EQ(stored.counterValue(own_, COUNT_CTRL_ELITE_LEFT), 1);
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "0") << "the open pop-up keeps its counts";

    // Closed and opened again, the pop-up counts the bought challenge and enters the stage.
    ASSERT_TRUE(no_wait());
    ASSERT_TRUE(client.tap("copy_tips_close"));
    ASSERT_TRUE(client.runUntil([&] { return !tips->get_parent(); }, "the pop-up closed"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("stage_20101"));
    ASSERT_TRUE(client.runUntil([&] { return chooser->tips_ != tips && client.find("copy_tips_left"); },
                                "the pop-up again"));
    tips = chooser->tips_;
    EXPECT_EQ(tips->tiaozhan_num_->get_string(), "1");
    EXPECT_EQ(tips->goumai_num_->get_string(), "1/3");
    ASSERT_TRUE(tips->enter_btn_->get_enable());
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("copy_tips_enter"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto mng = kz_scene_mng();
            auto s = mng ? mng->get_current_scene() : nullptr;
            return s && s->get_scene_id() == 20101;
        },
        "the elite stage's battle", 30));
}

}  // namespace
