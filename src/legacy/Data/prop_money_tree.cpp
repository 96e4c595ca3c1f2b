/*
 * Builds the money-tree table by handing each record to KzDailyModeRow::parse, without the row
 * key, and returns it through the accessor.
 */
#include "src/legacy/Data/prop_money_tree.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropMoneyTree> reg("prop_money_tree", {}, [](const KzDataRecord& doc) {
    return KzPropMoneyTree::parse(doc,
                                  [](const KzDataRecord& r, int64_t) { return KzDailyModeRow::parse(r); });
});

}  // namespace

const KzPropMoneyTree& propMoneyTree() {
    return KzDataModule::require<KzPropMoneyTree>("prop_money_tree");
}
