#pragma once
// propStrengthen: one row per strengthening tier of a piece of equipment, keyed by the
// piece's item id; the next tier is the row (and item) at id + 1000.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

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
