#pragma once
// The module "Data/scenes": a second, eager loader of scene records that no module loads and
// whose result nothing reads; the game reaches records through prop_scenes. Loading it fills
// the global prop_scene at once with the records of every scene id of the scene asset index,
// in the index's order (the placeholder 100 is not among them). Unlike prop_scenes it keeps
// each record module loaded in the module registry ("legacy.Data.scenes.scene_<id>") and it
// takes writes.
#include <cstdint>
#include <map>
#include <vector>

#include "src/legacy/Data/KzSceneRecord.hpp"

class KzPropScene {
public:
    // The record of `scene_id`, nullptr when the table holds none.
    const KzSceneRecord* get(int64_t scene_id) const;
    // Stores (or replaces) the record of `scene_id`.
    void set(int64_t scene_id, KzSceneRecord record);
    size_t size() const { return records_.size(); }
    // The ids in the order they were first stored.
    const std::vector<int64_t>& ids() const { return order_; }
    void clear();

private:
    std::map<int64_t, KzSceneRecord> records_;
    std::vector<int64_t> order_;
};

KzPropScene& prop_scene();

namespace KzScenes {

// The module name of a scene's record module, "legacy.Data.scenes.scene_<id>".
std::string record_module(int64_t scene_id);
// Loads every record of the index into prop_scene. A record that fails to load raises its
// KzDataError and leaves prop_scene as it was.
void load_all();

}  // namespace KzScenes
