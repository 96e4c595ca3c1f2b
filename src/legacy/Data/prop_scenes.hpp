#pragma once
// The one way the game reaches a scene record: the first read of a scene id loads the data
// module "legacy/Data/scenes/scene_<id>" and keeps the record for the rest of the run;
// later reads answer the kept record. Only the scenes visited or looked up are in memory.
// The table is read-only to the rest of the game (it offers no way to store a record).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Data/KzSceneRecord.hpp"

class KzPropScenes {
public:
    // The record of `scene_id`, loading it on first use. A scene without a record module, or
    // a record that fails to load, raises KzDataError; nothing is kept and the next read of
    // that id tries again.
    const KzSceneRecord& get(int64_t scene_id);
    bool is_loaded(int64_t scene_id) const { return records_.count(scene_id) != 0; }

    // "legacy/Data/scenes/scene_%i".
    static std::string module_path(int64_t scene_id);

    // Forgets every kept record (tests start each case with none; the game never calls it).
    void clear() { records_.clear(); }

private:
    // Records never move once stored, so references handed out stay valid.
    std::map<int64_t, std::unique_ptr<const KzSceneRecord>> records_;
};

KzPropScenes& prop_scenes();
