// A field duel as the player fights it on the local game server: 悟空 in town 101 challenges 八戒
// (a second player on its own connection) and the challenge is taken (the game server's control
// file starts the duel, as an accepted challenge does). Both are taken into the duel stage;
// 悟空, the challenger, fights from the left end with the keys, its every command going through
// the server and back, towards 八戒 facing it from the right end. 八戒 stands still; once it
// falls the duel is 悟空's, its client reports the win with 八戒's name and goes back to town.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/core/InputListener.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPK.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OtherPlayer.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleFieldForPK> duel_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? std::dynamic_pointer_cast<KzBattleFieldForPK>(scene->battle_field_) : nullptr;
}

class Duel : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        wukong = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        bajie = seed.role("bajie", "八戒", 2, TOWN, 21, 10);
        seed.level(wukong, 29);
        seed.finished(wukong, 23);
        seed.level(bajie, 1);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    // One round of the keys: towards the opponent, facing it, then the attack key.
    void fight_round(KzBattleFieldForPK& duel, const KzBattleRole& opponent) {
        const auto& own = duel.owner_role_;
        const double dx = opponent.get_x() - own->get_x(), dz = opponent.get_z() - own->get_z();
        std::vector<engine::KeyCode> keys;
        if (std::abs(dx) > 110) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 18) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        if (keys.empty() && (dx > 0) != (own->get_face() > 0))
            keys.push_back(dx > 0 ? engine::KeyCode::ArrowRight : engine::KeyCode::ArrowLeft);
        if (keys.empty()) keys.push_back(engine::KeyCode::J);
        for (auto k : keys) client.driver().keyPressed(k);
        client.step(6);
        for (auto k : keys) client.driver().keyReleased(k);
        client.step(2);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t wukong = 0, bajie = 0;
};

TEST_F(Duel, TheChallengerFightsThroughTheRelayAndWins) {
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    e2e::OtherPlayer other(servers.gamePort(), "bajie");
    ASSERT_TRUE(other.join());
    servers.gameControl("{\"duels\": [{\"challenger\": " + std::to_string(wukong) +
                        ", \"challenged\": " + std::to_string(bajie) + "}]}");

    // 八戒's side of the start: into the duel stage, its data, ready.
    ASSERT_TRUE(other.expect(ST_NTF_TELEPORT));
    korin::Packet arrived(PT_NTF_TELEPORT_COMPLETE);
    arrived.writeUint(static_cast<uint32_t>(-3));
    other.send(arrived);
    ASSERT_TRUE(other.expect(ST_ENTER_STAGE));
    other.send(korin::Packet(PT_BATTLE_READY));

    ASSERT_TRUE(client.runUntil([] { return duel_shown() && duel_shown()->owner_role_; }, "the duel field", 30));
    auto duel = duel_shown();
    EXPECT_EQ(duel->scene_id_, SCENE_ID_SPARRING);
    ASSERT_TRUE(client.runUntil([&] { return duel->is_running_state(); }, "the server's start", 30));
    EXPECT_TRUE(std::dynamic_pointer_cast<KzBattleServerDriver>(duel->battle_timeline_->get_driver()));
    const auto& own = duel->owner_role_;
    EXPECT_EQ(own->get_team_id(), 1) << "the challenger";
    EXPECT_EQ(own->get_face(), 1) << "from the left end";
    std::shared_ptr<KzBattleRole> opponent;
    for (const auto& r : duel->roles_)
        if (r != own) opponent = r;
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->get_model()->get_hp(), opponent->get_model()->get_max_hp());
    EXPECT_GT(opponent->get_x(), own->get_x());
    EXPECT_EQ(opponent->get_face(), -1);

    bool shot = false;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (duel->game_state_ != KzBattleFieldState::RUNNING) return true;
            fight_round(*duel, *opponent);
            if (!shot && opponent->get_model()->get_hp() < opponent->get_model()->get_max_hp()) {
                // The enemy panel follows every 0.2 s of battle time.
                const auto max_hp = static_cast<int>(opponent->get_model()->get_max_hp());
                const std::string full = std::to_string(max_hp) + "/" + std::to_string(max_hp);
                EXPECT_TRUE(client.runUntil([&] { return !client.findCaption(full); }, "the enemy panel's hit points", 5));
                shot = client.screenshot("duel");
                EXPECT_TRUE(shot);
            }
            return false;
        },
        "八戒 falls", 90));
    EXPECT_EQ(duel->game_state_, KzBattleFieldState::WIN);
    EXPECT_TRUE(shot) << "no hit";
    // The win reported, the stage left: back in town.
    ASSERT_TRUE(client.runUntil([] { return e2e::inTown(TOWN); }, "town 101 again", 30));
}

}  // namespace
