// The scene records of every town and stage: each loads, its grid fits its size, and every
// scene it names (portals, entrances, stages), every NPC and every monster group exists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

constexpr int64_t kTown = 0;   // scene_type of a town
constexpr int64_t kStage = 1;  // scene_type of a battle stage

bool is_town(int64_t id) {
    return id >= 101 && id <= 105;
}

// The tile value at a tile point, or 1 (blocked) outside the matrix.
int64_t tile_at(const KzSceneRecord& s, int64_t x, int64_t y) {
    if (x < 1 || y < 1 || y > static_cast<int64_t>(s.tile.size())) return 1;
    const auto& row = s.tile[y - 1];
    if (x > static_cast<int64_t>(row.size())) return 1;
    return row[x - 1];
}

// Open to a tapped path in a town (0 or 2).
bool town_walkable(const KzSceneRecord& s, int64_t x, int64_t y) {
    const int64_t v = tile_at(s, x, y);
    return v == 0 || v == 2;
}

// Open on a battle floor: anything but 1 inside the matrix.
bool floor_open(const KzSceneRecord& s, int64_t x, int64_t y) {
    return tile_at(s, x, y) != 1;
}

class SceneRecordsTest : public Data2Test {
protected:
    // Every scene id the game knows: the keys of the scene overview.
    static std::vector<int64_t> scene_ids() {
        std::vector<int64_t> ids;
        for (const auto& [id, row] : prop_scene_overview()) ids.push_back(id);
        return ids;
    }
};

TEST_F(SceneRecordsTest, EveryKnownSceneHasARecordThatFitsItsSize) {
    const std::vector<int64_t> ids = scene_ids();
    ASSERT_EQ(ids.size(), 232u);
    for (int64_t id : ids) {
        SCOPED_TRACE(id);
        const KzSceneRecord& s = prop_scenes().get(id);
        EXPECT_EQ(s.res_id, id);
        // The placeholder keeps the opening battle's working name; every other record is
        // named as its overview row.
        if (id != 100) {
            EXPECT_EQ(s.name, prop_scene_overview().get(id)->name);
        }
        EXPECT_EQ(s.scene_type, is_town(id) ? kTown : kStage);
        EXPECT_FALSE(s.background.empty());
        EXPECT_EQ(s.grid_width, 40);
        EXPECT_EQ(s.grid_height, 40);
        EXPECT_EQ(s.width, s.tile_width * 40);
        EXPECT_EQ(s.height, s.tile_height * 40);
        ASSERT_EQ(static_cast<int64_t>(s.tile.size()), s.tile_height);
        std::set<int64_t> values;
        for (const auto& row : s.tile) {
            ASSERT_EQ(static_cast<int64_t>(row.size()), s.tile_width);
            values.insert(row.begin(), row.end());
        }
        for (int64_t v : values) EXPECT_TRUE(v == 0 || v == 1 || v == 2) << "tile value " << v;
        EXPECT_TRUE(values.count(0)) << "nothing open";
        if (s.music) {
            EXPECT_EQ(s.music->rfind("audios/scene/", 0), 0u) << *s.music;
        }
        // Towns and the mode battles have no rooms; the opening battle (and its placeholder
        // copy) plays its own, and a dungeon stage's, the money tree's and the heart demon's are
        // what the server sends.
        const auto* stage = propStage().get(id);
        const std::set<int64_t> dungeon_kinds = {1, STAGE_TYPE_ELITE, STAGE_TYPE_MOW, STAGE_TYPE_TANGSHENG,
                                                 STAGE_TYPE_QISHIER};
        const bool dungeon = (stage && dungeon_kinds.count(stage->StageType)) || id == 10003 || id == 10006;
        if (id != 10000 && id != 100 && !dungeon) {
            EXPECT_TRUE(s.monster_list.empty());
        }
        if (dungeon) {
            EXPECT_FALSE(s.monster_list.empty());
        }
    }
}

