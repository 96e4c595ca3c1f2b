#pragma once
// propPartRate: ten attribute factors per equipment kind-2 code (loaded, read by nothing).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropPartRateRow {
    int64_t ID = 0;
    double MAX_HP = 0, MELEE_ATK = 0, MELEE_DEF = 0, MAGIC_ATK = 0, MAGIC_DEF = 0;
    double PARRY_LEVEL = 0, CRITICAL_LEVEL = 0, BLOCK_LEVEL = 0, HIT_LEVEL = 0, IGNORE_LEVEL = 0;
};

using KzPropPartRate = KzDataTable<KzPropPartRateRow>;
const KzPropPartRate& propPartRate();
