#pragma once
// propAi: the AI levels (timing and movement profile), keyed by AI_ID_1 to AI_ID_10 of
// define_ai. Units name a row by their AiId (propMonPartner).
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropAiRow {
    int64_t ID = 0;
    int64_t NumID = 0;
    int64_t UnderattackTime = 0;  // ms
    int64_t PreAttackTime = 0;    // ms
    int64_t PostAttackTime = 0;   // ms
    double AlertDistance = 0;     // floor units
    int64_t BroadwiseRate = 0;    // percent
    int64_t RoundBackRate = 0;    // percent
};

using KzPropAi = KzDataTable<KzPropAiRow>;
const KzPropAi& propAi();