TEST_F(SceneRecordsTest, EveryStageIsABattleFloorOfItsKind) {
    // Battle-field kind by the stage table's kind; the special stages without a stage row are
    // listed by id.
    const std::map<int64_t, int64_t> field_of_kind = {{1, 0}, {2, 0}, {3, 0}, {4, 4},  {5, 5},
                                                      {6, 6}, {7, 7}, {9, 9}, {10, 2}, {11, 3}};
    const std::map<int64_t, int64_t> field_of_special = {{10004, 8}, {10005, 8}, {10007, 10}, {10008, 11}};
    std::vector<int64_t> stages;
    for (const auto& [id, row] : propStage()) stages.push_back(id);
    for (const auto& [id, field] : field_of_special) stages.push_back(id);
    ASSERT_EQ(stages.size(), 226u);
    for (int64_t id : stages) {
        SCOPED_TRACE(id);
        const KzSceneRecord& s = prop_scenes().get(id);
        EXPECT_EQ(s.scene_type, kStage);
        const KzPropStageRow* row = propStage().get(id);
        const int64_t expected = row ? field_of_kind.at(row->StageType) : field_of_special.at(id);
        EXPECT_EQ(s.instance_type, expected);
        ASSERT_TRUE(s.range.has_value());
        // The battle area lies on the floor picture.
        EXPECT_GT(*s.range, 0);
        EXPECT_LE((*s.range + 1) * s.grid_width, s.width);
        ASSERT_FALSE(s.enter_pos.empty());
        for (const auto& p : s.enter_pos) EXPECT_TRUE(floor_open(s, p.x, p.y)) << p.x << "," << p.y;
        ASSERT_FALSE(s.entercity.empty());
        for (const auto& e : s.entercity) {
            EXPECT_TRUE(floor_open(s, e.x, e.y)) << e.x << "," << e.y;
            EXPECT_NE(prop_scene_overview().get(e.id), nullptr) << e.id;
        }
        EXPECT_TRUE(s.npc.empty());
        EXPECT_TRUE(s.instance_entries.empty());
    }
}

// A background picture is painted once, at the size of a record that names it, and the battle
// centres its camera on the picture by that size: records naming one picture agree on it.
TEST_F(SceneRecordsTest, RecordsNamingOnePictureAgreeOnItsSize) {
    std::map<std::string, std::pair<int64_t, int64_t>> first;  // picture -> (record, width)
    for (int64_t id : scene_ids()) {
        const KzSceneRecord& s = prop_scenes().get(id);
        for (const std::string& picture : s.background) {
            const auto [at, added] = first.emplace(picture, std::make_pair(id, s.width));
            EXPECT_EQ(s.width, at->second.second)
                << picture << ": " << s.width << " wide in record " << id << ", " << at->second.second
                << " in record " << at->second.first;
        }
    }
}

