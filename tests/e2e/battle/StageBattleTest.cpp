// A stage battle as a player plays it, against the real local game server: a role logged in
// through the login screens walks into the dungeon entrance of town 101, the stage list comes,
// stage 10101 is entered, the server's battle data builds the field, the opening drama plays
// and is tapped through, the count-down runs, and the fighter walks and attacks with the keys
// and the gamepad's buttons until every monster of every wave is dead and the battle has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "platform/engine/core/InputListener.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzLayerMap.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;
constexpr int STAGE = 10101;

std::shared_ptr<KzBattleField> field_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

class StageBattle : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        seed.level(own_, 10);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    KzBattleField& field() { return *field_shown(); }

    // The living monsters of the field, nearest to the own fighter first.
    std::vector<std::shared_ptr<KzBattleRole>> enemies() {
        std::vector<std::shared_ptr<KzBattleRole>> out;
        auto& f = field();
        const auto& own = f.owner_role_;
        for (const auto& role : f.roles_)
            if (role && own && role->get_team_id() != own->get_team_id() && !role->is_dead())
                out.push_back(role);
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
            return std::abs(a->get_x() - own->get_x()) < std::abs(b->get_x() - own->get_x());
        });
        return out;
    }

    // Holds the direction keys that walk the fighter towards the point for a few frames.
    void walk_towards(double x, double z) {
        const auto& own = field().owner_role_;
        const double dx = x - own->get_x(), dz = z - own->get_z();
        std::vector<engine::KeyCode> keys;
        if (std::abs(dx) > 60) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 12) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        if (keys.empty()) keys.push_back(dx > 0 ? engine::KeyCode::ArrowRight : engine::KeyCode::ArrowLeft);
        for (auto k : keys) client.driver().keyPressed(k);
        client.step(6);
        for (auto k : keys) client.driver().keyReleased(k);
        client.step();
    }

    // One round of the fight against the nearest monster: close in, face it, then attack by
    // the attack button's touch and the attack key, and now and then a skill key.
    void fight_round(int round) {
        auto targets = enemies();
        if (targets.empty()) {
            client.step(10);
            return;
        }
        const auto& target = targets.front();
        const auto& own = field().owner_role_;
        const double dx = target->get_x() - own->get_x(), dz = target->get_z() - own->get_z();
        if (std::abs(dx) > 110 || std::abs(dz) > 18 || (dx > 0) != (own->get_face() > 0)) {
            walk_towards(target->get_x() - (dx > 0 ? 70 : -70), target->get_z());
            if ((dx > 0) != (own->get_face() > 0)) walk_towards(target->get_x(), own->get_z());
            return;
        }
        if (round % 2 == 0) {
            ASSERT_TRUE(client.tap("normal_attack"));
        } else {
            client.driver().keyPressed(engine::KeyCode::J);
            client.step();
            client.driver().keyReleased(engine::KeyCode::J);
        }
        if (round % 9 == 4) {
            client.driver().keyPressed(engine::KeyCode::U);
            client.step();
            client.driver().keyReleased(engine::KeyCode::U);
        }
        client.step(8);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(StageBattle, TheFirstStageIsEnteredFromTownAndFoughtToItsEnd) {
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));

    // The dungeon entrance of the town asks the server for the town's stages.
    auto entrance = KzLayerMap::current()->get_instance_enter();
    ASSERT_TRUE(entrance);
    ASSERT_EQ(entrance->enter_id_, STAGE);
    // The town takes taps once its NPCs stand.
    ASSERT_TRUE(client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs"));
    client.runFor(1);
    ASSERT_TRUE(e2e::walkInto(client, *entrance));
    auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER);
    ASSERT_TRUE(scenes);
    ASSERT_TRUE(client.runUntil(
        [&] {
            const auto& list = scenes->stage_list_of(KzStageKind::NORMAL);
            return !list.empty() && list.front().stage_id_ == STAGE;
        },
        "the town's stage list", 20));
    // The stage chosen from the list: the scene controller's stage entry.
    scenes->send_enter_stage(STAGE);

    // The server's teleport notice opens the battle scene; its battle data builds the field.
    ASSERT_TRUE(client.runUntil([&] { return field_shown() && field().owner_role_ != nullptr; },
                                "the battle field with the own fighter", 30));
    EXPECT_EQ(field().scene_id_, STAGE);
    EXPECT_EQ(field().model_->max_room_, 1);
    EXPECT_EQ(field().model_->max_wave_, 2);
    EXPECT_EQ(field().owner_role_->get_model()->get_player_id(), own_);

    // The opening drama: the conversation panel speaks, a tap skips a step.
    ASSERT_TRUE(client.runUntil(
        [&] { return client.findCaption("五行山……五百年前，俺老孙就被压在这座山下。") != nullptr; },
        "the opening drama's first words", 30));
    client.runFor(0.6);
    ASSERT_TRUE(client.screenshot("battle-drama"));
    EXPECT_TRUE(field().playing_drama_);
    const double screen_w = client.driver().director().getVisibleSize().width;
    const double screen_h = client.driver().director().getVisibleSize().height;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (!field().playing_drama_) return true;
            client.tapAt(engine::Vec2(screen_w / 2, screen_h / 2));
            client.runFor(0.6);
            return false;
        },
        "the drama tapped through", 30));

    // The count-down over the map, the panels and the gamepad.
    ASSERT_TRUE(client.runUntil([&] { return field().count_down_ != nullptr; }, "the count-down", 20));
    client.runFor(1.2);
    ASSERT_TRUE(client.find("normal_attack"));
    ASSERT_TRUE(client.screenshot("battle-start"));
    ASSERT_TRUE(client.runUntil([&] { return field().is_running_state(); }, "the fight's start", 20));

    // The fight: the gamepad's button and the keys until every wave's monsters are dead.
    bool fight_shot = false;
    int round = 0;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (field().game_state_ != KzBattleFieldState::RUNNING) return true;
            fight_round(round++);
            if (!fight_shot && field().combo_count_ >= 3) {
                fight_shot = client.screenshot("battle-fight");
                EXPECT_TRUE(fight_shot);
            }
            return false;
        },
        "every monster of every wave dead", 240));
    EXPECT_TRUE(fight_shot) << "no chain of three hits";
    EXPECT_EQ(field().game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(field().model_->current_wave_, 2);
    EXPECT_TRUE(enemies().empty());

    // The end: the closing drama, then the battle waits for its result to be sent.
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (field().playing_drama_) client.tapAt(engine::Vec2(screen_w / 2, screen_h / 2));
            return field().end_task_flow_ == nullptr;
        },
        "the battle's end", 60));
    std::ifstream log(Log::path());
    const std::string battle_log((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(battle_log.find("start task: battle_end"), std::string::npos);
    EXPECT_NE(battle_log.find("start task: drama_at_end"), std::string::npos);
}

}  // namespace
