/*
 * Registers the paid-gold gift parser during static initialization; the accessor fetches the table
 * by the same module name.
 */
#include "src/legacy/Data/prop_activity_pay.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropActivityPay> reg(
    "prop_activity_pay", {"define_item"}, [](const KzDataRecord& doc) {
        return KzPropActivityPay::parse(doc, [](const KzDataRecord& r, int64_t) {
            // Filled by position: the order must follow the struct's ID, Gold, Reward.
            return KzPropActivityPayRow{r.require_int("ID"), r.require_int("Gold"),
                                        KzDataForms::id_counts(r.field("Reward"))};
        });
    });

}  // namespace

const KzPropActivityPay& propActivityPay() {
    return KzDataModule::require<KzPropActivityPay>("prop_activity_pay");
}
