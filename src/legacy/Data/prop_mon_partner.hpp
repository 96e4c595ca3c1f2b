#pragma once
// propMonPartner: how each combatant looks and chooses its skills, keyed by combatant id
// (the PI_ constants of define_mon_partner).
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

// One distance band of SelectSkillList: the band applies while the target is nearer than
// `distance` (floor units); its choices are weighted by their cumulative percents.
struct KzSkillBand {
    double distance = 0;
    std::vector<KzWeightedChoice> choices;
};

struct KzPropMonPartnerRow {
    int64_t ID = 0;
    std::string Name;
    int64_t ResId = 0;
    int Type = 0;  // 0 player character, 1 monster, 2 boss
    double Scale = 1;
    int64_t Level = 0;
    int64_t AiId = 0;
    int64_t AiAttackRate = 0;
    std::vector<int64_t> Skill;
    std::vector<KzSkillBand> SelectSkillList;
    std::vector<KzWeightedChoice> LieDownSkill;
};

using KzPropMonPartner = KzDataTable<KzPropMonPartnerRow>;
const KzPropMonPartner& propMonPartner();
