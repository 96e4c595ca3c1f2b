/*
 * Registers the practice table under its module name and returns it from there.
 */
#include "src/legacy/Data/prop_practice.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropPractice> reg("prop_practice", {}, [](const KzDataRecord& doc) {
    return KzPropPractice::parse(doc, [](const KzDataRecord& r, int64_t) {
        // Filled by position: both members are integers, so swapping them would still compile.
        return KzPropPracticeRow{r.require_int("LV"), r.require_int("PracticeMinExp")};
    });
});

}  // namespace

const KzPropPractice& propPractice() {
    return KzDataModule::require<KzPropPractice>("prop_practice");
}
