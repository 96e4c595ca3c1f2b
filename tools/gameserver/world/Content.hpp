#pragma once
// The world's view of the game content. The tables and scene records themselves are the
// client's data modules, read with the client's own loader (src/legacy/Data, the kz_data
// library), so both sides agree on every id; a handler uses their accessors directly
// (propNpc(), prop_scenes() ...). This class adds the few rules that only the server keeps:
// where a new role starts, where a town's NPCs stand, how much experience a level takes and
// the counters' starting values.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools::world {

struct TilePoint {
    int x = 0;  // column from 1 at the left
    int y = 0;  // row from 1 at the top
};

struct NpcPlace {
    int64_t npcId = 0;
    int64_t model = 0;  // the figure model the scene record gives it
    TilePoint tile;
};

struct CounterStart {
    uint32_t id = 0;
    int64_t value = 0;
    bool daily = false;  // starts again at this value every day
    // A counter of attempt purchases at a limited stage kind starts at the role's VIP cap of
    // that kind (the stage type) instead of `value`.
    int64_t vipCapOfStageType = 0;
};

class Content {
public:
    // Reads the data modules under dataRoot (empty: the engine's data root, $KZ_DATA_ROOT or
    // src/ of the source tree) and nothing else: patched files of a client's writable folder never reach
    // the server. Loads and checks every module the world reads now, so broken content stops
    // the server at its start with the file and field named (KzDataError).
    explicit Content(const std::filesystem::path& dataRoot);

    // The town a new role enters first (the first city of the world map) and its entry tile.
    int64_t firstTown() const { return firstTown_; }
    TilePoint entryOf(int64_t sceneId) const;
    // True when the scene has a record whose type is a town.
    bool isTown(int64_t sceneId) const;

    // The NPCs of a town in the order of its record, each on an open tile of its street.
    std::vector<NpcPlace> npcsOf(int64_t sceneId) const;

    // Experience from a level to the next; the highest level.
    static int64_t levelUpExp(int level);
    int maxLevel() const { return maxLevel_; }

    // The counters a role starts with.
    const std::vector<CounterStart>& counterStarts() const { return counters_; }

    // The figure model of a combatant id (a player character's combatant id is its job).
    int64_t modelOfCombatant(int64_t combatantId) const;

private:
    int64_t firstTown_ = 0;
    int maxLevel_ = 0;
    std::vector<CounterStart> counters_;
};

}  // namespace tools::world
