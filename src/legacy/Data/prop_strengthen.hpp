#pragma once
// propStrengthen: one row per strengthening tier of a piece of equipment, keyed by the
// piece's item id; the next tier is the row (and item) at id + 1000.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStrengthenRow {
    int64_t ID = 0;
    int64_t Level = 0;
    std::string Name;
    std::array<int64_t, 6> AddList{};  // per level, in the order of STOVE_STRENGTHEN_ATTR_INDEX
    int64_t MAX_HP = 0, MELEE_ATK = 0, MELEE_DEF = 0, MAGIC_ATK = 0, MAGIC_DEF = 0, SUNDER_ARMOR = 0;
    std::array<int64_t, 2> RANGE{};  // first and last strengthen level of the tier
    int64_t Money = 0;
    int64_t AddMoney = 0;

    // The base amount of a column named "MAX_HP" ... "SUNDER_ARMOR"; nothing for another name.
    std::optional<int64_t> base(std::string_view column) const;
};

using KzPropStrengthen = KzDataTable<KzPropStrengthenRow>;
const KzPropStrengthen& propStrengthen();

// ---- rules by which the forge and the tips read the strengthening table ----

// The six strengthening columns in AddList order ("MAX_HP" ... "SUNDER_ARMOR").
const std::array<std::string_view, 6>& strengthen_columns();
// The AddList position (0 to 5) of a column; nothing for another name.
std::optional<size_t> strengthen_position(std::string_view column);

// The amount of a column at strengthen level `level` of the row: the column's base plus its
// AddList step times the levels above the row's first. Nothing for another column.
std::optional<int64_t> strengthen_amount(const KzPropStrengthenRow& row, std::string_view column,
                                         int64_t level);
// The row's main attribute: the first AddList position whose step is above 0; nothing for a
// row that raises nothing.
std::optional<size_t> strengthen_main_position(const KzPropStrengthenRow& row);

// The silver that reaching `level` costs with the row that covers it: Money at the row's first
// level, else Money plus AddMoney times the sum of the levels first + 1 to `level`.
int64_t strengthen_cost(const KzPropStrengthenRow& row, int64_t level);

// One strengthen step of a piece of item `item_id` at strengthen level `level`.
struct KzStrengthenStep {
    const KzPropStrengthenRow* own = nullptr;     // the row of the piece now
    const KzPropStrengthenRow* target = nullptr;  // the row of the piece after the step
    int64_t target_id = 0;                        // the piece's id, or id + 1000 past the top of its tier
    int64_t level = 0;                            // level + 1
    int64_t cost = 0;                             // silver
};
// Nothing when the piece or its next tier has no row.
std::optional<KzStrengthenStep> strengthen_step(const KzPropStrengthen& table, int64_t item_id,
                                                int64_t level);

// Why the step may not be taken: "装备强化等级不能超过角色等级" when the strengthen level has
// reached the wearer's level (tested first), "金币不足" when the silver is short of the cost;
// nothing when it may.
std::optional<std::string> strengthen_refusal(const KzStrengthenStep& step, int64_t strengthen_level,
                                              int64_t wearer_level, int64_t silver);
