/*
 * Registers the rank table and returns it by name, building each row in one expression.
 */
#include "src/legacy/Data/prop_pk_level.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropPkLevel> reg("prop_pk_level", {}, [](const KzDataRecord& doc) {
    return KzPropPkLevel::parse(doc, [](const KzDataRecord& r, int64_t) {
        // Values fill the struct by position, so their order must follow its members. A missing
        // Reward_4 stays empty, which daily_reward_silver() turns into 1.
        return KzPropPkLevelRow{r.require_int("Id"),        r.require_string("Level"),
                                r.require_int("XinfaNeed"), r.require_int("Reward_1"),
                                r.require_int("Reward_2"),  r.optional_int("Reward_4")};
    });
});

}  // namespace

const KzPropPkLevel& propPkLevel() {
    return KzDataModule::require<KzPropPkLevel>("prop_pk_level");
}
