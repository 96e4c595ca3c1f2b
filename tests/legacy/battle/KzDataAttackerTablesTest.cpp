/*
 * Checks that the rows KzDataAttackerTables converts from the monster, partner and skill data, and
 * the fighters built on them, carry the expected values. Names are resolved to numeric ids once
 * the data tables are loaded, and those ids then key the lookups for units, behaviours,
 * first-battle values and waves. The later tests feed wave entries into KzAttackerModel, either
 * straight from a spawn group or together with a packet that supplies the server's part. The
 * expected numbers are those of the real data, so editing that data can change the results here.
 */
#include <gtest/gtest.h>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "tests/legacy/battle/BattleFixture.hpp"

namespace {

// A combatant or group constant; loading the tables defines them.
int64_t id(const char* name) {
    propMonPartner();
    propMonster();
    return KzIdConst::resolve(name).value();
}

class DataAttackerTablesTest : public ::testing::Test {
protected:
    // One shared instance serves every test, so rows converted by an earlier test may already be
    // present; the checks must not depend on a first conversion.
    const KzDataAttackerTables& tables = KzDataAttackerTables::shared();
    FakeContext context;
};

TEST_F(DataAttackerTablesTest, RowsComeFromTheCombatantAndSkillTables) {
    const auto* boss = tables.unit(id("PI_10000_3"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->ResId, 125);
    EXPECT_EQ(boss->Type, 2);
    EXPECT_EQ(boss->Skill, (std::vector<int64_t>{210, 310, 320, 330}));
    // Compares addresses, not contents: a second lookup has to return the same row object.
    EXPECT_EQ(tables.unit(id("PI_10000_3")), boss) << "converted once and kept";
    const auto* behaviour = tables.partner(id("PI_10000_3"));
    ASSERT_TRUE(behaviour);
    EXPECT_EQ(behaviour->Name, "二郎神");
    EXPECT_EQ(behaviour->SkillCostEnabled, 1);
    ASSERT_TRUE(tables.first_battle(id("PI_10000_3")));
    EXPECT_DOUBLE_EQ(tables.first_battle(id("PI_10000_3"))->Hp, 3000);
    // Both zero and an unknown id must answer null from each of the three lookups.
    for (int64_t missing : {int64_t{0}, int64_t{424242}}) {
        EXPECT_FALSE(tables.unit(missing));
        EXPECT_FALSE(tables.partner(missing));
        EXPECT_FALSE(tables.first_battle(missing));
    }

    // Model 1's 310 ("亢龙有悔"): Mp 30, CD 5, ratio 1.5 + (L - 1) * 0.018.
    const auto skill = tables.skill(1, 310, 5);
    ASSERT_TRUE(skill);
    EXPECT_DOUBLE_EQ(skill->Mp, 30);
    EXPECT_DOUBLE_EQ(skill->CD, 5);
    // Level 5 gives 1.5 + 4 * 0.018 = 1.572. Level 0 gives 1.5 - 0.018 = 1.482, which shows that
    // the level is not raised to 1 first.
    const std::pair<int64_t, double> ratios[] = {{5, 1.572}, {0, 1.482}, {1, 1.5}};
    for (const auto& [level, ratio] : ratios) EXPECT_NEAR(*tables.skill_ratio(1, 310, level), ratio, 1e-12);
    EXPECT_FALSE(tables.skill(1, 107, 1)) << "the jump attack has no row";
    EXPECT_FALSE(tables.skill_ratio(424242, 310, 1));
}

TEST_F(DataAttackerTablesTest, SpawnRowsBecomeWaveEntriesInSpawnOrder) {
    const auto entries = KzDataAttackerTables::wave_entries(id("MI_10000_1_1"));
    ASSERT_EQ(entries.size(), 6u);
    const KzWaveEntry& first = entries[0];
    EXPECT_EQ(first.unit, id("PI_10000_1"));
    EXPECT_DOUBLE_EQ(first.column, 24);
    EXPECT_DOUBLE_EQ(first.row, 6);
    EXPECT_FALSE(first.team_one);
    EXPECT_EQ(first.face, -1);
    EXPECT_EQ(first.mon_index, 1);
    EXPECT_DOUBLE_EQ(first.scale, 1);
    EXPECT_EQ(entries[1].unit, id("PI_10000_2"));
    // The second entry has mon_index 3, so mon_index is a value of the row and not its position in
    // the list.
    EXPECT_EQ(entries[1].mon_index, 3);
    EXPECT_TRUE(KzDataAttackerTables::wave_entries(424242).empty());
}

// The opening battle builds its monsters from the tables alone, object ids counting on from
// wave to wave.
TEST_F(DataAttackerTablesTest, OpeningBattleFightersFromTheRealTables) {
    const KzSceneRecord& scene = prop_scenes().get(10000);
    ASSERT_EQ(scene.monster_list.size(), 1u);
    int64_t oid = 0;
    std::vector<std::vector<std::unique_ptr<KzAttackerModel>>> waves;
    for (const auto& wave : scene.monster_list[0]) {
        const auto entries = KzDataAttackerTables::wave_entries(wave.group);
        auto& models = waves.emplace_back();
        for (size_t i = 1; i <= entries.size(); ++i) {
            auto m = std::make_unique<KzAttackerModel>(&context, &tables);
            // The index passed is 1-based, hence the loop from 1 to size. The id is incremented
            // before use, so the first wave takes 1 to 6 and the second 7 to 11.
            ASSERT_TRUE(m->init_first_model_monster(++oid, entries, i, 10000));
            models.push_back(std::move(m));
        }
    }
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].size(), 6u);
    ASSERT_EQ(waves[1].size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(waves[1][i]->get_oid(), static_cast<int64_t>(7 + i));
    const KzAttackerModel& boss = *waves[1][4];
    EXPECT_EQ(boss.get_sn(), id("PI_10000_3"));
    EXPECT_DOUBLE_EQ(boss.get_max_hp(), 3000);
    EXPECT_EQ(boss.name_, "二郎神");
    EXPECT_EQ(boss.get_kid(), 125);
    EXPECT_EQ(boss.get_team_id(), -1);
    // Birth positions are the entry's column and row times 40: column 27 gives 1080 and row 3
    // gives 120.
    EXPECT_DOUBLE_EQ(boss.get_born_x(), 27 * 40);
    EXPECT_DOUBLE_EQ(boss.get_born_z(), 3 * 40);
    EXPECT_EQ(boss.get_skill_symbols(), (std::vector<int64_t>{210, 310, 320, 330}));
}

// A monster record of the battle data takes its combatant from the server and its spawn
// values from the group's row at the record's spawn index.
TEST_F(DataAttackerTablesTest, BattleDataMonsterTakesTheSpawnRowOfItsIndex) {
    korin::Packet p(0);
    p.writeUint(31);                                              // oid
    p.writeUint(4);                                               // update index
    p.writeUint(id("PI_10000_2"));                                // combatant
    // Only the second of the eleven values is 900, so reading max hp from a neighbouring slot
    // would give 10 and fail below.
    for (int i = 0; i < 11; ++i) p.writeUint(i == 1 ? 900 : 10);  // hp, max hp, values
    p.writeUint(2);                                               // spawn index
    korin::Packet sent(0, p.body());
    korin::PacketReader in(sent);
    KzAttackerModel m(&context, &tables);
    ASSERT_TRUE(m.init_monster_by_packet(in, KzDataAttackerTables::wave_entries(id("MI_10000_1_1")), 10001));
    EXPECT_EQ(m.get_oid(), 31);
    EXPECT_EQ(m.get_kid(), 103);
    EXPECT_DOUBLE_EQ(m.get_max_hp(), 900);
    // Spawn index 2 is 1-based and picks entries[1], the row with mon_index 3; its column 29 gives
    // 1160.
    EXPECT_DOUBLE_EQ(m.get_born_x(), 29 * 40);
    EXPECT_DOUBLE_EQ(m.get_born_z(), 3 * 40);
    EXPECT_EQ(m.get_mon_index(), 3);
    EXPECT_EQ(m.name_, "天将");
}

}  // namespace
