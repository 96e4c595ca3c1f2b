/*
 * Loads the figure and login sheets behind a loading view, then stacks two layers, one to create a
 * role and one to pick an existing role, and shows one of them. Control runs from begin_load
 * through the loader's events: progress moves the loading view, completion closes it, runs
 * config_interface and then the caller's callback. The role list is copied from the login
 * controller during config_interface, and whether it is empty decides the layer shown first.
 * destroy_scene_data hands the teardown to both layers and clears the top layer.
 */
#include "src/legacy/Login/KzSceneRole.hpp"

#include <algorithm>

#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

KzSceneRole::KzSceneRole(std::optional<int> scene_type) : KzScene(scene_type) {
    scene_id_ = SCENE_PLACEHOLDER_ID;
    progress_ = std::make_shared<KzLoadingView>();
    add_child(progress_);
}

std::vector<std::string> KzSceneRole::load_list() {
    KzAssetMng::AssetSet figures;
    for (int model : FIGURE_MODELS) {
        auto sheets = KzAssetMng::get_action_asset(model, KzBattleSymbol::IDLE, KzBattleSymbol::WALK);
        figures.insert(sheets.begin(), sheets.end());
    }
    // The set has already merged sheets that several models share; the search below keeps the two
    // login sheets from being listed twice as well.
    std::vector<std::string> list(figures.begin(), figures.end());
    for (const char* sheet : {"login/login.plist", "login/login2.plist"}) {
        const std::string path = std::string(RESOURCE_PATH) + sheet;
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    }
    return list;
}

void KzSceneRole::begin_load(LoadedCallback loaded_callback, std::any) {
    KzCache::remove_all_unusecache();
    loader_ = std::make_shared<KzAssetLoader>();
    loader_->add_all_path(load_list());
    std::weak_ptr<KzNode> weak = weak_from_this();
    loader_->add_listener(
        KzAssetLoaderEvent::PROGRESS, KzHandler([weak, this](KzEventDispatcher*, const KzArgs&) {
            if (weak.expired() || !progress_ || !loader_) return;
            const int total = loader_->get_total();
            // With 3 of 12 sheets loaded the view gets 25; an empty list gives 100 instead of
            // dividing by zero.
            progress_->update_press(total > 0 ? 100.0 * loader_->get_count() / total : 100.0);
        }));
    loader_->add_listener(KzAssetLoaderEvent::COMPLETE,
                          KzHandler([weak, this, loaded_callback](KzEventDispatcher*, const KzArgs&) {
                              // The locked pointer keeps the scene alive while the interface is
                              // built and the callback runs. A scene removed or destroyed during
                              // loading builds nothing and calls nobody back.
                              auto self = weak.lock();
                              if (!self || is_removed() || is_destroyed()) return;
                              if (progress_) {
                                  progress_->close();
                                  progress_.reset();
                              }
                              config_interface();
                              if (loaded_callback) loaded_callback();
                          }));
    loader_->start();
}

std::shared_ptr<KzLayer> KzSceneRole::create_bg_layer() {
    return std::make_shared<KzLayer>();
}

void KzSceneRole::config_interface() {
    if (configured_) return;
    configured_ = true;
    init_global_visibel_rect();
    auto login = kz_login_controller();
    const auto* roles = login ? login->get_role_array() : nullptr;
    // Without a controller the list is empty, so the scene opens on role creation.
    std::vector<KzRoleRecord> role_array = roles ? *roles : std::vector<KzRoleRecord>{};

    bg_layer_ = create_bg_layer();
    add_child(bg_layer_);
    if (auto layers = kz_layer_mng()) {
        layers->add_layers_to_login();
        layer_top_ = layers->layer_top_;
    }
    create_layer_ = std::make_shared<KzCreateRoleLayer>();
    add_child(create_layer_, 1);
    // With roles in the list, this constructor already sends the first one's login. The layer must
    // stay a direct child of the scene: its create button reaches set_createrole_view through
    // get_parent().
    select_layer_ = std::make_shared<KzSelectRoleLayer>(role_array);
    add_child(select_layer_, 2);
    if (role_array.empty())
        set_createrole_view();
    else
        set_selectrole_view();
}

void KzSceneRole::set_selectrole_view() {
    if (select_layer_) select_layer_->set_visible(true);
    if (create_layer_) {
        create_layer_->set_visible(false);
        // Touch is switched together with visibility, so the hidden creation layer takes no touch
        // meant for the role list.
        create_layer_->set_enable_touch(false);
    }
}

void KzSceneRole::set_createrole_view() {
    if (select_layer_) select_layer_->set_visible(false);
    if (create_layer_) {
        create_layer_->set_visible(true);
        create_layer_->set_enable_touch(true);
    }
}

void KzSceneRole::destroy_scene_data() {
    if (create_layer_) create_layer_->destroy_role();
    if (select_layer_) select_layer_->destroy_role();
    if (layer_top_) layer_top_->clear_toplayer();
    // Dropping the pointer keeps a second call from clearing the top layer again.
    layer_top_.reset();
}

static KzModuleRegistrar registrar("legacy.Login.KzSceneRole", [] { return std::any{}; });
