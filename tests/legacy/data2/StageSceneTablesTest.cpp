// Stages and their grading, the scene overview, scene records, pictures, shaders and the
// world map's cities.
#include <gtest/gtest.h>

#include <set>

#include "src/legacy/Data/prop_resource.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_shader.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_stage_close.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

// Checks the stage, grading, scene overview, scene record, world map, picture and shader tables
// against values written out here or computed from a rule. The tests read through the table
// accessors and feed the rows to the helpers that interpret them, such as stage_allows_team and
// stage_grade. Where a test needs altered data, it takes a packaged JSON document, edits it and
// overlays it before the read that should see the change. Scene records differ from the other
// tables: each is loaded by id on demand and then kept, so those tests also follow what is loaded
// and when.
TEST_F(Data2Test, ModeStageRowsHoldTheirValues) {
    struct Mode {
        int64_t id, type;
        const char* name;
        int64_t expire;
    };
    const Mode modes[] = {{10000, 4, "开场副本", 0},
                          {10001, 5, "竞技场", 0},
                          {10002, 6, "跨服pvp", 0},
                          {10003, 7, "摇钱树", 300},
                          {10006, 9, "心魔试炼", 0}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.id);
        const KzPropStageRow* s = propStage().get(m.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ID, m.id);
        EXPECT_EQ(s->StageType, m.type);
        EXPECT_EQ(s->Name, m.name);
        EXPECT_EQ(s->ExpireTime, m.expire);
        EXPECT_EQ(s->SceneID, 101);
        EXPECT_EQ(s->TeleportSceneID, 101);
        EXPECT_EQ(s->NextStage, 101);
        EXPECT_TRUE(s->Condition1.empty() && s->NormalDropList.empty() && s->EliteDropList.empty());
        EXPECT_EQ(s->PossibleDropList, "");
        for (int64_t v : {s->Gold_1, s->Gold_2, s->Gold_3, s->Xiuwei_1, s->Xiuwei_2, s->Xiuwei_3,
                          s->StageExp_1, s->StageExp_2, s->StageExp_3, s->EliteDropCount, s->CanAssist})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(s->Repeat, 9999);
        EXPECT_EQ(s->Lv, 1);
        // Holds only when CanTeam is present and 0, because a row without that column lets a team
        // in.
        EXPECT_FALSE(stage_allows_team(*s));
    }
    // The modes without a stage row.
    for (int64_t id : {10004, 10005, 10007, 10008}) EXPECT_EQ(propStage().get(id), nullptr);
}

TEST_F(Data2Test, ChooserRunsAreConsecutiveAndEndWithoutARow) {
    // The choosers show the id after the last open stage as locked exactly when it has a row.
    struct Run {
        // first is the opening id of the run and count its length: {10101, 18, 1} covers 10101 to
        // 10118, and 10119 must have no row.
        int64_t first, count, type;
    };
    const Run runs[] = {{10101, 18, 1},
                        {10201, 21, 1},
                        {10301, 42, 1},
                        {10401, 42, 1},
                        {10501, 42, 1},
                        {20101, 26, STAGE_TYPE_ELITE},
                        {30101, 16, STAGE_TYPE_MOW},
                        {40101, 4, STAGE_TYPE_TANGSHENG},
                        {50101, 6, STAGE_TYPE_QISHIER}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.first);
        for (int64_t id = r.first; id < r.first + r.count; ++id) {
            const KzPropStageRow* s = propStage().get(id);
            // The assertion stops the test at a gap, since the next lines dereference the row; the
            // streamed id tells which stage of the run is missing.
            ASSERT_NE(s, nullptr) << id;
            EXPECT_EQ(s->StageType, r.type);
            EXPECT_GE(s->Lv, 1);
        }
        // Adding a stage to the end of a run fails here until its count is raised, which also
        // keeps the id after the run free for the choosers.
        EXPECT_EQ(propStage().get(r.first + r.count), nullptr);
    }
    // The stage kinds the readers tell apart by constant.
    const std::set<int> kinds = {
        STAGE_TYPE_NORMAL, 1, STAGE_TYPE_ELITE, STAGE_TYPE_MOW, 4, 5, 6, 7, 9, STAGE_TYPE_TANGSHENG,
        STAGE_TYPE_QISHIER};
    // A set drops duplicates, so a size of 11 proves the listed kinds all differ. If a named
    // constant took the value 4, for instance, the size would fall to 10.
    EXPECT_EQ(kinds.size(), 11u);
}

