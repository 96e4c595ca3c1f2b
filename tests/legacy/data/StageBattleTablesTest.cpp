#include <gtest/gtest.h>

#include <set>

#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDefend.hpp"
#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"
#include "src/legacy/BattleField/KzBattleFieldType.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "tests/legacy/DataPatchFixture.hpp"

namespace {

class StageBattles : public DataPatchTest {};

bool dungeon_kind(int64_t kind) {
    return kind == 1 || kind == STAGE_TYPE_ELITE || kind == STAGE_TYPE_MOW || kind == STAGE_TYPE_TANGSHENG ||
           kind == STAGE_TYPE_QISHIER;
}

// What the server needs to send any dungeon stage's battle: rooms of waves of existing groups
// whose fighters have every row, stand on the stage's open floor and fight at its level.
TEST_F(StageBattles, EveryDungeonStageHasConsistentRoomsWavesAndFighters) {
    size_t stages = 0;
    for (const auto& [sid, stage] : propStage()) {
        if (!dungeon_kind(stage.StageType)) continue;
        SCOPED_TRACE(sid);
        ++stages;
        const KzSceneRecord& scene = prop_scenes().get(sid);
        EXPECT_EQ(scene.scene_type, 1) << "a battle scene";
        const int64_t field = stage.StageType == STAGE_TYPE_TANGSHENG ? KzBattleFieldType::DEFEND
                              : stage.StageType == STAGE_TYPE_QISHIER ? KzBattleFieldType::ACT
                                                                      : KzBattleFieldType::PASS;
        EXPECT_EQ(scene.instance_type, field);
        ASSERT_FALSE(scene.monster_list.empty());
        // Every room that another follows has its way on (or the shared one).
        if (scene.monster_list.size() > 1) {
            EXPECT_FALSE(scene.entercity.empty());
        }
        for (const auto& room : scene.monster_list) {
            ASSERT_FALSE(room.empty());
            for (const auto& wave : room) {
                const KzPropMonsterRow* group = propMonster().get(wave.group);
                ASSERT_NE(group, nullptr) << wave.group;
                ASSERT_FALSE(group->MonList.empty()) << wave.group;
                std::set<int64_t> members;
                for (const auto& row : group->MonList) {
                    members.insert(row.combatant);
                    ASSERT_NE(propMonPartner().get(row.combatant), nullptr) << row.combatant;
                    const KzPropPartnerDataRow* data = propPartnerData().get(row.combatant);
                    ASSERT_NE(data, nullptr) << row.combatant;
                    EXPECT_EQ(data->Level, stage.Lv) << row.combatant;
                    // Only the figure a defend stage guards fights on the player's side.
                    const bool guarded =
                        propMonPartner().get(row.combatant)->ResId == KzBattleFieldForDefend::DEFENDED_KID;
                    EXPECT_EQ(row.friendly, guarded) << row.combatant;
                    // The spawn point is an open tile: rows count from the floor's bottom.
                    const int64_t tile_row = scene.tile_height - row.row;  // from 1 at the top
                    ASSERT_GE(tile_row, 1);
                    ASSERT_LE(tile_row, scene.tile_height);
                    ASSERT_GE(row.column, 1);
                    ASSERT_LE(row.column, scene.tile_width);
                    EXPECT_NE(
                        scene.tile[static_cast<size_t>(tile_row - 1)][static_cast<size_t>(row.column - 1)], 1)
                        << "group " << wave.group << " spawns on a blocked tile at " << row.column << ","
                        << row.row;
                    EXPECT_LT(row.column, scene.range.value_or(scene.tile_width) + 1)
                        << "inside the walkable range";
                }
                EXPECT_TRUE(members.count(group->MainMonID)) << wave.group;
            }
        }
        // Whatever the stage drops exists.
        for (const auto* list : {&stage.NormalDropList, &stage.EliteDropList}) {
            if (!list->is_array()) continue;
            for (const auto& drop : *list) {
                if (drop.is_number_integer()) {
                    EXPECT_NE(propItem().get(drop.get<int64_t>()), nullptr);
                }
            }
        }
    }
    EXPECT_GT(stages, 200u);
}

// The models of the stage's spawn rows, as (model, friendly), wave by wave.
std::vector<std::vector<std::pair<int64_t, bool>>> wave_models(int64_t sid) {
    std::vector<std::vector<std::pair<int64_t, bool>>> out;
    for (const auto& room : prop_scenes().get(sid).monster_list)
        for (const auto& wave : room) {
            auto& models = out.emplace_back();
            if (const KzPropMonsterRow* group = propMonster().get(wave.group))
                for (const auto& row : group->MonList)
                    if (const auto* unit = propMonPartner().get(row.combatant))
                        models.emplace_back(unit->ResId, row.friendly);
        }
    return out;
}

// The special fields find their figures by model: the defend stages guard one friendly model
// from the first wave on (a kill must not lose the battle), the money tree stands in its stage,
// the heart demon's stage has enemies to fight.
TEST_F(StageBattles, SpecialFieldsFindTheFiguresTheyLookFor) {
    size_t defend = 0;
    for (const auto& [sid, stage] : propStage()) {
        if (stage.StageType != STAGE_TYPE_TANGSHENG) continue;
        SCOPED_TRACE(sid);
        ++defend;
        const auto waves = wave_models(sid);
        ASSERT_GE(waves.size(), 2u);
        size_t guarded = 0, guarded_first = 0;
        for (size_t w = 0; w < waves.size(); ++w) {
            bool enemies = false;
            for (const auto& [model, friendly] : waves[w]) {
                if (model == KzBattleFieldForDefend::DEFENDED_KID) {
                    ++guarded;
                    guarded_first += w == 0;
                    EXPECT_TRUE(friendly);
                }
                enemies |= !friendly;
            }
            EXPECT_TRUE(enemies) << "wave " << w + 1;
        }
        EXPECT_EQ(guarded, 1u);
        EXPECT_EQ(guarded_first, 1u);
    }
    EXPECT_GT(defend, 0u);

    const struct {
        int64_t sid;
        int64_t field;
        std::optional<int64_t> model;  // a model that must stand among the enemies
    } specials[] = {
        {10003, KzBattleFieldType::MONEY_TREE, KzBattleFieldForMoneyTree::TREE_KID},
        {10006, KzBattleFieldType::DEVIL, std::nullopt},
    };
    for (const auto& s : specials) {
        SCOPED_TRACE(s.sid);
        EXPECT_EQ(prop_scenes().get(s.sid).instance_type, s.field);
        const auto waves = wave_models(s.sid);
        ASSERT_FALSE(waves.empty());
        bool found = !s.model;
        for (const auto& wave : waves) {
            EXPECT_FALSE(wave.empty());
            for (const auto& [model, friendly] : wave) {
                EXPECT_FALSE(friendly);
                found |= s.model == model;
            }
        }
        EXPECT_TRUE(found);
    }
}

// The act stages' fighter takes the actor's model and fights with the actor's skills only:
// each of them must be a clip of that model, or the fighter (and its auto-fight) reaches for
// an attack it cannot play.
TEST_F(StageBattles, TheActorFightsWithClipsOfItsOwnModel) {
    size_t acts = 0;
    for (const auto& [sid, stage] : propStage()) {
        const KzSceneRecord& scene = prop_scenes().get(sid);
        if (scene.instance_type != KzBattleFieldType::ACT) continue;
        SCOPED_TRACE(sid);
        ++acts;
        ASSERT_TRUE(scene.actor);
        std::vector<int> skills(scene.actor->skills.begin(), scene.actor->skills.end());
        ASSERT_FALSE(skills.empty());
        const KzBattleAnimationSet set = KzBattleAnimationMng::get(static_cast<int>(scene.actor->kid), nullptr, skills);
        for (const int symbol : skills) EXPECT_TRUE(set.get(symbol)) << "model " << scene.actor->kid << " clip " << symbol;
        EXPECT_TRUE(set.get(KzBattleSymbol::ATTACK1)) << "a normal attack to open with";
        KzBattleAnimationMng::free(set);
    }
    EXPECT_GT(acts, 0u);
}

}  // namespace
