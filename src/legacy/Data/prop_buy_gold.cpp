/*
 * Registers the silver-per-level table and answers what a level receives, falling back to one
 * fixed row that loading insists on.
 */
#include "src/legacy/Data/prop_buy_gold.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// The row offered to a level the table does not hold.
constexpr int64_t kFallbackLevel = 20;

const KzDataModuleRegistrar<KzPropBuyGold> reg("prop_buy_gold", {}, [](const KzDataRecord& doc) {
    auto table = KzPropBuyGold::parse(doc, [](const KzDataRecord& r, int64_t) {
        return KzPropBuyGoldRow{r.require_int("Lv"), r.require_int("Silver")};
    });
    if (!table->has(kFallbackLevel)) doc.fail("missing the level-20 row that other levels fall back to");
    return table;
});

}  // namespace

const KzPropBuyGold& propBuyGold() {
    return KzDataModule::require<KzPropBuyGold>("prop_buy_gold");
}

// If level 999 has no row, level 20's silver is returned. The fallback is dereferenced untested,
// so the table passed must hold level 20.
int64_t buy_gold_silver(const KzPropBuyGold& table, int64_t level) {
    const KzPropBuyGoldRow* row = table.get(level);
    if (!row) row = table.get(kFallbackLevel);
    return row->Silver;
}
