/*
 * Turns each record of "prop_zhuang_bei" into a row and serves the finished table from the data
 * module registry.
 */
#include "src/legacy/Data/prop_zhuang_bei.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropZhuangBeiRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropZhuangBeiRow row;
    row.OWN_ID = key;
    // The result is dropped because OWN_ID already comes from the key; the call remains as a check
    // of the field.
    r.require_id("OWN_ID");
    row.TARGET_ID = r.require_id_list("TARGET_ID");
    row.Num = r.require_int("Num");
    return row;
}

const KzDataModuleRegistrar<KzPropZhuangBei> reg("prop_zhuang_bei", {"define_item"},
                                                 [](const KzDataRecord& d) {
                                                     return KzPropZhuangBei::parse(d, parse);
                                                 });

}  // namespace

const KzPropZhuangBei& propZhuangBei() {
    return KzDataModule::require<KzPropZhuangBei>("prop_zhuang_bei");
}
