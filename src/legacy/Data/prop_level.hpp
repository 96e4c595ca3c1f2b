#pragma once
// Player levels 1 to 200 with the level repeated. Part of the data set; nothing reads it.
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropLevelRow {
    int64_t Level = 0;
};

using KzPropLevel = KzDataTable<KzPropLevelRow>;

const KzPropLevel& propLevel();
