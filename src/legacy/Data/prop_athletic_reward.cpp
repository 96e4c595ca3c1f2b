/*
 * Registers the rank constants and the reward table that depends on them, and serves the table
 * under its module name. The rows are built directly in the parser, with no further range checks
 * here.
 */
#include "src/legacy/Data/prop_athletic_reward.hpp"

#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_athletic_reward");

const KzDataModuleRegistrar<KzPropAthleticReward> reg(
    "prop_athletic_reward", {"define_athletic_reward"}, [](const KzDataRecord& doc) {
        return KzPropAthleticReward::parse(doc, [](const KzDataRecord& r, int64_t) {
            // Six integers fill the struct by position, so a changed order would compile and
            // silently mix up amounts and rates.
            return KzPropAthleticRewardRow{r.require_id("ID"),
                                           r.require_int("NumID"),
                                           r.require_int("RewardSilver"),
                                           r.require_int("RewardXiuwei"),
                                           r.require_int("SilverRate"),
                                           r.require_int("XiuweiRate")};
        });
    });

}  // namespace

const KzPropAthleticReward& propAthleticReward() {
    return KzDataModule::require<KzPropAthleticReward>("prop_athletic_reward");
}
