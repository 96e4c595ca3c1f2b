#pragma once
// propSpecialAi: special boss behaviours keyed by BOSS_AI_ID_1 to BOSS_AI_ID_4 of
// define_special_ai. Loaded with the other tables; the battle engine does not consult it.
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzSpecialAiCondition {
    std::string kind;  // e.g. "hp"
    double a = 0;
    double b = 0;
};

struct KzSpecialAiAction {
    std::string kind;  // e.g. "skill"
    std::vector<double> values;
};

struct KzPropSpecialAiRow {
    int64_t ID = 0;
    int64_t NumberID = 0;
    std::vector<KzSpecialAiCondition> Condition;
    std::vector<KzSpecialAiAction> Action;
    double Cnt = 0;
    double Interval = 0;
};

using KzPropSpecialAi = KzDataTable<KzPropSpecialAiRow>;
const KzPropSpecialAi& propSpecialAi();
