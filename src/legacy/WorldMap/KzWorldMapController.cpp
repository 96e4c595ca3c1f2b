/*
 * Opens and closes the single world map window and decides which scenes may be entered. The
 * asynchronous way in loads the sheet first and then calls the plain open, which does nothing if a
 * window is already held. The controller owns the view through worldmap_view_, so an empty pointer
 * means that no map is open.
 */
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/WorldMap/KzWorldMapView.hpp"

std::shared_ptr<KzWorldMapController> kz_worldmap_controller() {
    return KzSession::get<KzWorldMapController>(KzWorldMapController::MEMBER);
}

void KzWorldMapController::syn_open_worldmap(std::optional<int> scene_id) {
    const std::string sheet = std::string(RESOURCE_PATH) + KzWorldMapView::SHEET;
    KzCache::add_cache(sheet);
    KzCache::add_cache(std::string(RESOURCE_PATH) + KzWorldMapView::PICTURE);
    show_wait_overlay();
    KzLoadImage::load_image(
        {sheet},
        [scene_id](const std::string&) {
            // The session may have moved on while the sheet loaded.
            auto self = kz_worldmap_controller();
            if (!self) return;
            self->open_worldmap();
            if (scene_id) {
                if (auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER))
                    scenes->open_stage_list(*scene_id);
            } else {
                remove_wait_overlay();
            }
        },
        "plist");
}

void KzWorldMapController::open_worldmap() {
    if (worldmap_view_) return;
    auto view = std::make_shared<KzWorldMapView>();
    worldmap_view_ = view;
    view->show();
    view->update_worldmap_city();
}

void KzWorldMapController::close_worldmap() {
    // The member is emptied before close() runs, so a nested call finds nothing to close, while
    // the local pointer keeps the view alive until it has finished.
    auto view = std::move(worldmap_view_);
    worldmap_view_.reset();
    if (view) view->close();
}

bool KzWorldMapController::is_scene_access(int scene_id) const {
    auto quests = kz_quest_controller();
    return world_map_scene_accessible(propWorldMap(), scene_id, [&quests](int64_t quest) {
        // Without a quest controller no quest counts as reached.
        return quests && quests->knows(static_cast<int>(quest));
    });
}

void open_worldmap() {
    if (auto controller = kz_worldmap_controller()) controller->syn_open_worldmap();
}

namespace {
// Runs during static initialisation, so the controller type is filed with the session before main
// starts; the constant itself carries no information.
const bool filed = [] {
    KzSession::file_member<KzWorldMapController>(KzWorldMapController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.WorldMap.KzWorldMapController", [] { return std::any{}; });
}  // namespace
