/*
 * Loads the cities of the world map and tells which of them are open. The answer comes from
 * passing a city's Task to the caller's check; Level plays no part in it.
 */
#include "src/legacy/Data/prop_world_map.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropWorldMapRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropWorldMapRow row;
    row.ID = r.require_int("ID");
    row.SceneResId = r.require_int("SceneResId");
    row.SceneName = r.require_string("SceneName");
    row.IconName = r.require_string("IconName");
    row.X = r.require_int("X");
    row.Y = r.require_int("Y");
    row.Task = r.require_int("Task");
    row.Level = r.require_int("Level");
    return row;
}

const KzDataModuleRegistrar<KzPropWorldMap> reg("prop_world_map", {}, [](const KzDataRecord& doc) {
    return KzPropWorldMap::parse(doc, parse_row);
});

}  // namespace

const KzPropWorldMap& propWorldMap() {
    return KzDataModule::require<KzPropWorldMap>("prop_world_map");
}

bool world_map_scene_accessible(const KzPropWorldMap& cities, int64_t scene_id, const KzQuestKnown& known) {
    // The first city with the scene decides, even if a later one shares it under another Task. A
    // scene that no city has is closed.
    for (const auto& [key, city] : cities)
        if (city.SceneResId == scene_id) return known(city.Task);
    return false;
}

std::vector<const KzPropWorldMapRow*> world_map_accessible_cities(const KzPropWorldMap& cities,
                                                                  const KzQuestKnown& known) {
    std::vector<const KzPropWorldMapRow*> out;
    // Asking by scene keeps this list in step with world_map_scene_accessible when cities share a
    // scene. The pointers refer to rows inside the table, so it must outlive the list.
    for (const auto& [key, city] : cities)
        if (world_map_scene_accessible(cities, city.SceneResId, known)) out.push_back(&city);
    return out;
}
