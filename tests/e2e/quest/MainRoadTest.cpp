// The main road as a new player walks it, against the real local game servers: an account
// without a role creates one by taps, plays the opening battle and comes into the first town;
// the tracker shows the first main quest, a tap on it walks to the quest's NPC, whose dialogue
// gives the quest; the accepted quest opens its stage in the chooser, the stage is entered from
// its pop-up and won with the keys and the attack button; the victory screen leads back to the
// town, where the tracker shows the quest done; it is handed in at its NPC for its reward, and
// the next quest is offered.
#include <gtest/gtest.h>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OpeningRoad.hpp"
#include "tests/e2e/harness/StageRoad.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

int64_t silver() {
    return players()->get_player_owner_model()->get_val(KzAttrCode::SILVER).value_or(0);
}

TEST(MainRoad, ANewRoleGoesFromTheOpeningBattleThroughItsFirstQuestToTheNext) {
    e2e::LocalServers servers;
    ASSERT_TRUE(servers.start()) << servers.error();
    e2e::GameClient client;
    ASSERT_TRUE(e2e::createRole(client, servers.webRoot(), "bajie", "八戒"));
    ASSERT_TRUE(e2e::playOpeningBattle(client));

    // The town takes taps once its NPCs stand. The tutorial shows the skills first and leads
    // back to the main quest, which below level 10 walks the character to its NPC by itself;
    // the player closes that dialogue to look around.
    const auto& first = *propQuest().get(1);
    auto quests = kz_quest_controller();
    ASSERT_TRUE(client.runUntil([&] { return players()->get_npc_by_id(first.StartNPC) != nullptr; },
                                "the town's NPCs"));
    ASSERT_TRUE(e2e::followTutorial(client));
    ASSERT_TRUE(client.runUntil([&] { return quests->npcview_ != nullptr; }, "the quest NPC's dialogue", 20));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("npc_close"));
    ASSERT_TRUE(client.runUntil([&] { return quests->npcview_ == nullptr; }, "the dialogue closed"));
    auto tracker = e2e::townHud() ? e2e::townHud()->ui_quest_ : nullptr;
    ASSERT_TRUE(tracker);
    ASSERT_TRUE(client.findCaption(first.Name)) << client.describeScreen();
    ASSERT_TRUE(client.findCaption("(可接)"));
    ASSERT_TRUE(client.screenshot("road-town"));

    // The tracker walks to the NPC again; its dialogue gives the quest page by page.
    client.tapAt(e2e::nodeCentre(*tracker->quest_bg_), *tracker);
    ASSERT_TRUE(client.runUntil([&] { return quests->npcview_ != nullptr; }, "the dialogue from the tracker"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption(first.AcceptTalk[0][0]));
    ASSERT_TRUE(client.screenshot("road-npc-dialogue"));
    ASSERT_TRUE(client.tapCaption("接受任务"));
    ASSERT_TRUE(client.tapCaption("接受任务"));
    ASSERT_TRUE(client.runUntil([&] { return quests->cur_quest_list_.count(1) != 0; }, "the accepted quest"));

    // The accepted quest runs: the world map at the stage's town with its chooser, the stage marked.
    const uint32_t stage = static_cast<uint32_t>(first.RunData[0]);
    std::shared_ptr<KzBattleCopyView> chooser;
    ASSERT_TRUE(client.runUntil(
        [&] {
            chooser = std::dynamic_pointer_cast<KzBattleCopyView>(kz_scene_controller()->normal_copy_view_);
            return chooser && !chooser->stage_list_.empty() && client.find("stage_" + std::to_string(stage));
        },
        "the chooser with the quest's stage", 20));
    EXPECT_EQ(chooser->chosed_stage_, stage);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("road-chooser"));
    ASSERT_TRUE(client.tap("stage_" + std::to_string(stage)));
    ASSERT_TRUE(client.runUntil([&] { return client.find("copy_tips_enter") != nullptr; }, "the pop-up"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("road-tips"));
    ASSERT_TRUE(client.tap("copy_tips_enter"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto s = kz_scene_mng()->get_current_scene();
            return s && s->get_scene_id() == static_cast<int>(stage) && e2e::battleField();
        },
        "the stage's battle", 30));

    // Won with the keys and the attack button; the victory screen leads back to the town.
    ASSERT_TRUE(e2e::winStage(client));
    client.runFor(0.5);
    ASSERT_TRUE(client.findCaption("继续"));
    ASSERT_TRUE(client.screenshot("road-victory"));
    ASSERT_TRUE(client.tapCaption("继续"));
    ASSERT_TRUE(client.runUntil([] { return e2e::inAnyTown(); }, "the town after the stage", 30));
    ASSERT_TRUE(client.runUntil([&] { return players()->get_npc_by_id(first.EndNPC) != nullptr; },
                                "the town's NPCs again"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto it = quests->cur_quest_list_.find(1);
            return it != quests->cur_quest_list_.end() && it->second->state_ == QUEST_STATE_COMPLETE;
        },
        "the quest done"));

    // Handed in at its NPC, reached from the tracker: the server pays and offers the next quest.
    const auto followed = e2e::followTutorial(client);
    if (!followed) client.screenshot("road-stuck");
    ASSERT_TRUE(followed);
    if (client.runUntil([&] { return quests->npcview_ != nullptr; }, "the NPC's dialogue by itself", 5)) {
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("npc_close"));
        ASSERT_TRUE(client.runUntil([&] { return quests->npcview_ == nullptr; }, "the dialogue closed"));
    }
    ASSERT_TRUE(client.findCaption("(完成)")) << client.describeScreen();
    const int64_t before = silver();
    // The HUD of the town shown now (a level-up may have built a new one).
    tracker = e2e::townHud()->ui_quest_;
    client.tapAt(e2e::nodeCentre(*tracker->quest_bg_), *tracker);
    ASSERT_TRUE(client.runUntil([&] { return quests->npcview_ != nullptr; }, "the hand-in dialogue"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption(first.CompleteTalk[0][0]));
    ASSERT_TRUE(client.screenshot("road-hand-in"));
    ASSERT_TRUE(client.tapCaption("提交任务"));
    ASSERT_TRUE(client.tapCaption("提交任务"));
    ASSERT_TRUE(client.runUntil([&] { return quests->valid_quest_list_.count(2) != 0; }, "the next quest"));
    ASSERT_TRUE(client.runUntil([&] { return silver() == before + first.RewardSilver; }, "the silver reward"));
    EXPECT_FALSE(quests->cur_quest_list_.count(1));
    if (quests->npcview_) {
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("npc_close"));
    }
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption(propQuest().get(2)->Name) != nullptr; },
                                "the next quest in the tracker"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("road-next-quest"));
    kztest::WorldSeed stored(servers.gameData());
    const int64_t own = players()->get_player_owner_model()->get_player_id().value_or(0);
    EXPECT_EQ(stored.roleValue(own, "max_finish_main_task_id"), 1);
    EXPECT_EQ(stored.roleValue(own, "silver"), before + first.RewardSilver);
}

}  // namespace
