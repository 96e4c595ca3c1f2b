/*
 * Keeps the session's current scene and carries out every switch between login, role creation,
 * town and battle. A switch remembers the town being left, releases the session's state, makes the
 * new scene from a table of makers, swaps it in the director and starts its load.
 * return_game_scene goes back to the remembered town, and return_step then adds the players queued
 * in the meantime. Small adapters installed by the constructor let the network, teardown and
 * drawing code reach the scene through the session.
 */
#include "src/legacy/Scene/KzSceneMng.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneBattle.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneGame.hpp"
#include "src/legacy/Scene/KzSceneStage.hpp"

namespace {

// A function-local table is built on first use, so set_maker can be called from another file's
// static initialisation. The login maker ignores both the type and the id.
std::map<int, KzSceneMng::Maker>& makers() {
    static std::map<int, KzSceneMng::Maker> table = {
        {SCENE_LOGIN, [](std::optional<int>, int) { return std::make_shared<KzSceneLogin>(); }},
        {SCENE_CREATE_ROLE, [](std::optional<int> type, int) { return std::make_shared<KzSceneRole>(type); }},
        {SCENE_GAME_CITY,
         [](std::optional<int> type, int id) { return std::make_shared<KzSceneGame>(type, id); }},
        {SCENE_BATTLE,
         [](std::optional<int> type, int id) { return std::make_shared<KzSceneBattle>(type, id); }},
    };
    return table;
}

}  // namespace

std::shared_ptr<KzSceneMng> kz_scene_mng() {
    return KzSession::get<KzSceneMng>(KzSceneMng::MEMBER);
}

std::shared_ptr<KzScene> kz_current_scene() {
    auto mng = kz_scene_mng();
    return mng ? mng->get_current_scene() : nullptr;
}

// 0 stands for no scene on screen.
int kz_current_scene_id() {
    auto scene = kz_current_scene();
    return scene ? scene->get_scene_id() : 0;
}

std::optional<int> kz_scene_type_shown() {
    auto scene = kz_current_scene();
    if (!scene) return std::nullopt;
    return scene->get_scene_type();
}

void KzSceneMng::set_maker(int kind, Maker maker) {
    makers()[kind] = std::move(maker);
}

namespace {

// The session's scene on screen, torn down by the session functions.
class KzSessionSceneTeardown : public KzSceneTeardown {
public:
    void destroy_current_scene() override {
        auto scene = kz_current_scene();
        if (!scene) return;
        // The scene's own data goes first, while its node is still intact.
        scene->destroy_scene_data();
        scene->destroy();
    }
};

// The session's scene on screen, as the toolkit and the town figures see it.
class KzSessionSceneOnScreen : public KzSceneOnScreen {
public:
    std::shared_ptr<KzNode> scene_node() override { return kz_current_scene(); }
    int scene_id() override { return kz_current_scene_id(); }
};

// The session's scene on screen as the connections see it.
class KzSessionNetScene : public KzNetScene {
public:
    bool is_login_or_role_scene() override {
        auto scene = current();
        // Goes by the kind create_scene stored in scene_index_, not by the scene type.
        return scene && (scene->scene_index_ == SCENE_LOGIN || scene->scene_index_ == SCENE_CREATE_ROLE);
    }
    std::optional<int> scene_type() override { return kz_scene_type_shown(); }
    // Returns an empty function when the scene shown is not the login, so the caller has to test
    // it before calling. The returned function holds the scene weakly and does nothing once the
    // login is gone.
    std::function<void(bool)> login_enable() override {
        auto login = std::dynamic_pointer_cast<KzSceneLogin>(current());
        if (!login) return {};
        std::weak_ptr<KzSceneLogin> weak = login;
        return [weak](bool flag) {
            if (auto scene = weak.lock()) scene->set_login_enable(flag);
        };
    }
    void replay_by_login(const std::optional<KzChannelAccount>& account) override {
        if (auto mng = kz_scene_mng()) mng->replay_by_login(account);
    }
    void return_game_scene() override {
        if (auto mng = kz_scene_mng()) mng->return_game_scene();
    }

private:
    static std::shared_ptr<KzScene> current() {
        auto mng = kz_scene_mng();
        return mng ? mng->get_current_scene() : nullptr;
    }
};

}  // namespace

