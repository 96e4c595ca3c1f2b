#pragma once
// The static description of one scene (a town map or a battle floor), one data module per
// scene id: "legacy/Data/scenes/scene_<id>". Positions are tile points: x the column from 1
// at the left, y the row from 1 at the top. Read-only once loaded.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

struct KzSceneTilePoint {
    int64_t x = 0;
    int64_t y = 0;
};

struct KzSceneNpc {
    int64_t id = 0;   // NPC id
    int64_t kid = 0;  // model id of its figure
};

struct KzSceneExit {
    int64_t id = 0;  // target scene id
    int64_t x = 0;
    int64_t y = 0;
};

// One monster wave: the group id (a propMonster key), two unread numbers and the interval
// in seconds.
struct KzSceneWave {
    int64_t group = 0;
    double second = 0;
    double third = 0;
    double interval = 0;
};

// The figure the player plays on an actor stage: its model id and the skill symbols it may use.
struct KzSceneActor {
    int64_t kid = 0;
    std::vector<int64_t> skills;
};

struct KzSceneRecord {
    // The largest tile count and tile size (points) of either edge; checked before the map's
    // size in points is computed from them.
    static constexpr int64_t MAX_EDGE = 1 << 16;

    int64_t res_id = 0;
    std::string name;
    std::vector<std::string> background;  // sprite-frame names
    int64_t scene_type = 0;
    int64_t instance_type = 0;
    std::optional<std::string> music;  // absent: the playing music goes on
    int64_t width = 0;                 // pixels
    int64_t height = 0;                // pixels; tile rows count down from here
    int64_t grid_width = 40;           // pixels per tile
    int64_t grid_height = 40;
    int64_t tile_width = 0;   // tile columns
    int64_t tile_height = 0;  // tile rows
    int64_t cell_width = 0;
    int64_t cell_height = 0;
    std::optional<int64_t> range;  // battle area width in tiles, less one
    std::vector<KzSceneTilePoint> enter_pos;
    std::vector<KzSceneTilePoint> revival_pos;
    nlohmann::json exit;
    std::vector<KzSceneNpc> npc;
    std::vector<KzSceneExit> entercity;
    std::vector<KzSceneExit> instance_entries;
    std::vector<std::vector<KzSceneWave>> monster_list;  // rooms of waves
    std::optional<KzSceneActor> actor;                   // actor stages only
    std::vector<std::vector<int64_t>> tile;              // tile[row - 1][column - 1]

    // Reads and checks a record document; any missing or mistyped field raises KzDataError.
    static KzSceneRecord parse(const KzDataRecord& doc);
};
