/*
 * Registers the scene names and pictures as a table and returns it by module name.
 */
#include "src/legacy/Data/prop_scene_overview.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropSceneOverview> reg("prop_scene_overview", {}, [](const KzDataRecord& doc) {
    return KzPropSceneOverview::parse(doc, [](const KzDataRecord& r, int64_t) {
        // Positional order matters: preview and portrait have the same type, so exchanging them
        // would compile and swap the pictures.
        return KzPropSceneOverviewRow{r.require_string("name"), r.optional_string("preview"),
                                      r.optional_string("portrait")};
    });
});

}  // namespace

const KzPropSceneOverview& prop_scene_overview() {
    return KzDataModule::require<KzPropSceneOverview>("prop_scene_overview");
}
