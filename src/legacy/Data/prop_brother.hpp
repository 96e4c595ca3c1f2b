#pragma once
// propBrother: the companions that can be bought, keyed by companion id (also the model id
// of the companion's figure and the number in its icon "partner_icon_<id>.png").
#include <cstdint>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropBrotherRow {
    int64_t ID = 0;
    std::string Name;
    double Param = 0;     // share of the own character's fighting power, 0.7 to 1
    int64_t AiLevel = 0;  // an AI_ID_ constant; 0 while the AI tables' constants are not defined
    std::string AiName;
    int64_t CostGold = 0;
    std::string Icon;
    int64_t MonPartner = 0;  // combatant id
    int64_t AiAttackRate = 0;
};

using KzPropBrother = KzDataTable<KzPropBrotherRow>;
const KzPropBrother& propBrother();
