/*
 * Registers the equipment building parser, which depends on the item constants, and serves the
 * table by name. A row's ID is its key.
 */
#include "src/legacy/Data/prop_build.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropBuildRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropBuildRow row;
    row.ID = key;
    // The result is unused: this only requires the field to be readable as an id.
    r.require_id("ID");
    row.SrcID = r.require_id("SrcID");
    row.DstID = r.require_id("DstID");
    row.DstID2 = r.require_id_list("DstID2");
    row.Mat = KzDataForms::id_counts(r.field("Mat"));
    row.Prob = r.require_int_list("Prob");
    row.Aban = r.require_int_list("Aban");
    return row;
}

const KzDataModuleRegistrar<KzPropBuild> reg("prop_build", {"define_item"}, [](const KzDataRecord& d) {
    return KzPropBuild::parse(d, parse);
});

}  // namespace

const KzPropBuild& propBuild() {
    return KzDataModule::require<KzPropBuild>("prop_build");
}
