#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/engine/core/Director.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPK.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/field/FieldFixture.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

constexpr int DUEL = SCENE_ID_SPARRING;

// A duel field on its battle scene, g_socket connected to a server that keeps what the client
// sends. The own character (partner 7001, player 7) and its opponent (partner 7002, player 8,
// "八戒") are both players of the battle data; the test plays the server's relay.
class PKFieldTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        KzSession::make_members({"KzSceneController"});
        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        ASSERT_TRUE(until([&] { return capture.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }));
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, DUEL);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        pk = std::make_shared<KzBattleFieldForPK>(scene.get(), nullptr);
        field = pk;
    }
    void TearDown() override {
        pk.reset();
        FieldFixture::TearDown();
        KzSession::set_member("KzSceneController", nullptr);
    }
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(1.0 / 60);
        }
        return true;
    }
    static void write_fighter(korin::Packet& p, uint32_t player, const std::string& name, uint32_t partner,
                              uint32_t oid, int32_t team, int32_t hp) {
        namespace A = KzAttrCode;
        p.writeUint(player);
        p.writeInt(1);
        p.writeUint(player);
        p.writeString(name);
        p.writeUint(partner);
        p.writeUint(1);  // partner type: player
        p.writeUint(oid);
        p.writeUint(oid);
        p.writeInt(team);
        p.writeUint(1);  // job
        const std::vector<std::pair<uint16_t, int32_t>> values = {
            {A::LV, 10}, {A::MAX_HP, hp}, {A::HP, hp}, {A::MELEE_ATK, 400}, {A::MELEE_DEF, 50}};
        p.writeUbyte(static_cast<uint8_t>(values.size()));
        for (const auto& [code, value] : values) {
            p.writeUshort(code);
            p.writeInt(value);
        }
        p.writeUint(0);
    }
    // The duel's battle data: two players, no monsters. own_first: the own character is the
    // first player (team 1), else the second (team -1).
    korin::Packet duel_data(bool own_first, int32_t hp = 500) const {
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(DUEL);
        p.writeUint(2);
        if (own_first) {
            write_fighter(p, 7, "悟空", 7001, 7, 1, hp);
            write_fighter(p, 8, "八戒", 7002, 8, -1, hp);
        } else {
            write_fighter(p, 8, "八戒", 7002, 8, 1, hp);
            write_fighter(p, 7, "悟空", 7001, 7, -1, hp);
        }
        p.writeUint(0);  // rooms
        return p;
    }
    // The server's drive of the tick with the commands (sender's ms 0).
    void drive(uint32_t tick, const std::vector<std::string>& commands = {}) {
        deliver(world_test::incoming(ST_BATTLE_DRIVE, [&](korin::Packet& p) {
            p.writeUint(tick);
            p.writeUint(static_cast<uint32_t>(commands.size()));
            for (const auto& c : commands) {
                p.writeUint(0);
                p.writeString(c);
            }
        }));
    }
    // Drives tick after tick, 100 ms of frames each, until the condition holds.
    bool drive_until(const std::function<bool()>& done, uint32_t& tick, int most = 400) {
        for (int i = 0; i < most && !done(); ++i) {
            drive(++tick);
            for (int f = 0; f < 6; ++f) driver.step(1.0 / 60);
        }
        return done();
    }
    // Starts the field and plays it to its running state: the data, the ready step's request,
    // the server's start.
    void start_duel(bool own_first) {
        pk->init();
        ASSERT_TRUE(until([&] { return capture.count(PT_NTF_TELEPORT_COMPLETE) == 1; }));
        deliver(duel_data(own_first));
        ASSERT_TRUE(until([&] { return capture.count(PT_BATTLE_READY) == 1; }, 10)) << running_step();
        EXPECT_FALSE(pk->is_game_started()) << "the duel waits for the server's start";
        deliver(world_test::incoming(ST_BATTLE_READY, [](korin::Packet& p) { p.writeUint(0); }));
        ASSERT_TRUE(pk->is_running_state());
        ASSERT_TRUE(std::dynamic_pointer_cast<KzBattleServerDriver>(pk->battle_timeline_->get_driver()));
    }
    std::shared_ptr<KzBattleRole> role_of(int64_t player) const {
        for (const auto& r : pk->roles_)
            if (r->get_model()->get_player_id() == player) return r;
        return nullptr;
    }
    std::string kill(int64_t player) const {
        return pk->command_manager_->pack(*role_of(player)->get_oid(), "update_hp", {"999999"});
    }

    world_test::Capture capture{
        {PT_NTF_TELEPORT_COMPLETE, PT_BATTLE_READY, PT_BATTLE_CMD, PT_STAGE_PASS, PT_EXIT_STAGE, PT_PING}};
    int port_ = 0;
    // The stage exits the client has asked of the server so far. The capture takes packets on
    // its own thread: only once the link is flushed does it hold all that the client sent.
    size_t exits() {
        EXPECT_TRUE(world_test::flush_link(capture, driver));
        return capture.count(PT_EXIT_STAGE);
    }
    std::shared_ptr<KzBattleFieldForPK> pk;
};