// The adapters are static because the installed pointers must outlive this manager. They look the
// manager up in the session at each call, so they also serve a later one.
KzSceneMng::KzSceneMng() {
    static KzSessionNetScene net_scene;
    KzUpcall<KzNetScene>::install(&net_scene);
    static KzSessionSceneTeardown teardown;
    KzUpcall<KzSceneTeardown>::install(&teardown);
    static KzSessionSceneOnScreen on_screen;
    KzUpcall<KzSceneOnScreen>::install(&on_screen);
    KzSceneStage::install();
}

// Makes a scene without showing it. A kind with no maker, or with an empty one, fails the
// assertion.
std::shared_ptr<KzScene> KzSceneMng::create_scene(int kind, std::optional<int> scene_type, int scene_id) {
    auto it = makers().find(kind);
    korin::kzAssert(it != makers().end() && it->second, "unknown scene kind " + std::to_string(kind));
    if (kind == SCENE_GAME_CITY && !Log::is_open()) {
        // The battle log is opened once per run, with the first town whose folder takes it:
        // a town whose open failed leaves it to the next one.
        if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
            Log::init_with_account(players->get_player_owner_account());
    }
    auto scene = it->second(scene_type, scene_id);
    // Set here for every maker, since replay_scene records it as the kind to return to.
    scene->scene_index_ = kind;
    return scene;
}

// Starts the director with the login as its first scene. There is no old scene to release, and the
// login is configured directly instead of through begin_load.
void KzSceneMng::run_scene() {
    current_sene_ = create_scene(SCENE_LOGIN);
    current_sene_->config_interface();
    auto core = std::dynamic_pointer_cast<engine::Scene>(current_sene_->core());
    if (core) engine::Director::instance().runWithScene(core);
}

void KzSceneMng::replay_scene(int kind, KzScene::LoadedCallback loaded_callback,
                              std::optional<int> scene_type, int scene_id, std::any extra) {
    // Only a scene of the normal type is remembered, and before current_sene_ changes. Going from
    // town 5 into a battle and from there into another battle still leaves 5 as the place to
    // return to.
    if (current_sene_ && current_sene_->get_scene_type() == SCENE_TYPE_NORMAL) {
        pre_scene_id_ = current_sene_->get_scene_id();
        pre_scene_type_ = current_sene_->get_scene_type();
        pre_scene_index_ = current_sene_->scene_index_;
    }
    // Runs while current_sene_ is still the old scene, because the teardown adapter finds its
    // scene through this manager.
    release_session();
    current_sene_ = create_scene(kind, scene_type, scene_id);
    auto core = std::dynamic_pointer_cast<engine::Scene>(current_sene_->core());
    if (!core) return;
    auto& director = engine::Director::instance();
    const auto old = director.getRunningScene();
    director.replaceScene(core);
    // The new scene's load releases the sheets the old one drew from, while the director swaps
    // the scenes only at its next frame: the old scene stops now, so none of its animations
    // looks up a frame of a released sheet in the frame left to it. It is not drawn again.
    if (old && old != core && old->isRunning()) old->onExit();
    // The load starts after the swap was requested and the old scene stopped. The callback belongs
    // to the new scene from here on; a scene kind may ignore it, as the login does.
    current_sene_->begin_load(std::move(loaded_callback), std::move(extra));
}

void KzSceneMng::replay_by_login(std::optional<KzChannelAccount> token) {
    // The session is destroyed only when its status flag is set; otherwise the release inside
    // replay_scene is all that happens.
    if (auto* status = KzSession::STATUS(); status && status->status_) destroy_session();
    // The any holds an optional account even when no token was given, which is the first form
    // KzSceneLogin::begin_load looks for.
    replay_scene(SCENE_LOGIN, {}, std::nullopt, 0, std::any(token));
}