// CanTeam has three states: no value and 1 both let a team in, and only an explicit 0 among the
// values tried here refuses it.
TEST_F(Data2Test, TeamRuleReadsCanTeamAndLetsATeamInWithoutIt) {
    KzPropStageRow row;
    EXPECT_TRUE(stage_allows_team(row));
    row.CanTeam = 0;
    EXPECT_FALSE(stage_allows_team(row));
    row.CanTeam = 1;
    EXPECT_TRUE(stage_allows_team(row));

    // A row whose file lacks the column (and StageExp_1, which then reads 0) still loads.
    nlohmann::json doc = packaged("prop_stage");
    // Both columns go from the same row to show the two treatments of a missing one: CanTeam stays
    // without a value, while StageExp_1 turns into a plain 0.
    doc["10101"].erase("CanTeam");
    doc["10101"].erase("StageExp_1");
    // The overlay has to be in place before propStage() is read below, or the row would still
    // carry both columns.
    overlay("prop_stage", doc);
    const KzPropStageRow* s = propStage().get(10101);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->CanTeam.has_value());
    EXPECT_TRUE(stage_allows_team(*s));
    EXPECT_EQ(s->StageExp_1, 0);
}

TEST_F(Data2Test, GradingRowHoldsItsValues) {
    const KzPropStageCloseRow* g = propStageClose().get(1);
    ASSERT_NE(g, nullptr);
    using Rows = std::vector<KzThresholdList::Row>;
    // Each pair is a limit and the score for numbers under it. A combo of 19 scores 100, 20
    // already scores 500, and 499 is the last one to score 1000.
    EXPECT_EQ(g->AttackContinueScore.rows(),
              (Rows{{20, 100}, {50, 500}, {100, 600}, {150, 700}, {200, 800}, {250, 900}, {500, 1000}}));
    EXPECT_EQ(g->TimeScore.rows(), (Rows{{60, 1000}, {180, 900}, {240, 600}, {300, 300}, {10000, 100}}));
    // The last limit is 101 and not 100 because a number equal to a limit misses its row: 100
    // still scores 1000 here, and a limit of 100 would leave it without a score.
    EXPECT_EQ(g->LeftHpScore.rows(), (Rows{{40, 100}, {60, 300}, {80, 600}, {95, 900}, {101, 1000}}));
    // Here the second value is a grade, and 1 is the best: totals under 700 give 3, from 700 to
    // under 850 give 2, and from there 1.
    EXPECT_EQ(g->Evaluate.rows(), (Rows{{700, 3}, {850, 2}, {1000, 1}}));
    // The three rates add up to 100, so a total weighted by them stays on the same 0 to 1000 scale
    // as the scores and can be compared with the Evaluate limits.
    EXPECT_EQ(g->AttackContinueRate, 10);
    EXPECT_EQ(g->TimeRate, 40);
    EXPECT_EQ(g->LeftHpRate, 50);
}

TEST_F(Data2Test, GradeOfAWeightedTotal) {
    // Dereferenced without a check, so this test depends on grading row 1 being there.
    const KzPropStageCloseRow& g = *propStageClose().get(1);
    // The pairs sit on both sides of each limit. The total 1000 is the special one: it is not
    // under the last limit of 1000, so no Evaluate row matches it, and stage_grade must still
    // answer 1.
    const std::pair<double, int64_t> cases[] = {{0, 3},   {699.9, 3}, {700, 2}, {849.99, 2},
                                                {850, 1}, {999.5, 1}, {1000, 1}};
    for (const auto& [total, grade] : cases) EXPECT_EQ(stage_grade(g, total), grade) << total;

    // Weights 0.5 hit points, 0.4 time, 0.1 combo, in real arithmetic.
    EXPECT_DOUBLE_EQ(stage_weighted_total(g, 1000, 1000, 1000), 1000.0);
    EXPECT_EQ(stage_grade(g, stage_weighted_total(g, 1000, 1000, 1000)), 1);
    // The arguments go hit points, time, combo: 900 * 0.5 + 1000 * 0.4 + 100 * 0.1 = 450 + 400 +
    // 10 = 860. Swapping any two of them would change the total.
    EXPECT_DOUBLE_EQ(stage_weighted_total(g, 900, 1000, 100), 860.0);
    EXPECT_EQ(stage_grade(g, stage_weighted_total(g, 900, 1000, 100)), 1);
    EXPECT_DOUBLE_EQ(stage_weighted_total(g, 600, 600, 500), 590.0);
    EXPECT_EQ(stage_grade(g, stage_weighted_total(g, 600, 600, 500)), 3);
    // 500 + 240 + 100 = 840, ten short of the 850 limit, so full hit points and combo do not make
    // up for a middling time.
    EXPECT_DOUBLE_EQ(stage_weighted_total(g, 1000, 600, 1000), 840.0);
    EXPECT_EQ(stage_grade(g, stage_weighted_total(g, 1000, 600, 1000)), 2);
}