// Both fighters enter with twice their hit points; the first stands where the scene puts it
// facing right, the second at the mirrored place facing left.
TEST_F(PKFieldTest, FightersEnterWithDoubleHitPointsFacingEachOtherFromBothEnds) {
    pk->init();
    ASSERT_TRUE(until([&] { return capture.count(PT_NTF_TELEPORT_COMPLETE) == 1; }));
    deliver(duel_data(false));
    const auto& players = pk->model_->players_;
    ASSERT_EQ(players.size(), 2u);
    const KzAttackerModel& first = *players[0].models_.at(0);
    const KzAttackerModel& second = *players[1].models_.at(0);
    const KzSceneRecord& scene_record = prop_scenes().get(DUEL);
    const double floor = static_cast<double>(scene_record.tile_width * scene_record.grid_width);
    for (const KzAttackerModel* m : {&first, &second}) {
        EXPECT_EQ(m->get_hp(), 1000);
        EXPECT_EQ(m->get_max_hp(), 1000);
    }
    EXPECT_EQ(first.get_face(), 1);
    EXPECT_EQ(second.get_face(), -1);
    EXPECT_EQ(first.get_born_x(), static_cast<double>(scene_record.enter_pos.at(0).x * scene_record.grid_width));
    EXPECT_EQ(second.get_born_x(), floor - first.get_born_x());
}

// The own fighter's command goes to the server and changes nothing until a drive brings it
// back; then it runs on this client at the drive's tick.
TEST_F(PKFieldTest, AnOwnCommandTakesEffectOnlyWhenTheDriveBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(start_duel(true));
    auto opponent = role_of(8);
    ASSERT_TRUE(opponent);
    pk->owner_role_->get_sender()->send(*opponent->get_oid(), "update_hp", {"300"});
    ASSERT_TRUE(until([&] { return capture.count(PT_BATTLE_CMD) == 1; }));
    auto sent = capture.first(PT_BATTLE_CMD);
    const std::string text = sent->readString();
    EXPECT_EQ(text, pk->command_manager_->pack(*opponent->get_oid(), "update_hp", {"300"}));
    EXPECT_EQ(sent->readUint(), 0u);
    for (int f = 0; f < 30; ++f) driver.step(1.0 / 60);
    EXPECT_EQ(opponent->get_model()->get_hp(), 1000) << "not before the server relays it";
    drive(1, {text});
    uint32_t tick = 1;
    ASSERT_TRUE(drive_until([&] { return opponent->get_model()->get_hp() == 700; }, tick, 5));
}

// The end is judged from the own fighter's side, on whichever team it stands: the winner
// reports the opponent's name and leaves, the loser only leaves.
TEST_F(PKFieldTest, TheWinnerOnEitherTeamReportsTheOpponentAndBothLeave) {
    struct Case {
        bool own_first;
        bool own_wins;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.own_first ? "own on team 1" : "own on team -1") +
                     (c.own_wins ? ", the opponent falls" : ", the own fighter falls"));
        if (pk->is_game_started() || pk->game_state_ != KzBattleFieldState::IDLE) {
            pk->destroy();
            scene->destroy();
            scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, DUEL);
            driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
            driver.step(0);
            pk = std::make_shared<KzBattleFieldForPK>(scene.get(), nullptr);
            field = pk;
        }
        const size_t teleports = capture.count(PT_NTF_TELEPORT_COMPLETE);
        const size_t readies = capture.count(PT_BATTLE_READY);
        const size_t passes = capture.count(PT_STAGE_PASS);
        const size_t exits_before = exits();
        pk->init();
        ASSERT_TRUE(until([&] { return capture.count(PT_NTF_TELEPORT_COMPLETE) == teleports + 1; }));
        deliver(duel_data(c.own_first));
        ASSERT_TRUE(until([&] { return capture.count(PT_BATTLE_READY) == readies + 1; }, 10));
        deliver(world_test::incoming(ST_BATTLE_READY, [](korin::Packet& p) { p.writeUint(0); }));
        ASSERT_TRUE(pk->is_running_state());
        uint32_t tick = 0;
        drive(++tick, {kill(c.own_wins ? 8 : 7)});
        ASSERT_TRUE(drive_until([&] { return exits() == exits_before + 1; }, tick)) << pk->game_state_;
        EXPECT_EQ(pk->game_state_, c.own_wins ? KzBattleFieldState::WIN : KzBattleFieldState::LOSE);
        if (c.own_wins) {
            ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_PASS) == passes + 1; }));
            auto pass = capture.last(PT_STAGE_PASS);
            EXPECT_EQ(pass->readUint(), static_cast<uint32_t>(DUEL));
            EXPECT_EQ(pass->readString(), KzStageResult::digest_of(DUEL));
            EXPECT_EQ(pass->readString(), "八戒");
            EXPECT_EQ(pass->remaining(), 0u);
        } else {
            for (int f = 0; f < 30; ++f) driver.step(1.0 / 60);
            ASSERT_TRUE(world_test::flush_link(capture, driver));
            EXPECT_EQ(capture.count(PT_STAGE_PASS), passes) << "the loser reports nothing";
        }
    }
}

}  // namespace
