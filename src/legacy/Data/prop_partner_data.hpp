#pragma once
// propPartnerData: how each combatant behaves in battle, keyed by combatant id.
#include <cstdint>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropPartnerDataRow {
    int64_t ID = 0;
    int64_t Level = 0;
    int64_t NumID = 0;
    std::string Name;
    double ProtectedTime = 0;  // seconds
    int SelectTargetType = 0;  // 0 nearest, 1 monsters first, 2 player characters first
    int AITreeId = 1;          // 1 normal, 12 boss, 51 and 52 world-boss trees
    bool CanUseSkill = false;
    double BossAIInterval = 0;  // seconds
    double BossAIHp = 0;        // percent of maximum HP
    int BornType = 0;           // 1 fades in with the spawn animation; anything else shows no effect
    int BornResource = 1;       // 1 to 3: BORN_EFFECT1 to BORN_EFFECT3
    int64_t AttackedLimit = 0;
    int64_t OutStage = 0;
    std::string SpeekWord;
    int64_t SkillLevel = 0;
    bool XieAttack = false;
    bool SkillCostEnabled = false;
    bool CanMove = false;
    int64_t SpeedChange = 0;
};

using KzPropPartnerData = KzDataTable<KzPropPartnerDataRow>;
const KzPropPartnerData& propPartnerData();
