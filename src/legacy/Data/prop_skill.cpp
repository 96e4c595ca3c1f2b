/*
 * Loads the base skill rows and computes per-level values from their parameters. Since only level
 * 0 is stored, the two functions below derive the ratio and the series columns for a given level,
 * while parse() checks that each key agrees with its row.
 */
#include "src/legacy/Data/prop_skill.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

double skill_ratio_at(const KzPropSkillRow& row, int64_t level) {
    // With Ratio {1.5, 0.1}, level 3 gives 1.5 + 2 * 0.1 = 1.7.
    return row.Ratio[0] + static_cast<double>(level - 1) * row.Ratio[1];
}

double skill_series_at(const std::array<double, 4>& p, int64_t level) {
    const double L = static_cast<double>(level);
    // For {2, 3, 10, 5} at level 4: (12 + 9 + 10) * 5 = 155. Before the factor p[3], going from L
    // to L + 1 adds p[0] * L + p[1].
    return (p[0] * L * (L - 1) / 2 + p[1] * (L - 1) + p[2]) * p[3];
}

namespace {

// N is both the required list length and the array size, so the loop fills each slot.
template <size_t N>
std::array<double, N> numbers(const KzDataRecord& r, const char* key) {
    const KzDataRecord list = r.field(key);
    list.require_array(N);
    std::array<double, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = list.at(i).as_number();
    return out;
}

KzPropSkillRow parse(const KzDataRecord& r, int64_t key) {
    KzPropSkillRow row;
    row.SN = key;
    if (r.require_int("SN") != key) r.field("SN").fail("differs from the row key");
    // The last three digits are left for the level, since a serial is key + L.
    if (key % 1000 != 0) r.fail("a base row's key must end in 000");
    row.Lv = r.require_int("Lv");
    row.Type = r.require_int("Type");
    // Key 2310000 leaves 310000 after the remainder, then 310 after the division, which Type must
    // equal.
    if (row.Type != (key % 1000000) / 1000) r.field("Type").fail("differs from the symbol of the key");
    row.SubId = r.require_int("SubId");
    row.SkillName = r.require_string("SkillName");
    row.Ratio = numbers<2>(r, "Ratio");
    row.Silver = numbers<4>(r, "Silver");
    row.XiuWei = numbers<4>(r, "XiuWei");
    row.FightLevel = numbers<4>(r, "FightLevel");
    row.Mp = r.require_int("Mp");
    row.MpReply_1 = r.require_number("MpReply_1");
    row.MpReply_2 = r.require_number("MpReply_2");
    row.MpReply_3 = r.require_number("MpReply_3");
    row.MpReply_4 = r.require_number("MpReply_4");
    row.CD = r.require_number("CD");
    row.SkillIcon = r.require_string("SkillIcon");
    row.Desc = r.require_string("Desc");
    return row;
}

const KzDataModuleRegistrar<KzPropSkill> reg("prop_skill", {}, [](const KzDataRecord& d) {
    return KzPropSkill::parse(d, parse);
});

}  // namespace

const KzPropSkill& propSkill() {
    return KzDataModule::require<KzPropSkill>("prop_skill");
}
