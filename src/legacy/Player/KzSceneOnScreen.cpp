#include "src/legacy/Player/KzSceneOnScreen.hpp"

#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzUiServices.hpp"

std::shared_ptr<KzNode> KzSceneOnScreen::node() {
    auto& ui = KzUiServices::instance();
    return ui.current_scene ? ui.current_scene() : nullptr;
}

int KzSceneOnScreen::id() {
    auto& ui = KzUiServices::instance();
    return ui.current_scene_id ? ui.current_scene_id() : 0;
}

const KzSceneRecord* KzSceneOnScreen::record() {
    const int id = KzSceneOnScreen::id();
    if (id == 0) return nullptr;
    try {
        return &prop_scenes().get(id);
    } catch (const std::exception&) {
        // A scene without a record (the login and role screens) draws figures off any map.
        return nullptr;
    }
}
