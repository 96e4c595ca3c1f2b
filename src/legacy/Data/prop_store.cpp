#include "src/legacy/Data/prop_store.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropStoreRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoreRow row;
    row.ID = key;
    r.require_int("ID");
    row.Type = r.require_id("Type");
    row.ItemID = r.require_id("ItemID");
    row.ItemNumber = r.require_int("ItemNumber");
    row.SilverPrice = r.require_int("SilverPrice");
    row.GoldPrice = r.require_int("GoldPrice");
    row.BindGoldPrice = r.require_int("BindGoldPrice");
    const KzDataRecord ex = r.field("Exchange");
    if (ex.require_array().size() != 0) row.Exchange = KzDataForms::id_count(ex);
    row.TotalLimit = r.require_int("TotalLimit");
    const KzDataRecord cond = r.field("Condition");
    cond.require_array(2);
    row.Condition = {cond.at(0).as_int(), cond.at(1).as_int()};
    row.BuyTimes = r.require_int("BuyTimes");
    row.Probability = r.require_int("Probability");
    return row;
}

const KzDataModuleRegistrar<KzPropStore> reg("prop_store", {"define_store", "define_item"},
                                             [](const KzDataRecord& d) {
                                                 return KzPropStore::parse(d, parse);
                                             });

}  // namespace

const KzPropStore& propStore() {
    return KzDataModule::require<KzPropStore>("prop_store");
}
