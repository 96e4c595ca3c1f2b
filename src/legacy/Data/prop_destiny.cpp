#include "src/legacy/Data/prop_destiny.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropDestinyRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropDestinyRow row;
    row.ID = key;
    r.require_id("ID");
    row.Name = r.require_string("Name");
    row.Color = r.require_int("Color");
    r.field("DestParam").require_array(10);
    row.DestParam = KzDataForms::bonuses(r.field("DestParam"));
    row.UpExp = r.require_int("UpExp");
    row.SelfExp = r.require_int("SelfExp");
    row.ResID = r.require_int("ResID");
    return row;
}

const KzDataModuleRegistrar<KzPropDestiny> reg("prop_destiny", {"define_item"}, [](const KzDataRecord& d) {
    return KzPropDestiny::parse(d, parse);
});

}  // namespace

const KzPropDestiny& propDestiny() {
    return KzDataModule::require<KzPropDestiny>("prop_destiny");
}