// Rows are tried in order and the comparison is strict, so the limits must rise; a number at or
// past the last limit gives no value, which callers have to handle.
TEST_F(Data2Test, ThresholdLookupTakesTheFirstGreaterLimit) {
    const KzThresholdList& time = propStageClose().get(1)->TimeScore;
    EXPECT_EQ(time.lookup(0), 1000);
    EXPECT_EQ(time.lookup(59), 1000);
    EXPECT_EQ(time.lookup(60), 900);  // a number equal to a limit falls to the next row
    EXPECT_EQ(time.lookup(9999), 100);
    EXPECT_EQ(time.lookup(10000), std::nullopt);
    // A highest combo of 500 or more has no row.
    EXPECT_EQ(propStageClose().get(1)->AttackContinueScore.lookup(500), std::nullopt);
}

TEST_F(Data2Test, SceneOverviewTellingRows) {
    struct Row {
        int64_t id;
        const char* name;
        const char* preview;
        const char* portrait;
    };
    // A null preview or portrait means the row has no such value at all.
    const Row rows[] = {{10000, "新手引导", nullptr, nullptr},
                        {10001, "竞技场", nullptr, nullptr},
                        {10002, "PVP", nullptr, nullptr},
                        {10003, "活动-摇钱树", nullptr, nullptr},
                        {10004, "活动-世界boss1", nullptr, nullptr},
                        {10005, "活动-世界boss2", nullptr, nullptr},
                        {10006, "活动-心魔试炼", nullptr, nullptr},
                        {10007, "活动-护送取经", nullptr, nullptr},
                        {10008, "活动-切磋", nullptr, nullptr},
                        {101, "盘丝洞", nullptr, nullptr},
                        {10101, "盘丝洞-五行山1", "icons_copy_wuxiangshan2", nullptr},
                        {10103, "盘丝洞-五行山3", "icons_copy_wuxiangshan2", "icons_copy_xiongmaojiuxian"},
                        {10106, "盘丝洞-水帘洞3", "icons_copy_shuiliandong", "icons_copy_baijingjing"}};
    // The null check is needed because building a std::string from a null pointer is undefined.
    // Comparing optionals also keeps an absent picture apart from an empty string, which would not
    // match.
    auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const KzPropSceneOverviewRow* o = prop_scene_overview().get(r.id);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name, r.name);
        EXPECT_EQ(o->preview, opt(r.preview));
        EXPECT_EQ(o->portrait, opt(r.portrait));
    }
    // 10101 to 10113: runs of three sharing a preview, the third with a portrait.
    for (int64_t id = 10101; id <= 10113; ++id) {
        SCOPED_TRACE(id);
        // Integer division finds the start of the run of three: 10105 gives 4 / 3 * 3 = 3, so
        // 10104. The last id, 10113, gives 12 and so starts a run of its own with no portrait.
        const int64_t first = 10101 + (id - 10101) / 3 * 3;
        const auto* o = prop_scene_overview().get(id);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->preview.has_value());
        // The row at first needs no null check: ids are visited in rising order and first is never
        // above id, so it has already been asserted.
        EXPECT_EQ(o->preview, prop_scene_overview().get(first)->preview);
        // The remainder 2 marks the third of a run: 10103, 10106, 10109 and 10112 have portraits.
        EXPECT_EQ(o->portrait.has_value(), (id - 10101) % 3 == 2);
    }
}

TEST_F(Data2Test, EveryStageAndTownHasAnOverviewNamedAfterItsTown) {
    for (const auto& [id, stage] : propStage()) {
        SCOPED_TRACE(id);
        const auto* o = prop_scene_overview().get(id);
        ASSERT_NE(o, nullptr);
        // Ids under 10100 are the modes, whose overview names stand alone. From there on the name
        // is joined from two tables: stage 10101 in town 101 must read 盘丝洞-五行山1. Renaming a town
        // or a stage therefore means changing the overview as well.
        if (id >= 10100) {
            const auto* town = prop_scene_overview().get(stage.SceneID);
            ASSERT_NE(town, nullptr);
            EXPECT_EQ(o->name, town->name + "-" + stage.Name);
        }
    }
    for (const auto& [key, city] : propWorldMap())
        EXPECT_NE(prop_scene_overview().get(city.SceneResId), nullptr);
}

