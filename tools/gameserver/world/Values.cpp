/*
 * Works out a character's attribute values from its level and worn items, and one combat power
 * figure from those values. character sums into a map by attribute code, then writes the codes out
 * in a fixed order with GS last. changed depends on that order because it compares by position,
 * and combatPower depends on GS being last.
 */
#include "tools/gameserver/world/Values.hpp"

#include <cmath>
#include <map>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"

namespace tools::world::values {
namespace {

using namespace KzAttrCode;

// Display order of the character sheet, then the mana values; GS follows.
constexpr uint16_t kCodes[] = {MELEE_ATK, MAGIC_ATK, CRITICAL_ATK, CRITICAL,     SUNDER_ARMOR, MAX_HP,
                               MELEE_DEF, MAGIC_DEF, CRITICAL_DEF, AVOID_INJURY, MP,           MAX_MP};

// value = base + per level x level.
struct Growth {
    uint16_t code;
    int64_t base, perLevel;
};
// Every code in kCodes has a row here, so each value starts from a defined base. At level 10,
// MAX_HP starts at 1000 + 120 x 10 = 2200.
constexpr Growth kBase[] = {
    {MAX_HP, 1000, 120},  {MELEE_ATK, 60, 12},  {MAGIC_ATK, 60, 12},   {MELEE_DEF, 30, 6},
    {MAGIC_DEF, 30, 6},   {CRITICAL, 10, 1},    {CRITICAL_DEF, 10, 1}, {CRITICAL_ATK, 150, 0},
    {SUNDER_ARMOR, 0, 0}, {AVOID_INJURY, 0, 0}, {MP, 200, 0},          {MAX_MP, 200, 0},
};

}  // namespace

std::vector<Pair> character(int level, const std::vector<items::Item>& worn) {
    std::map<uint16_t, double> v;
    for (const auto& g : kBase) v[g.code] = static_cast<double>(g.base + g.perLevel * level);
    for (const auto& piece : worn) {
        if (const auto* row = propStrengthen().get(piece.itemId)) {
            // The engrave bonus is in tenths of a percent of the strengthened amounts.
            const auto* engrave = propStoveEngrave().get(piece.engrave);
            const double factor = 1 + (engrave ? engrave->Effect : 0) / 1000;
            for (size_t i = 0; i < strengthen_columns().size(); ++i) {
                // AddList runs parallel to strengthen_columns(): entry i says whether the row
                // grants column i.
                if (row->AddList[i] <= 0) continue;
                const auto column = strengthen_columns()[i];
                const auto amount = strengthen_amount(*row, column, piece.strengthen);
                if (const auto code = KzAttrCode::code_of(column); code && amount)
                    v[*code] += std::floor(static_cast<double>(*amount) * factor);
            }
        }
        for (int64_t gem : piece.holes) {
            // A hole holding 0 is skipped without a lookup. Gems count even when the piece has no
            // strengthening row.
            const auto* row = gem ? propItem().get(gem) : nullptr;
            if (!row) continue;
            for (const auto& b : row->DestParam1)
                if (b.attr) v[b.attr] += b.amount;
        }
    }
    std::vector<Pair> out;
    // A code a gem adds that is not in kCodes stays in the map and is not sent out.
    for (uint16_t code : kCodes) out.emplace_back(code, static_cast<int64_t>(v[code]));
    // MP and MAX_MP carry no weight. At level 10 with nothing worn: 220 + 180 + 180 + 90 + 90 + 2
    // x (20 + 20) + 150 = 990.
    const double gs = v[MAX_HP] / 10 + v[MELEE_ATK] + v[MAGIC_ATK] + v[MELEE_DEF] + v[MAGIC_DEF] +
                      2 * (v[CRITICAL] + v[CRITICAL_DEF] + v[SUNDER_ARMOR] + v[AVOID_INJURY]) +
                      v[CRITICAL_ATK];
    out.emplace_back(GS, static_cast<int64_t>(gs));
    return out;
}

std::vector<Pair> changed(const std::vector<Pair>& before, const std::vector<Pair>& after) {
    std::vector<Pair> out;
    // An empty `before` yields all of `after`; pairs found only in `before` are not reported.
    for (size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i]) out.push_back(after[i]);
    return out;
}

int64_t combatPower(Store& store, int64_t role, int level) {
    const auto pairs = character(level, items::list(store, role, items::kEquip));
    return pairs.empty() ? 0 : pairs.back().second;
}

}  // namespace tools::world::values
