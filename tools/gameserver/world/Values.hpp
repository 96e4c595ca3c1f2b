#pragma once
// The combat values of a role's character, which the server alone works out: a base that grows
// with the level, plus what every worn piece gives (its strengthening row's amounts at its
// strengthen level, raised by its engrave bonus, and the bonuses of the gems in its holes),
// and the combat power (GS) that weighs them all.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::values {

using Pair = std::pair<uint16_t, int64_t>;

// The character's values by attribute code, GS last; `worn` is its equipment.
std::vector<Pair> character(int level, const std::vector<items::Item>& worn);
// The pairs of `after` that differ from `before` (same codes in the same order).
std::vector<Pair> changed(const std::vector<Pair>& before, const std::vector<Pair>& after);
// The combat power of a stored role's character at the level, with what it wears.
int64_t combatPower(Store& store, int64_t role, int level);

}  // namespace tools::world::values
