/*
 * Registers the parser for the "prop_xinmo" table, whose rows ignore their key, and hands out the
 * loaded table by that name.
 */
#include "src/legacy/Data/prop_xinmo.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropXinmo> reg("prop_xinmo", {}, [](const KzDataRecord& doc) {
    return KzPropXinmo::parse(doc, [](const KzDataRecord& r, int64_t) { return KzDailyModeRow::parse(r); });
});

}  // namespace

const KzPropXinmo& propXinmo() {
    return KzDataModule::require<KzPropXinmo>("prop_xinmo");
}
