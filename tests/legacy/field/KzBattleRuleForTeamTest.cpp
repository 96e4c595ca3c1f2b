#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>

#include "platform/engine/core/Director.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"
#include "src/legacy/BattleField/KzBattleLockstep.hpp"
#include "src/legacy/BattleField/KzBattleRuleForTeam.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "tests/legacy/field/FieldFixture.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

// Stage 10104: two rooms of two waves.
constexpr int TWO_ROOMS = 10104;

// A team battle of three players on a stage field with the team rule, g_socket connected to a
// server that keeps what the client sends; the test plays the server's relay. The own
// character is player 7; its teammates 八戒 (8, level 12) and 沙僧 (9, level 15).
class TeamRuleTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        ASSERT_TRUE(until([&] { return capture.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }));
        frame("act_exit_0000", 120, 160);
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, TWO_ROOMS);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM};
        field = std::make_shared<KzBattleFieldForPass>(scene.get(), bundle);
    }
    void TearDown() override {
        FieldFixture::TearDown();
        engine::Director::instance().setAnimationInterval(1.0 / 60);
    }
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(1.0 / 60);
        }
        return true;
    }
    // A player of the battle data with its one fighter (a character of job 1).
    static void write_player(korin::Packet& p, uint32_t player, const std::string& name, uint32_t partner,
                             int32_t level) {
        namespace A = KzAttrCode;
        p.writeUint(player);
        p.writeInt(1);
        p.writeUint(player);
        p.writeString(name);
        p.writeUint(partner);
        p.writeUint(1);  // partner type: player
        p.writeUint(player);
        p.writeUint(player);
        p.writeInt(1);
        p.writeUint(1);
        const std::vector<std::pair<uint16_t, int32_t>> values = {
            {A::LV, level}, {A::MAX_HP, 50000}, {A::MELEE_ATK, 400}, {A::MELEE_DEF, 50}};
        p.writeUbyte(static_cast<uint8_t>(values.size()));
        for (const auto& [code, value] : values) {
            p.writeUshort(code);
            p.writeInt(value);
        }
        p.writeUint(0);
    }
    static korin::Packet team_data() {
        const BattleData d = BattleData::of_stage(TWO_ROOMS);
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(d.scene);
        p.writeUint(3);
        write_player(p, 7, "悟空", 7001, 10);
        write_player(p, 8, "八戒", 7002, 12);
        write_player(p, 9, "沙僧", 7003, 15);
        p.writeUint(static_cast<uint32_t>(d.rooms.size()));
        for (const auto& room : d.rooms) {
            p.writeUint(static_cast<uint32_t>(room.size()));
            for (const auto& wave : room) {
                p.writeUint(wave.group);
                p.writeUint(0);
                p.writeUint(static_cast<uint32_t>(wave.monsters.size()));
                for (const auto& m : wave.monsters) BattleData::write_monster(p, m);
            }
        }
        return p;
    }
    void ready(uint32_t seed) {
        deliver(world_test::incoming(ST_BATTLE_READY, [&](korin::Packet& p) {
            p.writeUint(0);
            p.writeUint(seed);
        }));
    }
    // One drive of the next tick, then 100 ms of frames.
    void drive_once() {
        const uint32_t t = ++tick;
        deliver(world_test::incoming(ST_BATTLE_DRIVE, [t](korin::Packet& p) {
            p.writeUint(t);
            p.writeUint(0);
        }));
        for (int f = 0; f < 6; ++f) driver.step(1.0 / 60);
    }
    bool drive_until(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most && !done(); ++i) drive_once();
        return done();
    }
    static std::array<double, KzBattleUtil::RANDOM_TABLE_SIZE> table_of(uint32_t seed) {
        KzBattleUtil::reset_random(seed);
        std::array<double, KzBattleUtil::RANDOM_TABLE_SIZE> t{};
        std::copy(KzBattleUtil::random_table().begin(), KzBattleUtil::random_table().end(), t.begin());
        KzBattleUtil::reset_random(seed + 1);
        return t;
    }
    bool table_is(const std::array<double, KzBattleUtil::RANDOM_TABLE_SIZE>& t) const {
        return std::equal(t.begin(), t.end(), KzBattleUtil::random_table().begin());
    }
    std::shared_ptr<KzBattleRole> player(int64_t id) const {
        for (const auto& r : field->roles_)
            if (r->get_model()->get_player_id() == id && r->get_partner_type() == PARTNER_TYPE_PLAYER) return r;
        return nullptr;
    }
    std::vector<std::shared_ptr<KzBattleRole>> live_monsters() const {
        std::vector<std::shared_ptr<KzBattleRole>> out;
        for (const auto& r : field->roles_)
            if (r->is_monster() && !r->is_dead()) out.push_back(r);
        return out;
    }
    // Into the first room's fight: the data, the count-down, the ready request and the start.
    void start_team_battle(uint32_t seed) {
        field->init();
        ASSERT_TRUE(until([&] { return capture.count(PT_NTF_TELEPORT_COMPLETE) == 1; }));
        deliver(team_data());
        ASSERT_TRUE(until([&] { return capture.count(PT_BATTLE_READY) == 1; }, 10)) << running_step();
        EXPECT_FALSE(field->is_game_started()) << "the first wave waits for the server's start";
        ready(seed);
        ASSERT_TRUE(field->is_running_state());
        ASSERT_TRUE(std::dynamic_pointer_cast<KzBattleServerDriver>(field->battle_timeline_->get_driver()));
    }

    world_test::Capture capture{{PT_NTF_TELEPORT_COMPLETE, PT_BATTLE_READY, PT_BATTLE_CMD}};
    int port_ = 0;
    uint32_t tick = 0;
};

