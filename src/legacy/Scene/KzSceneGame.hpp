#pragma once
// The town scene: a loading screen while the town's sprite sheets load, then the town's layers,
// its music, and only then the loaded callback of whoever switched to it. The area-of-interest
// lock stays on until the layers exist.
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Scene/KzScene.hpp"

class KzAssetLoader;
class KzLoadingView;
struct KzSceneRecord;

class KzSceneGame : public KzScene {
public:
    KzSceneGame(std::optional<int> scene_type, int scene_id);

    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void config_interface() override;
    int get_scene_id() const override { return scene_id_; }

    // The sheets every town loads, in load order, each once.
    std::vector<std::string> load_list() const;

    int64_t scene_res_id_ = 0;
    const KzSceneRecord* prop_scene_ = nullptr;
    std::shared_ptr<KzLoadingView> progress_;

private:
    void close_progress();

    std::shared_ptr<KzAssetLoader> loader_;
    int level_callback_ = 0;
};
