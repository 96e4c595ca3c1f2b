#pragma once
// The one way the game changes scenes. It builds the scene of a kind, remembers the last town
// left so the player can be brought back, releases every member's per-scene state, shows the new
// scene and starts its loading. It also parks the other players who enter the area of interest
// while the own character is away from the town, to put them back on the return.
//
// A boot member of the session: it lives for the whole run and is never rebuilt at a login.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Scene/KzScene.hpp"

class KzSceneMng {
public:
    static constexpr const char* MEMBER = "KzSceneMng";
    using Maker = std::function<std::shared_ptr<KzScene>(std::optional<int> scene_type, int scene_id)>;

    KzSceneMng();

    std::shared_ptr<KzScene> create_scene(int kind, std::optional<int> scene_type = std::nullopt, int scene_id = 0);
    void run_scene();
    void replay_scene(int kind, KzScene::LoadedCallback loaded_callback = {},
                      std::optional<int> scene_type = std::nullopt, int scene_id = 0, std::any extra = {});
    void replay_by_login(std::optional<KzChannelAccount> token = std::nullopt);
    const std::shared_ptr<KzScene>& get_current_scene() const { return current_sene_; }
    void replace_by_newbattle(int scene_id);
    void return_game_scene(std::function<void()> callback = {});
    void add_aoiplayer_model(const std::shared_ptr<KzPlayerModel>& model);
    void delete_aoiplayer_model(int objid);

    void release();
    void destroy();

    // A subsystem that builds a kind itself (the battle scene with its fields) files its maker.
    static void set_maker(int kind, Maker maker);

    std::shared_ptr<KzScene> current_sene_;
    std::optional<int> pre_scene_index_, pre_scene_type_, pre_scene_id_;
    std::unique_ptr<std::map<int, std::shared_ptr<KzPlayerModel>>> pre_player_model_list_;

private:
    void return_step(const std::function<void()>& callback);
};

// KzSession.KzSceneMng; nullptr while the session has none.
std::shared_ptr<KzSceneMng> kz_scene_mng();
// The scene on screen of the session's scene manager; nullptr while the session has no scene
// manager or it has no scene yet.
std::shared_ptr<KzScene> kz_current_scene();
// That scene's id; 0 while there is no scene.
int kz_current_scene_id();
// That scene's get_scene_type(); nothing while there is no scene.
std::optional<int> kz_scene_type_shown();
