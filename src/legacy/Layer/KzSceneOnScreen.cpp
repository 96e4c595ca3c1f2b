#include "src/legacy/Layer/KzSceneOnScreen.hpp"

#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_scenes.hpp"

std::shared_ptr<KzNode> KzSceneOnScreen::node() {
    auto* scene = KzUpcall<KzSceneOnScreen>::get();
    return scene ? scene->scene_node() : nullptr;
}

int KzSceneOnScreen::id() {
    auto* scene = KzUpcall<KzSceneOnScreen>::get();
    return scene ? scene->scene_id() : 0;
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
