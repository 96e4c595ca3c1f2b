/*
 * Registers and serves a table whose rows hold just the Level column; the row key is not used when
 * building them.
 */
#include "src/legacy/Data/prop_level.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropLevel> reg("prop_level", {}, [](const KzDataRecord& doc) {
    return KzPropLevel::parse(
        doc, [](const KzDataRecord& r, int64_t) { return KzPropLevelRow{r.require_int("Level")}; });
});

}  // namespace

const KzPropLevel& propLevel() {
    return KzDataModule::require<KzPropLevel>("prop_level");
}
