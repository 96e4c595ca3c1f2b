/*
 * Registers the level gift parser during static initialization; the accessor fetches the table by
 * the same module name.
 */
#include "src/legacy/Data/prop_activity_level.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropActivityLevel> reg(
    "prop_activity_level", {"define_item"}, [](const KzDataRecord& doc) {
        return KzPropActivityLevel::parse(doc, [](const KzDataRecord& r, int64_t) {
            // Values fill the struct by position, so swapping ID and Level here would still
            // compile.
            return KzPropActivityLevelRow{r.require_int("ID"), r.require_int("Level"),
                                          KzDataForms::id_counts(r.field("Reward"))};
        });
    });

}  // namespace

const KzPropActivityLevel& propActivityLevel() {
    return KzDataModule::require<KzPropActivityLevel>("prop_activity_level");
}