// The rule's set-up: the lockstep senders and ready step, no dramas and no skill guide, 50
// frames a second; the teammates on the two friend panels with name, two spaces and level.
TEST_F(TeamRuleTest, TeammatesFillTheFriendPanelsAndTheBattleRunsAtFiftyFrames) {
    ASSERT_NO_FATAL_FAILURE(start_team_battle(5));
    EXPECT_TRUE(dynamic_cast<KzBattleLockstepSender*>(field->sender_.get()));
    for (const char* step : {KzBattleFieldTask::DRAMA_AT_BEGIN, KzBattleFieldTask::DRAMA_AT_END,
                             KzBattleFieldTask::CREATE_GUIDE})
        EXPECT_FALSE(field->task_classes_.count(step)) << step;
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), KzBattleRuleForTeam::FRAME_INTERVAL);
    struct Panel {
        const char* name;
        const char* text;
    };
    for (const Panel p : {Panel{"friend1", "八戒  12级"}, Panel{"friend2", "沙僧  15级"}}) {
        auto panel = field->layout_field(p.name);
        ASSERT_TRUE(panel) << p.name;
        EXPECT_TRUE(panel->is_visible()) << p.name;
        EXPECT_EQ(panel->field_as<UILabel>("level")->get_string(), p.text);
    }
    EXPECT_EQ(field->my_team_.size(), 3u) << "every player's fighter is of the own side";
}

// Every room's first wave waits for the server's start and refills the random table from its
// seed; the room's later wave goes on without one. A teammate's hits and the monsters' own
// commands apply at once, with nothing sent; a teammate on the exit walks the team out.
TEST_F(TeamRuleTest, EachRoomStartsFromTheServersSeedAndHitsApplyLocally) {
    const auto first = table_of(1111), second = table_of(2222);
    ASSERT_NO_FATAL_FAILURE(start_team_battle(1111));
    EXPECT_TRUE(table_is(first));
    auto mate = player(8);
    ASSERT_TRUE(mate);
    ASSERT_TRUE(drive_until([&] { return !live_monsters().empty(); }));
    auto victim = live_monsters().front();
    const double hp = victim->get_model()->get_hp();
    field->send_hp(*mate, *victim, 10);
    drive_once();
    EXPECT_EQ(victim->get_model()->get_hp(), hp - 10) << "a teammate's hit counts here";

    // Both waves of room 1 cleared by the teammate.
    ASSERT_TRUE(drive_until([&] {
        if (running_step() == KzBattleFieldTask::WAVE_START)
            for (const auto& m : live_monsters()) field->send_hp(*mate, *m, 999999);
        return running_step() == KzBattleFieldTask::ROOM_END;
    })) << running_step();
    EXPECT_EQ(capture.count(PT_BATTLE_READY), 1u) << "the second wave started without a handshake";
    EXPECT_EQ(capture.count(PT_BATTLE_CMD), 0u) << "no hit went to the server";

    ASSERT_TRUE(field->stage_exiter_);
    mate->set_position(field->stage_exiter_->x_, field->stage_exiter_->z_);
    ASSERT_TRUE(drive_until([&] { return !field->is_game_started(); }, 40)) << "the room's end stops the game";
    const auto [x, z] = field->get_born_pos();
    for (const auto& r : field->my_team_) EXPECT_EQ(r->get_x(), x);
    // The next room's monsters come in battle frames, which the drives of the room before grant
    // (the server drives it until every client is ready); then the ready request crosses the socket.
    ASSERT_TRUE(drive_until([&] { return running_step() == KzBattleFieldTask::SEND_READY; }, 100))
        << running_step();
    ASSERT_TRUE(until([&] { return capture.count(PT_BATTLE_READY) == 2; }, 30)) << running_step();
    EXPECT_EQ(field->model_->current_room_, 2);
    ready(2222);
    EXPECT_TRUE(field->is_running_state());
    EXPECT_TRUE(table_is(second)) << "the second room's seed";
}

// A fallen teammate stays on the floor, grey and idle, out of reach of hits; the battle goes on.
TEST_F(TeamRuleTest, AFallenTeammateStaysGreyAndTheBattleGoesOn) {
    ASSERT_NO_FATAL_FAILURE(start_team_battle(7));
    auto mate = player(9);
    ASSERT_TRUE(mate);
    field->send_hp(*field->owner_role_, *mate, 999999);
    ASSERT_TRUE(drive_until([&] { return mate->is_dead(); }, 5));
    EXPECT_FALSE(field->collision_manager_->find(*mate->get_oid())) << "out of reach of hits";
    // Its removal comes once it has lain a while: it stays, no longer counted as dead.
    ASSERT_TRUE(drive_until([&] { return !mate->get_model()->is_dead(); }, 60));
    EXPECT_NE(std::find(field->roles_.begin(), field->roles_.end(), mate), field->roles_.end());
    EXPECT_FALSE(mate->get_model()->is_dead());
    EXPECT_EQ(mate->get_state(), KzBattleRoleState::IDLE);
    ASSERT_FALSE(mate->rawanimates_.empty());
    for (const auto& a : mate->rawanimates_) EXPECT_EQ(a->getShaderProgram(), KzShaderMng::get_gray_shader());
    EXPECT_TRUE(field->is_running_state()) << "two main fighters of the team live";
}

}  // namespace
