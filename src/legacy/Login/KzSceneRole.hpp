#pragma once
// The role scene: the pictures of the role figures load behind the loading screen, then it
// shows the creation layer (an account without a role) or the role list. While it is shown a
// new connection to the game server asks for the role list again instead of resuming the
// session.
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Scene/KzScene.hpp"

class KzAssetLoader;
class KzCreateRoleLayer;
class KzLayerTop;
class KzLoadingView;
class KzSelectRoleLayer;

class KzSceneRole : public KzScene {
public:
    // Figure models whose idle and walk sheets the scene loads first.
    static constexpr int FIGURE_MODELS[] = {1, 2, 3, 4, 7, 11, 12, 13, 14};

    explicit KzSceneRole(std::optional<int> scene_type = std::nullopt);
    // Loads the sheets, then builds the interface, then calls the loaded callback.
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void config_interface() override;
    // Safe to call twice.
    void destroy_scene_data() override;

    void set_selectrole_view();
    void set_createrole_view();
    std::shared_ptr<KzLayer> create_bg_layer();
    // What the role scene loads: the figure sheets, then the two login sheets.
    static std::vector<std::string> load_list();

    bool is_role_scene_ = true;
    std::shared_ptr<KzLoadingView> progress_;
    std::shared_ptr<KzAssetLoader> loader_;
    std::shared_ptr<KzLayer> bg_layer_;
    std::shared_ptr<KzLayerTop> layer_top_;
    std::shared_ptr<KzCreateRoleLayer> create_layer_;
    std::shared_ptr<KzSelectRoleLayer> select_layer_;

private:
    bool configured_ = false;
};
