// The arena's battle field: both sides' fighters at three times their hit points, the two
// sides mirrored and facing each other, the opponents under AI from the start, and every
// outcome reported with the arena result (opponent id, flag) without the defeat screen.
#include <gtest/gtest.h>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/BattleField/KzBattleFieldForAthletics.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

constexpr int ARENA = 10001;
constexpr uint32_t OWN_OID = 1;

// An opponent's character on the other side: its player id doubles as partner id.
struct Opponent {
    uint32_t player_id;
    uint32_t oid;
    int32_t max_hp;
};

void write_opponent(korin::Packet& p, const Opponent& o) {
    namespace A = KzAttrCode;
    p.writeUint(o.player_id);
    p.writeString("对手" + std::to_string(o.player_id));
    p.writeUint(o.player_id);  // partner id
    p.writeUint(1);            // partner type: player
    p.writeUint(o.oid);
    p.writeUint(0);
    p.writeInt(-1);  // the other side
    p.writeUint(2);  // combatant: a job
    const std::vector<std::pair<uint16_t, int32_t>> values = {{A::LV, 10},        {A::MAX_HP, o.max_hp},
                                                              {A::MELEE_ATK, 40}, {A::MAGIC_ATK, 40},
                                                              {A::MELEE_DEF, 50}, {A::MAGIC_DEF, 50}};
    p.writeUbyte(static_cast<uint8_t>(values.size()));
    for (const auto& [code, value] : values) {
        p.writeUshort(code);
        p.writeInt(value);
    }
    p.writeUint(0);  // skills
}

// The arena's battle data: the opponents first (one player entry each), then the own player;
// no rooms.
korin::Packet arena_data(const std::vector<Opponent>& opponents) {
    korin::Packet p(ST_ENTER_STAGE);
    p.writeUint(ARENA);
    p.writeUint(static_cast<uint32_t>(opponents.size() + 1));
    for (const auto& o : opponents) {
        p.writeUint(o.player_id);
        p.writeInt(1);
        write_opponent(p, o);
    }
    p.writeUint(1);
    p.writeInt(1);
    BattleData::write_player(p, 7001, 1, OWN_OID);
    p.writeUint(0);
    return p;
}

class ArenaFieldTest : public FieldFixture {
protected:
    KzBattleFieldForAthletics& arena() { return static_cast<KzBattleFieldForAthletics&>(*field); }
    void start(const std::vector<Opponent>& opponents) {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, ARENA);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        field = std::make_shared<KzBattleFieldForAthletics>(scene.get(), nullptr);
        field->init();
        deliver(arena_data(opponents));
    }
    bool until_fight() {
        return run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }, 60);
    }
    bool kill(int64_t oid) {
        field->sender_->send(oid, "update_hp", {"999999"});
        return run_until([&] {
            auto role = field->find_role(oid);
            return !role || role->is_dead();
        });
    }
    // The result as the field would send it now: (opponent id, flag), with its digest checked.
    std::pair<uint32_t, uint32_t> result() {
        const std::string key = get_protocol_key();
        auto packet = arena().pass_packet();
        EXPECT_EQ(packet.getType(), PT_STAGE_PASS);
        korin::PacketReader in(packet);
        EXPECT_EQ(in.readUint(), static_cast<uint32_t>(ARENA));
        EXPECT_EQ(in.readString(), strmd5(std::to_string(ARENA) + key));
        const uint32_t enemy = in.readUint();
        const uint32_t flag = in.readUint();
        EXPECT_EQ(in.readString(), strmd5(std::to_string(enemy) + std::to_string(flag) + key));
        EXPECT_FALSE(in.isBad());
        return {enemy, flag};
    }
};

TEST_F(ArenaFieldTest, BothSidesStandTripledMirroredAndFacingEachOther) {
    start({{2, 2, 1000}});
    ASSERT_TRUE(until_fight());
    auto own = field->find_role(OWN_OID);
    auto other = field->find_role(2);
    ASSERT_TRUE(own && other);
    EXPECT_DOUBLE_EQ(other->get_model()->get_hp(), 3000);
    EXPECT_DOUBLE_EQ(other->get_model()->get_max_hp(), 3000);
    EXPECT_DOUBLE_EQ(own->get_model()->get_max_hp(), 150000);
    const KzSceneRecord& record = prop_scenes().get(ARENA);
    const double floor = static_cast<double>(record.tile_width * record.grid_width);
    EXPECT_DOUBLE_EQ(other->get_model()->get_born_x(), floor - own->get_model()->get_born_x());
    EXPECT_EQ(own->get_model()->get_face(), 1);
    EXPECT_EQ(other->get_model()->get_face(), -1);
    // The opponent fights under the client's AI; the own fighter is the player's.
    EXPECT_TRUE(other->get_ai());
    EXPECT_FALSE(own->get_ai());
    EXPECT_TRUE(field->is_local_role(*other));
}

TEST_F(ArenaFieldTest, EveryOutcomeIsReportedWithTheOpponentAndNoDefeatScreen) {
    struct Case {
        const char* what;
        int64_t falls;  // the object that falls
        uint32_t flag;
    };
    for (const Case& c :
         std::vector<Case>{{"the opponent falls", 2, 1}, {"the own fighter falls", OWN_OID, 0}}) {
        SCOPED_TRACE(c.what);
        start({{2, 2, 1000}});
        ASSERT_TRUE(until_fight());
        ASSERT_TRUE(kill(c.falls));
        ASSERT_TRUE(run_until([&] { return !field->end_task_flow_ && !field->task_flow_; }, 20));
        EXPECT_EQ(result(), std::make_pair(2u, c.flag));
        EXPECT_EQ(defeat_screens(), 0u);
        field->destroy();
        field.reset();
        scene->destroy();
    }
}

TEST_F(ArenaFieldTest, TheBackButtonDuringTheCountDownGivesUpTheFight) {
    start({{2, 2, 1000}});
    ASSERT_TRUE(run_until([&] { return running_step() == KzBattleFieldTask::COUNT_DOWN; }, 60));
    field->back_button_handler(nullptr, {});
    EXPECT_FALSE(field->task_flow_);
    EXPECT_EQ(field->game_state_, KzBattleFieldState::LOSE);
    EXPECT_EQ(result(), std::make_pair(2u, 0u));
    EXPECT_EQ(defeat_screens(), 0u);
}

TEST_F(ArenaFieldTest, WithSeveralOpponentsTheResultNamesTheLastOneCreated) {
    start({{2, 2, 1000}, {3, 3, 1000}});
    ASSERT_TRUE(until_fight());
    EXPECT_EQ(arena().athletics_enemy_id_, std::optional<uint32_t>(3));
    EXPECT_TRUE(field->find_role(2)->get_ai());
    EXPECT_TRUE(field->find_role(3)->get_ai());
}

}  // namespace
