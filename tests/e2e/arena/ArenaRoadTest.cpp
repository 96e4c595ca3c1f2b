// The offline arena as a player reaches it, against the real local game server: the day's
// arena task in the quest tracker leads through the daily pane to the arena screen; a challenge
// is bought and the record board lists the stored fights, latest first; the hero board lists
// the ladder; a tap on the stored role at the top challenges it, the fight runs in the arena
// stage with both fighters under the client's AI, the result box shows the win, the server
// swaps the two places, and OK leads back to the town.
#include <gtest/gtest.h>

#include "src/legacy/Athletic/KzAthleticController.hpp"
#include "src/legacy/Athletic/KzAthleticHeroBoard.hpp"
#include "src/legacy/Athletic/KzAthleticView.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleFieldForAthletics.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleFieldForAthletics> arena_field() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? std::dynamic_pointer_cast<KzBattleFieldForAthletics>(scene->battle_field_) : nullptr;
}

// The text of the result box on the top layer, empty while none shows.
std::string result_box() {
    auto layers = kz_layer_mng();
    if (!layers || !layers->layer_top_) return "";
    for (const auto& [raw, child] : layers->layer_top_->children())
        if (auto alert = std::dynamic_pointer_cast<KzAlert>(child); alert && alert->msg_label_)
            return alert->msg_label_->get_string().value_or("");
    return "";
}

TEST(ArenaRoad, AChallengeOfAStoredRoleIsFoughtUnderAIAndTheServerSwapsThePlaces) {
    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own = 0, peer = 0;
    {
        // The player, past the daily quests' level with the day's arena task under way, and a
        // weaker stored role at the top of the ladder, four more between them.
        kztest::WorldSeed seed(servers.gameData());
        own = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own, 55);
        seed.finished(own, 100000);
        seed.daily(own, 0, QUEST_ATHLETIC, QUEST_ACCEPT);
        peer = seed.role("bajie", "八戒", 2, TOWN, 14, 12);
        seed.level(peer, 25);
        seed.finished(peer, 23);
        seed.arena(peer, 1);
        const char* names[] = {"沙僧", "白龙", "红孩儿", "牛魔王"};
        for (int i = 0; i < 4; ++i) {
            const int64_t other =
                seed.role("peer" + std::to_string(i), names[i], 1 + (i % 4), TOWN, 16 + i, 12);
            seed.level(other, 30 + i);
            seed.finished(other, 23);
            seed.arena(other, 2 + i);
        }
        seed.arena(own, 6);
        // Two earlier fights: a lost challenge an hour ago, a defence won two minutes ago.
        const int64_t now = tools::world::Context::now();
        seed.arenaFight(own, true, peer, "八戒", false, 6, 6, now - 3600);
        seed.arenaFight(own, false, peer, "八戒", true, 6, 6, now - 120);
    }
    ASSERT_TRUE(servers.start()) << servers.error();
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(e2e::noWait(client));

    // The tracker's daily task opens the daily pane; its "前往任务" leads to the arena.
    auto daily = kz_daily_quest_controller();
    ASSERT_TRUE(client.runUntil([&] { return daily->daily_status_.has_value(); }, "the daily state"));
    auto hud = e2e::townHud();
    ASSERT_TRUE(hud && hud->ui_quest_);
    client.tapAt(e2e::nodeCentre(*hud->ui_quest_->quest_bg_), *hud->ui_quest_);
    ASSERT_TRUE(client.runUntil([&] { return daily->daily_view_ != nullptr; }, "the daily pane"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("daily_ok"));
    auto arena = kz_athletic_controller();
    ASSERT_TRUE(arena);
    ASSERT_TRUE(client.runUntil([&] { return arena->athletic_view_ != nullptr; }, "the arena screen"));
    client.runFor(0.5);
    ASSERT_TRUE(client.findCaption("排名：6")) << client.describeScreen();
    ASSERT_EQ(arena->challenge_list_len_, 5u) << "the five places above";
    ASSERT_TRUE(client.findCaption("今日剩余次数：10"));
    ASSERT_TRUE(client.findCaption("八戒  25级"));
    ASSERT_TRUE(client.screenshot("arena"));

    // One more challenge bought (free with the shipped prices): the server counts it.
    ASSERT_TRUE(client.tap("athletic_add_time"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("增加挑战次数需要0元宝") != nullptr; },
                                "the purchase question"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("今日剩余次数：11") != nullptr; },
                                "the challenge bought"));
    EXPECT_EQ(arena->add_time_, 4u);

    // The record board: the latest fight first.
    ASSERT_TRUE(client.tap("athletic_record"));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("战报信息") != nullptr; }, "the record board"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("2分钟前 八戒挑战了你, 你获胜了!排名不变"));
    ASSERT_TRUE(client.findCaption("1小时前 你挑战了八戒, 你战败了!排名不变"));
    ASSERT_TRUE(client.screenshot("arena-records"));
    ASSERT_TRUE(client.tap("athletic_record_close"));
    client.runFor(0.3);

    // The hero board lists the ladder in order.
    ASSERT_TRUE(client.tap("athletic_hero_board"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto view = arena->athletic_view_;
            return view && std::dynamic_pointer_cast<KzAthleticHeroBoard>(view->pop_layer) != nullptr;
        },
        "the hero board"));
    client.runFor(0.3);
    ASSERT_TRUE(client.find("athletic_hero_1") && client.find("athletic_hero_6"));
    ASSERT_TRUE(client.findCaption("八戒"));
    ASSERT_TRUE(client.screenshot("arena-heroes"));
    ASSERT_TRUE(client.tap("athletic_hero_close"));
    client.runFor(0.3);

    // The stored role above is the first opponent: a tap on its figure challenges it.
    auto view = arena->athletic_view_;
    ASSERT_TRUE(view && !view->challenge_list_.empty());
    ASSERT_EQ(arena->challenge_list_.front().player_id_, static_cast<uint32_t>(peer));
    const LegacyPoint at =
        view->challenge_list_.front()->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    client.tapAt(engine::Vec2(at.x, at.y + 40), *view->challenge_list_.front());
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto field = arena_field();
            return field && field->game_state_ == KzBattleFieldState::RUNNING && field->owner_role_;
        },
        "the arena fight", 40));
    auto field = arena_field();
    ASSERT_EQ(field->athletics_enemy_id_, std::optional<uint32_t>(static_cast<uint32_t>(peer)));
    auto opponent = field->find_role(field->model_->players_.front().models_.front()->get_oid());
    ASSERT_TRUE(opponent && opponent->get_ai()) << "the stored role fights under the client's AI";

    // The player's fighter under auto-fight too, up to the result box.
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("arena-battle"));
    ASSERT_TRUE(client.tap("auto_fight"));
    ASSERT_TRUE(
        client.runUntil([&] { return result_box().rfind("战斗胜利", 0) == 0; }, "the result box", 240))
        << result_box();
    kztest::WorldSeed after(servers.gameData());
    EXPECT_EQ(after.arenaRank(own), 1) << "the server moved the player up";
    EXPECT_EQ(after.arenaRank(peer), 6);
    EXPECT_EQ(after.number("SELECT COUNT(*) FROM arena_record WHERE role_id = ?", peer), 1);
    EXPECT_EQ(after.counterValue(own, COUNT_CTRL_DAILY_CHALLENGE), 10) << "eleven, one used";
    EXPECT_EQ(after.number("SELECT status FROM role_daily_quest WHERE role_id = ?", own), QUEST_FINISH)
        << "the day's arena task is done";
    ASSERT_TRUE(client.screenshot("arena-result"));

    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "the town again", 30));
}

}  // namespace