TEST_F(Data2Test, SceneRecordLoadsOnFirstReadAndIsKept) {
    nlohmann::json doc = packaged("scenes/scene_101");
    // The copy of town 101 gets its own res_id, so the check below can tell that the overlaid file
    // was the one read.
    doc["res_id"] = 777;
    overlay("scenes/scene_777", doc);
    // Must come before the first get, which is what loads the record.
    EXPECT_FALSE(prop_scenes().is_loaded(777));
    const KzSceneRecord& first = prop_scenes().get(777);
    EXPECT_EQ(first.res_id, 777);
    EXPECT_TRUE(prop_scenes().is_loaded(777));
    // The table alone holds it: with the file gone, a second read answers the same record.
    remove_overlay("scenes/scene_777");
    // Compares addresses and not contents: the second read has to return the very same object, so
    // a reference taken earlier stays usable.
    EXPECT_EQ(&prop_scenes().get(777), &first);
    EXPECT_FALSE(ModuleRegistry::instance().is_loaded("legacy.Data.scenes.scene_777"));
}

TEST_F(Data2Test, SceneWithoutRecordFailsOnEveryRead) {
    // The second round shows that a failed load leaves nothing behind: it must fail again with the
    // same error, not answer an empty record.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            prop_scenes().get(99999);
            ADD_FAILURE() << "a scene without a record loaded";
        } catch (const KzDataError& e) {
            EXPECT_EQ(e.file(), "legacy/Data/scenes/scene_99999.json");
        }
        EXPECT_FALSE(prop_scenes().is_loaded(99999));
    }
    // Once the record appears, the next read loads it.
    overlay("scenes/scene_99999", packaged("scenes/scene_100"));
    // The record is a copy of scene 100 with its res_id unchanged. The id asked for picks the file
    // and the kept entry, and a different res_id inside is accepted.
    EXPECT_EQ(prop_scenes().get(99999).res_id, 100);
}

