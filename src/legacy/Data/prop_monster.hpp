#pragma once
// propMonster: the monster groups (one wave's spawn rows), keyed by the MI_ constants.
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataTable.hpp"

// One spawn row: exactly ten values in the file, in this order.
struct KzSpawnRow {
    int64_t combatant = 0;     // PI_ id
    int64_t column = 0;        // x = column * grid width
    int64_t row = 0;           // z = row * grid height, from z = 0
    bool friendly = false;     // battle-packet monsters: true puts them on team 1
    int face = -1;             // -1 or 1
    int64_t drama_index = -1;  // -1 for none
    int attack_path = 0;       // 0 none, 1 to 8 a fixed AI path
    double walk_speed = 0;     // 0 keeps the model's walking speed
    bool always_on_ground = false;
    double scale = 1;  // 1 keeps the combatant's Scale
};

struct KzPropMonsterRow {
    int64_t ID = 0;
    int64_t MainMonID = 0;
    std::vector<KzSpawnRow> MonList;  // spawn index i (from 1) is MonList[i - 1]
};

using KzPropMonster = KzDataTable<KzPropMonsterRow>;
const KzPropMonster& propMonster();
