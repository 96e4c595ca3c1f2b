// Every id these tables name exists where it points: item constants in the item table,
// quests, NPCs, monster groups, towns, scenes and the models of town figures.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "src/legacy/Data/KzDefineModules.hpp"
#include "src/legacy/Data/actions/KzActionCatalogue.hpp"
#include "src/legacy/Data/prop_activity_level.hpp"
#include "src/legacy/Data/prop_activity_pay.hpp"
#include "src/legacy/Data/prop_dramas.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_vip_magic_drop.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

// Every text cell of a document that looks like an id constant.
void constant_names(const nlohmann::json& v, std::vector<std::string>& out) {
    static const std::regex constant(
        "^(II|MI|PI|RANK|ATHLETIC_ID|BANQUET_ID)_[A-Z0-9_]+$|^[A-Z]+_NPC[0-9]+$");
    if (v.is_string() && std::regex_match(v.get<std::string>(), constant))
        out.push_back(v.get<std::string>());
    if (v.is_structured())
        for (const auto& e : v) constant_names(e, out);
}

}  // namespace

TEST_F(Data2Test, EveryConstantNamedByTheseTablesIsDefined) {
    // A cell naming an undefined constant would read as an empty cell: none may.
    for (const auto& m : KzDefineModules::names()) KzDefineModules::require(m);
    for (const char* m :
         {"define_banquet", "define_athletic", "define_athletic_reward", "define_vip_magic_drop"})
        ModuleRegistry::instance().require(KzDataModule::module_name(m));
    for (const char* module : {"prop_report", "prop_activity_level", "prop_activity_pay",
                               "prop_vip_magic_drop", "prop_banquet", "prop_athletic", "prop_athletic_reward",
                               "scenes/scene_100", "scenes/scene_10000", "scenes/scene_101"}) {
        SCOPED_TRACE(module);
        std::vector<std::string> names;
        constant_names(packaged(module), names);
        if (std::string(module).rfind("prop_", 0) == 0) {
            EXPECT_FALSE(names.empty());
        }
        for (const auto& n : names) EXPECT_TRUE(KzIdConst::is_defined(n)) << n;
    }
}

TEST_F(Data2Test, EveryRewardItemHasAnItemRow) {
    auto check = [](int64_t item, const std::string& where) {
        EXPECT_NE(propItem().get(item), nullptr) << where << " names item " << item;
    };
    for (const auto& [key, row] : propActivityLevel())
        for (const auto& r : row.Reward) check(r.id, "level gift " + std::to_string(key));
    for (const auto& [key, row] : propActivityPay())
        for (const auto& r : row.Reward) check(r.id, "gold gift " + std::to_string(key));
    for (const auto& [day, row] : propReport()) {
        for (const auto* g : {&row.Report_1, &row.Report_2, &row.Report_3})
            check(g->item_id, "day " + std::to_string(day));
        for (const auto& vip : row.VIP_Report)
            for (const auto& g : vip) check(g.item_id, "VIP gift of day " + std::to_string(day));
    }
    for (const auto& [lv, row] : propVipMagicDrop()) {
        check(row.CardID, "treasure hunt " + std::to_string(lv));
        for (int64_t item : row.DropList) check(item, "treasure hunt " + std::to_string(lv));
    }
}

TEST_F(Data2Test, CitiesStagesAndScenesPointAtRowsThatExist) {
    for (const auto& [key, city] : propWorldMap()) {
        SCOPED_TRACE(key);
        // The quest that opens a city is given in that city.
        const auto* quest = propQuest().get(city.Task);
        ASSERT_NE(quest, nullptr) << "quest " << city.Task;
        const auto* giver = propNpc().get(quest->StartNPC);
        ASSERT_NE(giver, nullptr) << quest->StartNPC;
        EXPECT_EQ(giver->SceneId, city.SceneResId);
        EXPECT_NE(prop_scene_overview().get(city.SceneResId), nullptr);
    }
    // Every stage is reached from one of the world map's towns.
    std::set<int64_t> towns;
    for (const auto& [key, city] : propWorldMap()) towns.insert(city.SceneResId);
    for (const auto& [id, stage] : propStage()) EXPECT_TRUE(towns.count(stage.SceneID)) << id;

    // The packaged scene records: exits and entrances lead to known scenes, NPCs stand in
    // their town, waves name monster groups.
    for (int64_t scene : {100, 10000, 101}) {
        SCOPED_TRACE(scene);
        const KzSceneRecord& rec = prop_scenes().get(scene);
        for (const auto& e : rec.entercity) EXPECT_NE(prop_scene_overview().get(e.id), nullptr) << e.id;
        for (const auto& e : rec.instance_entries) EXPECT_NE(propStage().get(e.id), nullptr) << e.id;
        for (const auto& n : rec.npc) {
            const auto* npc = propNpc().get(n.id);
            ASSERT_NE(npc, nullptr) << n.id;
            EXPECT_EQ(npc->SceneId, scene);
            EXPECT_TRUE(KzActionCatalogue::has_model(static_cast<int>(n.kid))) << "model " << n.kid;
        }
        for (const auto& room : rec.monster_list)
            for (const auto& wave : room) EXPECT_NE(propMonster().get(wave.group), nullptr) << wave.group;
    }
}

TEST_F(Data2Test, OpeningDramaTargetsAreRolesOfTheirWaves) {
    // Target n is the member whose drama index is n in the wave's monster group; 0 the player.
    const KzSceneRecord& opening = prop_scenes().get(10000);
    size_t played = 0;
    for (size_t room = 0; room < opening.monster_list.size(); ++room)
        for (size_t wave = 0; wave < opening.monster_list[room].size(); ++wave) {
            const int64_t key =
                KzPropDramas::key(10000, static_cast<int64_t>(room) + 1, static_cast<int64_t>(wave) + 1);
            SCOPED_TRACE(key);
            const KzPropMonsterRow* group = propMonster().get(opening.monster_list[room][wave].group);
            ASSERT_NE(group, nullptr);
            std::set<int64_t> roles = {0};
            for (const auto& member : group->MonList) roles.insert(member.drama_index);
            const KzDramaRecord& drama = propDramas().get(key);
            for (const auto* list : {&drama.begins, &drama.ends})
                for (const auto& step : *list)
                    for (int64_t t : step.targets) EXPECT_TRUE(roles.count(t)) << "role " << t;
            played += drama.begins.size();
        }
    EXPECT_EQ(played, 17u);
    // A stage battle's drama addresses the fighters of its wave's group the same way: the server
    // sends them, placed by the group's spawn rows.
    const KzSceneRecord& stage = prop_scenes().get(10101);
    ASSERT_FALSE(stage.monster_list.empty());
    const KzPropMonsterRow* group = propMonster().get(stage.monster_list[0][0].group);
    ASSERT_NE(group, nullptr);
    std::set<int64_t> roles = {0};
    for (const auto& member : group->MonList) roles.insert(member.drama_index);
    size_t by_monster = 0;
    for (const auto& step : propDramas().get(101010101).begins)
        for (int64_t t : step.targets) {
            EXPECT_TRUE(roles.count(t)) << "role " << t;
            by_monster += t != 0;
        }
    EXPECT_GT(by_monster, 0u);
}
