#pragma once
// propSkill: one base row (level 0) per skill of each visual model, keyed
// model id * 1000000 + skill symbol * 1000. The serial of a skill at level L is key + L;
// only base rows exist.
#include <array>
#include <cstdint>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropSkillRow {
    int64_t SN = 0;
    int64_t Lv = 0;
    int64_t Type = 0;  // the skill symbol
    int64_t SubId = 0;
    std::string SkillName;
    std::array<double, 2> Ratio{};  // a, b: ratio at level L = a + (L - 1) * b
    // Series parameters a, b, c, d: value at level L = (a*L*(L-1)/2 + b*(L-1) + c) * d.
    std::array<double, 4> Silver{}, XiuWei{}, FightLevel{};
    int64_t Mp = 0;
    double MpReply_1 = 0, MpReply_2 = 0, MpReply_3 = 0, MpReply_4 = 0;
    double CD = 0;  // seconds
    std::string SkillIcon;
    std::string Desc;  // every "xxx" shows the ratio times 100
};

using KzPropSkill = KzDataTable<KzPropSkillRow>;
const KzPropSkill& propSkill();

inline constexpr int64_t prop_skill_key(int64_t model, int64_t symbol) {
    return model * 1000000 + symbol * 1000;
}

// ---- the per-level values of a base row ----

// The damage ratio at level L: a + (L - 1) * b; level 0 hits with a - b.
double skill_ratio_at(const KzPropSkillRow& row, int64_t level);
// One series column (Silver, XiuWei, FightLevel) at level L: (a*L*(L-1)/2 + b*(L-1) + c) * d.
// Silver and XiuWei at L are what the upgrade from L to L + 1 costs.
double skill_series_at(const std::array<double, 4>& column, int64_t level);
