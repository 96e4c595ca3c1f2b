/*
 * Answers the fighter model's look-ups by converting rows of the game's data tables into the
 * model's own row types. Unit, partner and first-battle rows go through kept, which converts a row
 * once and stores it in the matching cache map, while skill values are looked up anew on each call
 * and returned by value. Spawn rows of a monster group take a separate static path that touches no
 * cache.
 */
#include "src/legacy/Model/KzDataAttackerTables.hpp"

#include "src/legacy/Data/prop_first_battle.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_skill.hpp"
#include "src/legacy/Skill/KzSkillInfo.hpp"

namespace {

// The kept conversion of the table row of `sn`, nullptr when the table has none.
template <class Out, class Table, class Convert>
const Out* kept(std::map<int64_t, Out>& cache, const Table& table, int64_t sn, Convert convert) {
    // A std::map never moves its nodes on insertion, so a pointer handed out earlier survives
    // later conversions; a container that relocates its elements would break callers that hold
    // one.
    if (auto it = cache.find(sn); it != cache.end()) return &it->second;
    const auto* row = table.get(sn);
    // A miss is not cached, so an unknown id searches the table again on each call and adds no
    // entry to the map.
    if (!row) return nullptr;
    return &cache.emplace(sn, convert(*row)).first->second;
}

}  // namespace

const KzDataAttackerTables& KzDataAttackerTables::shared() {
    // Built on the first call and shared from then on, so its three caches fill up across battles.
    static const KzDataAttackerTables tables;
    return tables;
}

const KzAttackerUnitRow* KzDataAttackerTables::unit(int64_t sn) const {
    return kept(units_, propMonPartner(), sn, [](const KzPropMonPartnerRow& r) {
        return KzAttackerUnitRow{r.ResId, r.Type, r.Scale, r.Skill};
    });
}

const KzAttackerPartnerRow* KzDataAttackerTables::partner(int64_t sn) const {
    return kept(partners_, propPartnerData(), sn, [](const KzPropPartnerDataRow& r) {
        return KzAttackerPartnerRow{r.Name, r.Level, r.SkillLevel, r.ProtectedTime,
                                    r.SkillCostEnabled ? 1 : 0};
    });
}

const KzAttackerFirstBattleRow* KzDataAttackerTables::first_battle(int64_t sn) const {
    return kept(firsts_, propFirstBattle(), sn, [](const KzPropFirstBattleRow& r) {
        KzAttackerFirstBattleRow out;
        out.Hp = static_cast<double>(r.Hp);
        out.MELEE_ATK = static_cast<double>(r.MELEE_ATK);
        out.MELEE_DEF = static_cast<double>(r.MELEE_DEF);
        out.MAGIC_ATK = static_cast<double>(r.MAGIC_ATK);
        out.MAGIC_DEF = static_cast<double>(r.MAGIC_DEF);
        out.CRITICAL = static_cast<double>(r.CRITICAL);
        out.CRITICAL_DEF = static_cast<double>(r.CRITICAL_DEF);
        out.CRITICAL_ATK = static_cast<double>(r.CRITICAL_ATK);
        out.SUNDER_ARMOR = static_cast<double>(r.SUNDER_ARMOR);
        out.AVOID_INJURY = static_cast<double>(r.AVOID_INJURY);
        return out;
    });
}

std::optional<KzAttackerSkillRow> KzDataAttackerTables::skill(int64_t resid, int64_t skill_id,
                                                              int64_t) const {
    // Only the base row exists: the level changes the ratio and the upgrade costs, not the
    // mana cost or the cool-down.
    const KzPropSkillRow* row = propSkill().get(prop_skill_key(resid, skill_id));
    // An empty result tells the caller there is no row, which a row of zero mana and zero
    // cool-down would not.
    if (!row) return std::nullopt;
    return KzAttackerSkillRow{static_cast<double>(row->Mp), row->CD};
}

std::optional<double> KzDataAttackerTables::skill_ratio(int64_t resid, int64_t skill_id,
                                                        int64_t level) const {
    // The skill window's ratio, read straight from the skill's row; a skill without one
    // goes through the skill record, which reports it.
    if (const KzPropSkillRow* row = propSkill().get(prop_skill_key(resid, skill_id)))
        return skill_ratio_at(*row, level);
    // Reached only when the table has no row for this model and skill, so the record starts from
    // the ids and level alone.
    KzSkillInfo info;
    info.init_by_prop(resid, skill_id, level);
    return info.get_ratio();
}

KzWaveEntry KzDataAttackerTables::wave_entry(const KzSpawnRow& row) {
    KzWaveEntry e;
    e.unit = row.combatant;
    e.column = static_cast<double>(row.column);
    e.row = static_cast<double>(row.row);
    e.team_one = row.friendly;
    e.face = row.face;
    e.mon_index = row.drama_index;
    e.attack_path = row.attack_path;
    e.defend_speed = row.walk_speed;
    e.always_on_ground = row.always_on_ground;
    e.scale = row.scale;
    return e;
}

std::vector<KzWaveEntry> KzDataAttackerTables::wave_entries(int64_t group_id) {
    std::vector<KzWaveEntry> out;
    // An unknown group skips the loop and yields an empty vector, the same answer as a group whose
    // MonList is empty.
    if (const KzPropMonsterRow* group = propMonster().get(group_id))
        for (const KzSpawnRow& row : group->MonList) out.push_back(wave_entry(row));
    return out;
}