TEST_F(Data2Test, BrokenSceneRecordIsRefusedNamingTheField) {
    struct Case {
        const char* pointer;
        // A null replacement means the value is removed from the document, not set to null.
        nlohmann::json replacement;
        const char* field;
    };
    // The packaged scene is 640 high, 16 tile rows of 40, so 600 contradicts the grid though it is
    // a valid number. Pointers and reported fields both count from 0: /tile/3 is the fourth row,
    // cut to two cells, and /tile/15 is the last, whose removal is reported against the whole
    // list.
    const Case cases[] = {{"/height", nullptr, "height"},
                          {"/height", 600, "height"},
                          {"/tile/3", nlohmann::json::array({0, 0}), "tile[3]"},
                          {"/tile/15", nullptr, "tile"},
                          {"/entercity/0/x", "far", "entercity[0].x"},
                          {"/monster_list/0/1", nlohmann::json::array({1, 2}), "monster_list[0][1]"},
                          {"/background", "che_chi_guo", "background"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case, so that one broken field does not carry over into the next.
        nlohmann::json doc = packaged("scenes/scene_10000");
        const nlohmann::json::json_pointer ptr(c.pointer);
        if (c.replacement.is_null())
            erase_at(doc, ptr);
        else
            doc[ptr] = c.replacement;
        overlay("scenes/scene_4242", doc);
        // The cases share id 4242, so whatever is kept is dropped to make the next get read the
        // new overlay.
        prop_scenes().clear();
        try {
            prop_scenes().get(4242);
            ADD_FAILURE() << "accepted";
        } catch (const KzDataError& e) {
            EXPECT_EQ(e.file(), "legacy/Data/scenes/scene_4242.json");
            // The field is searched for as a substring, so a message with a longer path around it
            // passes too.
            EXPECT_NE(e.field().find(c.field), std::string::npos) << e.what();
        }
        // A record refused halfway through checking must not be left in the table.
        EXPECT_FALSE(prop_scenes().is_loaded(4242));
    }
}

TEST_F(Data2Test, OpeningBattleAndPlaceholderRecords) {
    // The two records agree on everything checked in this loop except res_id and the row of the
    // entry and revival points.
    for (int64_t id : {10000, 100}) {
        SCOPED_TRACE(id);
        const KzSceneRecord& s = prop_scenes().get(id);
        EXPECT_EQ(s.res_id, id);
        EXPECT_EQ(s.name, "新手引导");
        EXPECT_EQ(s.background, std::vector<std::string>{"che_chi_guo"});
        EXPECT_EQ(s.scene_type, 1);
        EXPECT_EQ(s.instance_type, 4);
        EXPECT_EQ(s.music, "audios/scene/battle_kc.mp3");
        EXPECT_EQ(s.width, 2040);
        EXPECT_EQ(s.height, 640);
        EXPECT_EQ(s.grid_width, 40);
        EXPECT_EQ(s.grid_height, 40);
        // The sizes tie together: 2040 / 40 = 51 columns and 640 / 40 = 16 rows.
        EXPECT_EQ(s.tile_width, 51);
        EXPECT_EQ(s.tile_height, 16);
        EXPECT_EQ(s.cell_width, 3);
        EXPECT_EQ(s.cell_height, 2);
        const int64_t row = id == 10000 ? 12 : 13;
        ASSERT_EQ(s.enter_pos.size(), 1u);
        EXPECT_EQ(s.enter_pos[0].x, 10);
        EXPECT_EQ(s.enter_pos[0].y, row);
        ASSERT_EQ(s.revival_pos.size(), 1u);
        EXPECT_EQ(s.revival_pos[0].y, row);
        EXPECT_TRUE(s.exit.empty());
        EXPECT_TRUE(s.npc.empty());
        EXPECT_TRUE(s.instance_entries.empty());
        ASSERT_EQ(s.entercity.size(), 1u);
        EXPECT_EQ(s.entercity[0].id, 100);
        EXPECT_EQ(s.entercity[0].x, 37);
        EXPECT_EQ(s.entercity[0].y, 12);
        // Blocked rows 1 to 8 and 16; rows 9 to 15 open from column 2 to 50.
        for (int64_t r = 1; r <= 16; ++r)
            for (int64_t c = 1; c <= 51; ++c) {
                const bool open = r >= 9 && r <= 15 && c >= 2 && c <= 50;
                // Rows and columns are counted from 1 here but stored from 0, hence the
                // subtraction; 1 marks a blocked cell. ASSERT stops at the first wrong cell, where
                // EXPECT could report up to 816 of them.
                ASSERT_EQ(s.tile[r - 1][c - 1], open ? 0 : 1) << "row " << r << " column " << c;
            }
    }
    // Only the opening battle has a range. It is optional, so a missing one stays distinct from 0.
    EXPECT_EQ(prop_scenes().get(10000).range, 49);
    EXPECT_FALSE(prop_scenes().get(100).range.has_value());

    // The opening battle's one room of two waves, written by monster-group constant.
    const KzSceneRecord& opening = prop_scenes().get(10000);
    ASSERT_EQ(opening.monster_list.size(), 1u);
    ASSERT_EQ(opening.monster_list[0].size(), 2u);
    EXPECT_EQ(opening.monster_list[0][0].group, 10000000);
    EXPECT_EQ(opening.monster_list[0][1].group, 10000001);
    EXPECT_EQ(opening.monster_list[0][1].interval, 0);
}

TEST_F(Data2Test, FirstTownRecordIsATownWithExitsAndNpcs) {
    const KzSceneRecord& town = prop_scenes().get(101);
    EXPECT_EQ(town.res_id, 101);
    // This get may load a second record while town is still in use, so loading one must not move
    // or drop those already kept.
    EXPECT_NE(town.scene_type, prop_scenes().get(10000).scene_type);
    EXPECT_FALSE(town.npc.empty());
    ASSERT_FALSE(town.instance_entries.empty());
    // The first entry leads to 10101, the opening stage of the first chooser run.
    EXPECT_EQ(town.instance_entries[0].id, 10101);
    ASSERT_FALSE(town.entercity.empty());
    EXPECT_EQ(static_cast<int64_t>(town.tile.size()), town.tile_height);
}

TEST_F(Data2Test, WorldMapCities) {
    struct City {
        int64_t id, scene;
        const char* name;
        const char* icon;
        // task is the quest that opens the city, as the access test below relies on: quest 1 for
        // city 1 and quest 51 for city 3.
        int64_t x, y, task;
    };
    const City cities[] = {{1, 101, "盘丝洞", "map_pansidong", 360, 150, 1},
                           {2, 102, "花果山", "map_huaguoshan", 870, 210, 24},
                           {3, 103, "长安城", "map_changancheng", 555, 340, 51},
                           {4, 104, "天庭", "map_tianting", 765, 515, 103},
                           {5, 105, "狮驼岭", "map_shituoling", 195, 410, 156}};
    for (const auto& c : cities) {
        SCOPED_TRACE(c.id);
        const KzPropWorldMapRow* r = propWorldMap().get(c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ID, c.id);
        EXPECT_EQ(r->SceneResId, c.scene);
        EXPECT_EQ(r->SceneName, c.name);
        EXPECT_EQ(r->IconName, c.icon);
        EXPECT_EQ(r->X, c.x);
        EXPECT_EQ(r->Y, c.y);
        EXPECT_EQ(r->Task, c.task);
        EXPECT_EQ(r->Level, 0);
    }
}

// The map helpers know nothing of a player's quests; they call the predicate with a city's Task
// and go by its answer.
TEST_F(Data2Test, WorldMapAccessByQuest) {
    const KzPropWorldMap& map = propWorldMap();
    // A new player with quest 1 acceptable sees city 1 only.
    auto only_quest_1 = [](int64_t q) { return q == 1; };
    EXPECT_TRUE(world_map_scene_accessible(map, 101, only_quest_1));
    EXPECT_FALSE(world_map_scene_accessible(map, 102, only_quest_1));
    // The predicate accepts every quest, yet 10101 is a stage and no city has it as its scene, so
    // the answer is still no.
    EXPECT_FALSE(world_map_scene_accessible(map, 10101, [](int64_t) { return true; }));
    // Quest 24 is left out on purpose: city 2 drops from the list while city 3 stays, so a closed
    // city does not end the search.
    auto drawn = world_map_accessible_cities(map, [](int64_t q) { return q == 1 || q == 51; });
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->ID, 1);
    EXPECT_EQ(drawn[1]->ID, 3);
    EXPECT_TRUE(world_map_accessible_cities(map, [](int64_t) { return false; }).empty());

    // Only the first city of a scene decides, even when a later one's quest is known.
    KzPropWorldMap twice({{1, KzPropWorldMapRow{1, 101, "", "", 0, 0, 7, 0}},
                          {2, KzPropWorldMapRow{2, 101, "", "", 0, 0, 8, 0}}});
    // Both cities lie in scene 101, with quests 7 and 8. The predicate knows only 8, but city 1 is
    // found first and its quest 7 decides.
    EXPECT_FALSE(world_map_scene_accessible(twice, 101, [](int64_t q) { return q == 8; }));
    // The list follows the same rule, so city 2 is left out although its own quest is accepted.
    EXPECT_TRUE(world_map_accessible_cities(twice, [](int64_t q) { return q == 8; }).empty());
}

