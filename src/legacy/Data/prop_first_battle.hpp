#pragma once
// propFirstBattle: the fixed fighting values of the scripted opening battle, keyed by
// combatant id.
#include <cstdint>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropFirstBattleRow {
    int64_t ID = 0;
    std::string Name;
    int64_t Hp = 0;
    int64_t MELEE_ATK = 0, MELEE_DEF = 0, MAGIC_ATK = 0, MAGIC_DEF = 0;
    int64_t CRITICAL = 0, CRITICAL_DEF = 0, CRITICAL_ATK = 0, SUNDER_ARMOR = 0, AVOID_INJURY = 0;
};

using KzPropFirstBattle = KzDataTable<KzPropFirstBattleRow>;
const KzPropFirstBattle& propFirstBattle();