TEST_F(SceneRecordsTest, TownsLinkToRecordsThatExistAndAreAllReachable) {
    std::set<int64_t> reached;
    std::vector<int64_t> queue = {101};
    while (!queue.empty()) {
        const int64_t town = queue.back();
        queue.pop_back();
        if (!reached.insert(town).second) continue;
        SCOPED_TRACE(town);
        const KzSceneRecord& s = prop_scenes().get(town);
        EXPECT_EQ(s.scene_type, kTown);
        EXPECT_TRUE(s.music.has_value());
        ASSERT_FALSE(s.entercity.empty());
        for (const auto& portal : s.entercity) {
            EXPECT_TRUE(town_walkable(s, portal.x, portal.y)) << portal.id;
            // Portals lead to towns, and every town's portal label needs an overview row.
            EXPECT_TRUE(is_town(portal.id)) << portal.id;
            ASSERT_NE(prop_scene_overview().get(portal.id), nullptr);
            if (is_town(portal.id)) queue.push_back(portal.id);
        }
        // The dungeon entrance names the first stage of the town's own run.
        ASSERT_FALSE(s.instance_entries.empty());
        const KzSceneExit& gate = s.instance_entries.front();
        EXPECT_EQ(gate.id, town * 100 + 1);
        EXPECT_TRUE(town_walkable(s, gate.x, gate.y));
        const KzPropStageRow* first = propStage().get(gate.id);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->SceneID, town);
        EXPECT_EQ(prop_scenes().get(gate.id).scene_type, kStage);
        // The town's NPCs are the NPC table's rows of this scene, each with a model that has
        // an idle sheet (100001 to 100018).
        std::set<int64_t> listed;
        for (const auto& n : s.npc) {
            const KzPropNpcRow* npc = propNpc().get(n.id);
            ASSERT_NE(npc, nullptr) << n.id;
            EXPECT_EQ(npc->SceneId, town) << n.id;
            EXPECT_GE(n.kid, 100001);
            EXPECT_LE(n.kid, 100018);
            listed.insert(n.id);
        }
        for (const auto& [id, npc] : propNpc())
            if (npc.SceneId == town) {
                EXPECT_TRUE(listed.count(id)) << "NPC " << id << " missing";
            }
    }
    EXPECT_EQ(reached, (std::set<int64_t>{101, 102, 103, 104, 105}));
}

TEST_F(SceneRecordsTest, WavesNameMonsterGroupsThatExist) {
    for (int64_t id : scene_ids()) {
        for (const auto& room : prop_scenes().get(id).monster_list)
            for (const auto& wave : room) EXPECT_NE(propMonster().get(wave.group), nullptr) << id;
    }
    const KzSceneRecord& opening = prop_scenes().get(10000);
    ASSERT_EQ(opening.monster_list.size(), 1u);
    ASSERT_EQ(opening.monster_list[0].size(), 2u);
    EXPECT_EQ(opening.monster_list[0][0].group, 10000000);
    EXPECT_EQ(opening.monster_list[0][1].group, 10000001);
}

TEST_F(SceneRecordsTest, BrokenTownAndStageRecordsAreRefusedNamingTheField) {
    struct Case {
        const char* module;
        const char* pointer;
        nlohmann::json replacement;  // null: remove the cell
        const char* field;
    };
    const Case cases[] = {
        {"scenes/scene_102", "/npc/0/kid", "100001", "npc[0].kid"},
        {"scenes/scene_102", "/npc/1/id", nullptr, "npc[1]"},
        {"scenes/scene_103", "/instance_entries/0/y", nullptr, "instance_entries[0]"},
        {"scenes/scene_104", "/width", 2000, "width"},
        {"scenes/scene_105", "/scene_type", "town", "scene_type"},
        {"scenes/scene_10201", "/tile/9/50", nullptr, "tile[9]"},
        {"scenes/scene_10201", "/tile_height", 15, "tile"},
        {"scenes/scene_10001", "/enter_pos/0", 12, "enter_pos[0]"},
        {"scenes/scene_50106", "/range", "wide", "range"},
        {"scenes/scene_20101", "/grid_width", 0, "grid_width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + c.pointer);
        nlohmann::json doc = packaged(c.module);
        const nlohmann::json::json_pointer ptr(c.pointer);
        ASSERT_TRUE(doc.contains(ptr));
        if (c.replacement.is_null())
            erase_at(doc, ptr);
        else
            doc[ptr] = c.replacement;
        overlay("scenes/scene_4243", doc);
        prop_scenes().clear();
        try {
            prop_scenes().get(4243);
            ADD_FAILURE() << "accepted";
        } catch (const KzDataError& e) {
            EXPECT_EQ(e.file(), "legacy/Data/scenes/scene_4243.json");
            EXPECT_NE(e.field().find(c.field), std::string::npos) << e.what();
        }
        EXPECT_FALSE(prop_scenes().is_loaded(4243));
    }
}

}  // namespace
