/*
 * Runs the login scene without any loading phase: begin_load keeps the channel account it is given
 * and configures the screen at once, ignoring the loaded callback. The screen's contents and its
 * cleanup come from two static function slots, and an empty slot is skipped.
 */
#include "src/legacy/Scene/KzSceneLogin.hpp"

#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

KzSceneLogin::KzSceneLogin() { scene_id_ = SCENE_PLACEHOLDER_ID; }

std::function<void(KzSceneLogin&)>& KzSceneLogin::contents() {
    static std::function<void(KzSceneLogin&)> slot;
    return slot;
}
std::function<void(KzSceneLogin&)>& KzSceneLogin::on_destroy_data() {
    static std::function<void(KzSceneLogin&)> slot;
    return slot;
}

void KzSceneLogin::begin_load(LoadedCallback, std::any extra) {
    // The pointer form of any_cast yields null on a type mismatch, so an empty extra leaves token_
    // as it was.
    if (auto* account = std::any_cast<std::optional<KzChannelAccount>>(&extra)) token_ = *account;
    if (auto* account = std::any_cast<KzChannelAccount>(&extra)) token_ = *account;
    config_interface();
}

void KzSceneLogin::config_interface() {
    // Keeps the layers and contents from being added twice when the scene is configured again.
    if (configured_) return;
    configured_ = true;
    if (auto layers = kz_layer_mng()) layers->add_layers_to_login();
    if (contents()) contents()(*this);
}

void KzSceneLogin::destroy_scene_data() {
    if (on_destroy_data()) on_destroy_data()(*this);
}
