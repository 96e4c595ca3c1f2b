/*
 * Provides the one shared set of slots and answers questions about the scene on screen and the own
 * character, falling back to null, 0, nothing or false when the source is absent.
 */
#include "src/legacy/Player/KzPlayerSeams.hpp"

#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzUiServices.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldLinks.hpp"

KzPlayerSeams& KzPlayerSeams::instance() {
    static KzPlayerSeams seams;
    return seams;
}

std::shared_ptr<KzNode> KzPlayerSeams::scene() {
    auto& ui = KzUiServices::instance();
    return ui.current_scene ? ui.current_scene() : nullptr;
}

int KzPlayerSeams::scene_id() {
    auto& ui = KzUiServices::instance();
    return ui.current_scene_id ? ui.current_scene_id() : 0;
}

const KzSceneRecord* KzPlayerSeams::prop_scene() {
    const int id = scene_id();
    // Id 0 is the answer for no scene, so the table is not asked for it.
    if (id == 0) return nullptr;
    try {
        // Hands out the address of the table's own record, not a copy, so the caller must not free
        // it.
        return &prop_scenes().get(id);
    } catch (const std::exception&) {
        // A scene without a record (the login and role screens) draws figures off any map.
        return nullptr;
    }
}

std::optional<int> KzPlayerSeams::owner_id() {
    auto mng = KzWorldLinks::session().player_mng.lock();
    return mng ? mng->get_player_owner_id() : std::nullopt;
}

bool KzPlayerSeams::has_owner_model() {
    auto mng = KzWorldLinks::session().player_mng.lock();
    return mng && mng->get_player_owner_model();
}
