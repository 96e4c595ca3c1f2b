/*
 * Registers a parser for the skill icon table during static initialization and looks the table up
 * by module name; registrar and accessor must agree on that name and the table type.
 */
#include "src/legacy/Data/prop_action_overview.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzActionOverviewRow parse(const KzDataRecord& r, int64_t) {
    KzActionOverviewRow row;
    row.portrait = r.require_string("portrait");
    // Field names are the symbols as text: field "210" fills icons[210].
    for (int64_t symbol : {210, 310, 320, 330, 340})
        row.icons[symbol] = r.require_string(std::to_string(symbol));
    return row;
}

const KzDataModuleRegistrar<KzPropActionOverview> reg("prop_action_overview", {}, [](const KzDataRecord& d) {
    return KzPropActionOverview::parse(d, parse);
});

}  // namespace

const KzPropActionOverview& prop_action_overview() {
    return KzDataModule::require<KzPropActionOverview>("prop_action_overview");
}
