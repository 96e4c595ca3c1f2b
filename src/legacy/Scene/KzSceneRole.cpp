/*
 * Loads and tears down the role scene through two slots that another module may fill. begin_load
 * puts up the login layers first, then hands the scene and the loaded callback to the contents
 * slot. Both slots are function statics, shared by every instance of the scene.
 */
#include "src/legacy/Scene/KzSceneRole.hpp"

#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

KzSceneRole::KzSceneRole(std::optional<int> scene_type) : KzScene(scene_type) { scene_id_ = SCENE_PLACEHOLDER_ID; }

std::function<void(KzSceneRole&, const KzScene::LoadedCallback&)>& KzSceneRole::contents() {
    static std::function<void(KzSceneRole&, const LoadedCallback&)> slot;
    return slot;
}
std::function<void(KzSceneRole&)>& KzSceneRole::on_destroy_data() {
    static std::function<void(KzSceneRole&)> slot;
    return slot;
}

void KzSceneRole::begin_load(LoadedCallback loaded_callback, std::any) {
    config_interface();
    // With no contents filed, the callback runs at once. It may be empty, so a filed contents
    // function has to test it before calling it.
    if (contents())
        contents()(*this, loaded_callback);
    else if (loaded_callback)
        loaded_callback();
}

void KzSceneRole::config_interface() {
    if (auto layers = kz_layer_mng()) layers->add_layers_to_login();
}

void KzSceneRole::destroy_scene_data() {
    if (on_destroy_data()) on_destroy_data()(*this);
}
