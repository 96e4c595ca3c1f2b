#pragma once
// A role's skills in the store (table role_skill of schema.sql): the level of each skill of its
// character by skill symbol. A role without rows has the starting set: the normal attack
// (210) at level 0 and the job's main skills (symbols from 300 on) at level 1, so a role of an
// older data folder fights as it always did. Every function runs inside the caller's
// transaction.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::skills {

// The normal attack's symbol; its level scales normal and jump attacks.
inline constexpr int64_t kNormalAttack = 210;

using Level = std::pair<int64_t, int64_t>;  // skill symbol, level

// The role's skills in ascending symbol order (the starting set written first when it has none).
std::vector<Level> list(Store& store, int64_t role, int job);
std::optional<int64_t> level(Store& store, int64_t role, int job, int64_t skill);
void setLevel(Store& store, int64_t role, int64_t skill, int64_t level);
// The role's skills as the client reads them: a uint count, then (symbol uint, level uint) each.
void writeList(Store& store, int64_t role, int job, korin::Packet& p);

// What the upgrade of a skill from `level` costs, from the job's skill row; nothing when the
// job has no row for the skill.
struct Cost {
    int64_t silver = 0;
    int64_t xiuwei = 0;
};
std::optional<Cost> upgradeCost(int job, int64_t skill, int64_t level);

}  // namespace tools::world::skills
