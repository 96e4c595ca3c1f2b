/*
 * Loads the drops of the VIP treasure hunt and registers the define module that the table lists
 * among its dependencies.
 */
#include "src/legacy/Data/prop_vip_magic_drop.hpp"

#include "src/legacy/Data/KzDefineModule.hpp"

namespace {

const KzDefineModuleRegistrar define_reg("define_vip_magic_drop");

const KzDataModuleRegistrar<KzPropVipMagicDrop> reg(
    "prop_vip_magic_drop", {"define_item", "define_vip_magic_drop"}, [](const KzDataRecord& doc) {
        return KzPropVipMagicDrop::parse(doc, [](const KzDataRecord& r, int64_t) {
            // The fields are filled by position, so the reads must follow the struct's order;
            // swapping two int64_t fields would still compile.
            return KzPropVipMagicDropRow{r.require_int("ID"), r.require_id("CardID"),
                                         r.require_int("VipLevel"), r.require_id_list("DropList")};
        });
    });

}  // namespace

const KzPropVipMagicDrop& propVipMagicDrop() {
    return KzDataModule::require<KzPropVipMagicDrop>("prop_vip_magic_drop");
}
