/*
 * Prices a gem by going from its id to its level, from the level to a row, and from the row to one
 * currency.
 */
#include "src/legacy/Data/prop_stone_cost.hpp"

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/prop_item.hpp"

std::optional<KzStonePrice> stone_price(const KzPropStoneCost& table, int64_t gem_id) {
    const auto* row = table.get(gem_level(gem_id));
    if (!row) return std::nullopt;
    // Silver wins when both columns are filled. With Silver at 0 the answer is gold, even an
    // amount of 0.
    if (row->Silver > 0) return KzStonePrice{true, row->Silver};
    return KzStonePrice{false, row->Gold};
}

namespace {

KzPropStoneCostRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoneCostRow row;
    row.LV = key;
    // The result is dropped; the row's level is the table key.
    r.require_int("LV");
    row.Silver = r.require_int("Silver");
    row.Gold = r.require_int("Gold");
    return row;
}

const KzDataModuleRegistrar<KzPropStoneCost> reg("prop_stone_cost", {}, [](const KzDataRecord& d) {
    return KzPropStoneCost::parse(d, parse);
});

}  // namespace

const KzPropStoneCost& propStoneCost() {
    return KzDataModule::require<KzPropStoneCost>("prop_stone_cost");
}
