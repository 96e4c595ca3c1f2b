/*
 * Stores the battle bundle and passes the scene to two shared hooks, one at loading and one before
 * destruction.
 */
#include "src/legacy/Scene/KzSceneBattle.hpp"

#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"

KzSceneBattle::KzSceneBattle(std::optional<int> scene_type, int scene_id) : KzScene(scene_type) {
    scene_id_ = scene_id;
    instance_type_ = prop_scenes().get(scene_id).instance_type;
}

std::function<void(KzSceneBattle&)>& KzSceneBattle::field() {
    static std::function<void(KzSceneBattle&)> slot;
    return slot;
}
std::function<void(KzSceneBattle&)>& KzSceneBattle::on_destroy() {
    static std::function<void(KzSceneBattle&)> slot;
    return slot;
}

void KzSceneBattle::begin_load(LoadedCallback, std::any extra) {
    // Another type or an empty any yields null here, and bundle_ keeps its value.
    if (auto* bundle = std::any_cast<std::shared_ptr<KzBattleBundle>>(&extra)) bundle_ = *bundle;
    if (auto layers = kz_layer_mng()) layers->add_layers_to_newbattle();
    if (field()) field()(*this);
}

void KzSceneBattle::destroy() {
    // Keeps a repeated call from running the destroy hook again.
    if (is_destroyed()) return;
    if (on_destroy()) on_destroy()(*this);
    KzScene::destroy();
}
