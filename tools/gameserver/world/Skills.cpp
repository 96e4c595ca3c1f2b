/*
 * Keeps a role's skill levels and prices their upgrades from the skill table. Reads go through
 * list, which writes the starting set on first use, so even a lookup by level may insert rows.
 */
#include "tools/gameserver/world/Skills.hpp"

#include <cmath>

#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_skill.hpp"

namespace tools::world::skills {
namespace {

constexpr int64_t kFirstMainSkill = 300;

// The job is also the key of its unit row. A job without one gets just the normal attack, and that
// row still stops list from seeding again.
void seed(Store& store, int64_t role, int job) {
    store.exec("INSERT OR IGNORE INTO role_skill (role_id, skill_id, level) VALUES (?, ?, 0)", role,
               kNormalAttack);
    if (const auto* unit = propMonPartner().get(job))
        for (int64_t s : unit->Skill)
            if (s >= kFirstMainSkill)
                store.exec("INSERT OR IGNORE INTO role_skill (role_id, skill_id, level) VALUES (?, ?, 1)",
                           role, s);
}

}  // namespace

std::vector<Level> list(Store& store, int64_t role, int job) {
    if (!store.number("SELECT COUNT(*) FROM role_skill WHERE role_id = ?", role).value_or(0))
        seed(store, role, job);
    auto st = store.prepare("SELECT skill_id, level FROM role_skill WHERE role_id = ? ORDER BY skill_id");
    st.bindAll(role);
    std::vector<Level> out;
    while (st.step()) out.emplace_back(st.integer(0), st.integer(1));
    return out;
}

std::optional<int64_t> level(Store& store, int64_t role, int job, int64_t skill) {
    for (const auto& [id, lv] : list(store, role, job))
        if (id == skill) return lv;
    return std::nullopt;
}

// Only updates: a skill the role has no row for stays absent.
void setLevel(Store& store, int64_t role, int64_t skill, int64_t level) {
    store.exec("UPDATE role_skill SET level = ? WHERE role_id = ? AND skill_id = ?", level, role, skill);
}

void writeList(Store& store, int64_t role, int job, korin::Packet& p) {
    const auto levels = list(store, role, job);
    p.writeUint(static_cast<uint32_t>(levels.size()));
    for (const auto& [id, lv] : levels) {
        p.writeUint(static_cast<uint32_t>(id));
        p.writeUint(static_cast<uint32_t>(lv));
    }
}

// The level is the one being upgraded from, and both series are read at it.
std::optional<Cost> upgradeCost(int job, int64_t skill, int64_t level) {
    const auto* row = propSkill().get(prop_skill_key(job, skill));
    if (!row) return std::nullopt;
    // The table's series are whole numbers; the client compares the same values.
    return Cost{static_cast<int64_t>(std::ceil(skill_series_at(row->Silver, level))),
                static_cast<int64_t>(std::ceil(skill_series_at(row->XiuWei, level)))};
}

}  // namespace tools::world::skills
