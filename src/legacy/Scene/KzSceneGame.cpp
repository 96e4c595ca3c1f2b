/*
 * Builds a town scene in two stages. Construction looks up the scene record and puts a loading
 * view up; begin_load then gathers the sheet paths and hands them to an asset loader whose
 * progress events move the bar. When the loader completes, config_interface sets up the town and
 * the caller's loaded callback runs last, so that callback finds the layers in place.
 */
#include "src/legacy/Scene/KzSceneGame.hpp"

#include <algorithm>

#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Editor/KzUIEditor.hpp"
#include "src/legacy/Hud/KzLayerGSTip.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"

namespace {
constexpr const char* RESOURCE_PATH = "res/images/";
// Figure models whose idle and walk sheets every town keeps ready.
constexpr int TOWN_FIGURE_MODELS[] = {1, 2, 3, 4, 7, 11, 12, 13, 14};
}  // namespace

KzSceneGame::KzSceneGame(std::optional<int> scene_type, int scene_id) : KzScene(scene_type) {
    scene_id_ = scene_id;
    prop_scene_ = &prop_scenes().get(scene_id);
    scene_res_id_ = prop_scene_->res_id;
    progress_ = std::make_shared<KzLoadingView>();
    add_child(progress_);
}

// The town's own sheets come first, when it has any. push drops a path that is already listed, so
// a sheet named both by the town and by the common lists keeps its first place.
std::vector<std::string> KzSceneGame::load_list() const {
    std::vector<std::string> list;
    auto push = [&](const std::string& path) {
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    };
    if (const auto* own = KzAssetMng::get_scene_asset(scene_id_))
        for (const auto& path : *own) push(path);
    for (const char* sheet : {"exit/act_exit.plist", "font/jishi_number.plist", "font/normal_atk_number.plist",
                              "exit/click.plist", "topeffect/level_up.plist", "topeffect/accept_quest.plist",
                              "topeffect/complete_quest.plist", "topeffect/stren_upgrade.plist",
                              "battle/battle_skill_icons.plist", "battle/battle_resource.plist"})
        push(std::string(RESOURCE_PATH) + sheet);
    KzAssetMng::AssetSet figures;
    for (int model : TOWN_FIGURE_MODELS) {
        auto sheets = KzAssetMng::get_action_asset(model, KzBattleSymbol::IDLE, KzBattleSymbol::WALK);
        figures.insert(sheets.begin(), sheets.end());
    }
    for (const auto& path : figures) push(path);
    push(std::string(RESOURCE_PATH) + "copyscene/copyscene.plist");
    return list;
}

// Both listeners are attached before start(), so no event of the loader can be missed. They hold
// the scene weakly: a load still running does not keep a replaced town alive.
void KzSceneGame::begin_load(LoadedCallback loaded_callback, std::any) {
    KzCache::remove_all_unusecache();
    loader_ = std::make_shared<KzAssetLoader>();
    loader_->add_all_path(load_list());
    std::weak_ptr<KzNode> weak = weak_from_this();
    loader_->add_listener(KzAssetLoaderEvent::PROGRESS, KzHandler([weak, this](KzEventDispatcher*, const KzArgs&) {
                              if (weak.expired() || !progress_ || !loader_) return;
                              // 30 of 120 sheets give 100.0 * 30 / 120 = 25. An empty list has
                              // total 0 and shows 100 instead of dividing by zero.
                              const int total = loader_->get_total();
                              progress_->update_press(total > 0 ? 100.0 * loader_->get_count() / total : 100.0);
                          }));
    loader_->add_listener(KzAssetLoaderEvent::COMPLETE,
                          KzHandler([weak, this, loaded_callback](KzEventDispatcher*, const KzArgs&) {
                              // The locked pointer keeps the scene alive through the whole
                              // handler. A town that was removed or destroyed while loading stops
                              // here, without building layers or running the callback.
                              auto self = weak.lock();
                              if (!self || is_removed() || is_destroyed()) return;
                              close_progress();
                              // Must come before the callback: KzSceneMng::return_step draws the
                              // queued players only when aoi_lock_ is already off.
                              config_interface();
                              if (loaded_callback) loaded_callback();
                          }));
    loader_->start();
}

void KzSceneGame::close_progress() {
    // Resetting the pointer makes a second call do nothing; the completion handler and
    // config_interface both call this.
    if (!progress_) return;
    progress_->close();
    progress_.reset();
}

void KzSceneGame::config_interface() {
    init_global_visibel_rect();
    if (auto editor = KzSession::get<KzUIEditor>("KzUIEditor"))
        editor->update_view_offset(static_cast<double>(prop_scene_->width), static_cast<double>(prop_scene_->height));
    if (prop_scene_->music) KzAudioMng::play_background_music(*prop_scene_->music);
    close_progress();
    if (auto layers = kz_layer_mng()) layers->add_layers_to_scene();
    if (auto quests = kz_quest_controller()) quests->resume_quest_walk();
    // A lost battle: the town greets the loser with the power hints once.
    if (auto battle = kz_battle_controller(); battle && battle->fail_flag_.value_or(false)) {
        std::make_shared<KzLayerGSTip>()->show();
        battle->fail_flag_ = false;
    }
    if (auto dispacher = KzSession::get<KzDispacher>("KzDispacher")) {
        // The listener captures nothing of the scene and looks the controller up at each level
        // change, so a session without one is simply skipped.
        level_callback_ = dispacher->registe_dispacher(KzAttrCode::LV, [](int level) {
            if (auto patches = KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER))
                patches->checkresource(level);
        });
    }
    // Released last, once the layers have been added.
    aoi_lock_ = false;
}
