#pragma once
// The stages of the dungeon choosers as the world keeps them for a role (table role_stage of
// schema.sql): every stage the role has entered, with its rank and entries, and the lists the
// choosers ask for. Every function runs inside the caller's transaction.
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/gameserver/world/Store.hpp"

namespace tools::world {

struct StageEntry {
    int64_t stageId = 0;
    int64_t rank = 0;  // above 0 once passed
    int64_t lastEnter = 0;
    int64_t times = 0;
    int64_t incrTimes = 0;
};

// The chooser kinds by the stage table's StageType column.
enum class StageKind { NORMAL, ELITE, MW, BATTLEFIELD, TANGSHENG, QISHIER };

namespace stages {

std::optional<StageEntry> find(Store& store, int64_t role, int64_t stage);
// Stores the entry (made when the role has none for that stage).
void put(Store& store, int64_t role, const StageEntry& entry);

// The open stages of a kind in ascending id: the ones passed, then the first not yet passed.
// The normal kind lists the run of one town (sceneId); the others ignore it. The client adds
// the locked stage after the last one itself.
std::vector<StageEntry> openList(Store& store, int64_t role, StageKind kind, int64_t sceneId);

// The stages behind a town's dungeon entrance: the town's normal run, then the open elite and
// devil stages of that town (those of the kind's own list that lie in the town) once the
// role's level reaches each one's level.
std::vector<StageEntry> townList(Store& store, int64_t role, int64_t level, int64_t sceneId);

// The stamina a won stage of the StageType costs: 5 for a normal stage, 10 for an elite one,
// 20 for the demon-king, Tang Seng and seventy-two-transformation stages; nothing for the
// others (the opening battle, and the fields that pay their own way).
int64_t powerCostOfWin(int64_t stageType);

}  // namespace stages
}  // namespace tools::world