TEST_F(Data2Test, PictureListAndShaderSources) {
    const KzPicList& pics = prop_pic_list();
    EXPECT_TRUE(pics.contains("res/images/exit/click.png"));
    EXPECT_TRUE(pics.contains("res/images/exit/exit.png"));
    EXPECT_TRUE(pics.contains("res/images/scene/101/map.png"));
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with the prefix.
    for (const auto& p : pics.paths) EXPECT_EQ(p.rfind("res/images/", 0), 0u) << p;

    const KzShaderSources& s = prop_shader();
    // A vertex shader has to write gl_Position and these fragment shaders gl_FragColor, so finding
    // the names shows that real source was loaded into the right kind of field.
    EXPECT_NE(s.POS_TEX_COL_VERT.find("gl_Position"), std::string::npos);
    for (const std::string* frag : {&s.DEFAULT_FRAG, &s.WHITE_FRAG, &s.BLACK_FRAG, &s.SUPER_FRAG1})
        EXPECT_NE(frag->find("gl_FragColor"), std::string::npos);
}

TEST_F(Data2Test, SceneTableLoadsByModuleNameWithoutLoadingRecords) {
    const std::any& kept = require_ex("Data/prop_scenes");
    // The module holds a pointer to the table, not a copy. any_cast throws if the stored type is
    // anything else, and the equal addresses show that both ways lead to one table.
    EXPECT_EQ(std::any_cast<KzPropScenes*>(kept), &prop_scenes());
    // Other tests read scene 101, so this relies on kept records not surviving from one test to
    // the next.
    EXPECT_FALSE(prop_scenes().is_loaded(101));
}
