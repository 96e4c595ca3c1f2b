/*
 * Keeps scene records in a map beside a list of their ids, and fills both from the scene asset
 * index. Loading the "legacy.Data.scenes" module runs the fill and yields a pointer to the shared
 * table.
 */
#include "src/legacy/Data/scenes.hpp"

#include <any>
#include <memory>

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/scene_assets.hpp"

const KzSceneRecord* KzPropScene::get(int64_t scene_id) const {
    auto it = records_.find(scene_id);
    return it == records_.end() ? nullptr : &it->second;
}

void KzPropScene::set(int64_t scene_id, KzSceneRecord record) {
    // insert_or_assign reports true only for a new key, so replacing a record keeps its id's place
    // and adds no duplicate to the order.
    if (records_.insert_or_assign(scene_id, std::move(record)).second) order_.push_back(scene_id);
}

void KzPropScene::clear() {
    records_.clear();
    order_.clear();
}

KzPropScene& prop_scene() {
    static KzPropScene table;
    return table;
}

namespace KzScenes {

std::string record_module(int64_t scene_id) {
    return KzDataModule::module_name(KzPropScenes::module_path(scene_id));
}

void load_all() {
    KzPropScene filled;
    for (const KzSceneAssetEntry& entry : KzSceneAssets::read()) {
        const std::string name = record_module(entry.id);
        // Record modules are registered on demand: prop_scenes reads record files directly,
        // so only this loader keeps them in the registry.
        if (!ModuleRegistry::instance().has_module(name))
            KzDataModule::register_module<KzSceneRecord>(
                name, {"define_monster", "define_npc"}, [](const KzDataRecord& doc) {
                    return std::make_shared<const KzSceneRecord>(KzSceneRecord::parse(doc));
                });
        filled.set(entry.id, KzDataModule::require<KzSceneRecord>(name));
    }
    // Reached only once each record has loaded; an error before this discards the local table. The
    // move also drops the old records, so pointers taken from get() before a reload no longer
    // hold.
    prop_scene() = std::move(filled);
}

}  // namespace KzScenes

namespace {

const KzModuleRegistrar reg("legacy.Data.scenes", [] {
    KzScenes::load_all();
    return std::any(&prop_scene());
});

}  // namespace