void KzSceneMng::replace_by_newbattle(int scene_id) {
    // The bundle the battle controller holds for the next battle; a new one when it has none.
    auto battle = kz_battle_controller();
    auto bundle = battle ? battle->bundle_ : nullptr;
    if (!bundle) {
        bundle = std::make_shared<KzBattleBundle>();
        // Stored back so that the controller and the new scene work on the same bundle.
        if (battle) battle->bundle_ = bundle;
    }
    // Rules already set for the battle are kept; the assist rule is only the default.
    if (!bundle->rules) bundle->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_ASSIST};
    replay_scene(SCENE_BATTLE, {}, SCENE_TYPE_STAGE, scene_id, std::any(bundle));
}

void KzSceneMng::return_game_scene(std::function<void()> callback) {
    // Before any town was entered there is none to return to (an answer of the server that
    // comes too early): nothing changes.
    if (!pre_scene_id_) {
        trace("[KzSceneMng] return_game_scene, no town to return to");
        return;
    }
    // A reconnect inside the opening battle stores only the server's town id.
    replay_scene(
        pre_scene_index_.value_or(SCENE_GAME_CITY),
        [this, callback = std::move(callback)] { return_step(callback); },
        pre_scene_type_.value_or(SCENE_TYPE_NORMAL), pre_scene_id_.value_or(0));
}

// Finishes a return to the town: the caller's callback first, then the request for the NPC list,
// which goes out even when no players are queued, then the queued players.
void KzSceneMng::return_step(const std::function<void()>& callback) {
    if (callback) callback();
    if (auto controller = KzSession::get<KzSceneController>(KzSceneController::MEMBER))
        controller->get_all_npc();
    if (!pre_player_model_list_) return;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto scene = current_sene_;
    // Figures are drawn only in a normal scene whose lock is off; otherwise just the models are
    // registered.
    const bool draw = scene && scene->get_scene_type() == SCENE_TYPE_NORMAL && !scene->aoi_lock_;
    const double height = scene ? static_cast<double>(prop_scenes().get(scene->get_scene_id()).height) : 0;
    auto* stage = KzUpcall<KzWorldStage>::get();
    for (const auto& [objid, model] : *pre_player_model_list_) {
        if (!players) break;
        players->add_other_player_model(model);
        if (!draw || !stage) continue;
        if (auto figure = stage->make_player_figure(model)) {
            // The second argument falls as the player's y grows: a town 1000 high with a player at
            // y 300 gives 700.
            players->add_other_player(figure, static_cast<int>(height - model->get_pixel_position().y));
        }
    }
    // Dropped after use, so the next return does not add the same players again.
    pre_player_model_list_.reset();
}

// Queues a player for return_step under its object id. A second model with the same id replaces
// the first, and a model without an id is ignored.
void KzSceneMng::add_aoiplayer_model(const std::shared_ptr<KzPlayerModel>& model) {
    if (!model || !model->objid_) return;
    if (!pre_player_model_list_)
        pre_player_model_list_ = std::make_unique<std::map<int, std::shared_ptr<KzPlayerModel>>>();
    (*pre_player_model_list_)[*model->objid_] = model;
}

void KzSceneMng::delete_aoiplayer_model(int objid) {
    // A player taken out here is not added on the return; an id that was never queued has no
    // effect.
    if (pre_player_model_list_) pre_player_model_list_->erase(objid);
}

void KzSceneMng::release() {
    if (current_sene_) current_sene_->destroy_scene_data();
}

void KzSceneMng::destroy() {
    // As in release(), only the scene's data is cleared; current_sene_ keeps pointing at the
    // scene.
    if (current_sene_) current_sene_->destroy_scene_data();
}

namespace {
// Runs during static initialisation and files the class under its member name, the name
// kz_scene_mng() looks it up by.
const bool filed = [] {
    KzSession::file_member<KzSceneMng>(KzSceneMng::MEMBER);
    return true;
}();
const KzModuleRegistrar reg_mng("legacy.Scene.KzSceneMng", [] { return std::any{}; });
const KzModuleRegistrar reg_scene("legacy.Scene.KzScene", [] { return std::any{}; });
}  // namespace
