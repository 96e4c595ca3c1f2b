/*
 * Routes each request of the login controller to one of two receivers: the matching slot of the
 * shared instance when it is filled, otherwise the real scene, dialog or engine call. A filled
 * slot replaces the default entirely; the two never both run. Requests to a scene look up the
 * current scene at the moment of the call and are silently dropped when it is of another type, so
 * callers need not know which screen is up. Nothing is queued for a scene that appears later.
 */
#include "src/legacy/Login/KzLoginScreens.hpp"

#include "platform/engine/core/Director.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

// One instance for the whole run, made on first use. Slots filled here stay in force until reset()
// empties them; a running slot must not call reset(), which would destroy the function being
// executed.
KzLoginScreens& KzLoginScreens::instance() {
    static KzLoginScreens screens;
    return screens;
}

namespace {

// Null when there is no scene manager, no current scene, or a scene of another type, so one null
// test covers all three. The shared pointer keeps the scene alive while the caller uses it.
template <class Scene>
std::shared_ptr<Scene> scene_shown() {
    auto mng = kz_scene_mng();
    return mng ? std::dynamic_pointer_cast<Scene>(mng->get_current_scene()) : nullptr;
}

}  // namespace

void KzLoginScreens::show_server_list_of(const nlohmann::json& list) {
    if (auto& slot = instance().show_server_list) {
        // The slot's bool answer is dropped, since this function reports nothing to its caller.
        slot(list);
        return;
    }
    auto login = scene_shown<KzSceneLogin>();
    // The type alone is not enough here: the scene must also answer is_login_scene.
    if (!login || !login->is_login_scene()) return;
    // The list is stored before the view is opened, so the selection view finds the new list in
    // the scene.
    login->all_server_list_ = list;
    login->show_select_server_view();
}

void KzLoginScreens::show_queue_state(const KzLoginQueueState& state) {
    if (auto& slot = instance().update_login_queue_state) return slot(state);
    if (auto login = scene_shown<KzSceneLogin>()) login->update_login_queue_state(state);
}

void KzLoginScreens::new_random_name() {
    if (auto& slot = instance().gen_random_name) return slot();
    // The role scene answers it with a fresh name on its creation screen.
    if (auto role = scene_shown<KzSceneRole>(); role && role->create_layer_)
        role->create_layer_->gen_random_name();
}

void KzLoginScreens::enable_create_button(bool enable) {
    if (auto& slot = instance().create_layer_set_btn_enable) return slot(enable);
    // The layer is tested as well as the scene, because create_layer_ can be null while the role
    // scene is shown; the request then has no effect.
    if (auto role = scene_shown<KzSceneRole>(); role && role->create_layer_)
        role->create_layer_->set_btn_enable(enable);
}

void KzLoginScreens::tell_role_deleted(int id, const std::string& account) {
    if (auto& slot = instance().select_layer_delete_player_role) return slot(id, account);
    if (auto role = scene_shown<KzSceneRole>(); role && role->select_layer_)
        role->select_layer_->delete_player_role(id, account);
}

void KzLoginScreens::open_alert(const std::string& text, int kind, std::function<void()> on_ok,
                                std::function<void()> on_cancel, const std::string& ok_label,
                                const std::string& cancel_label) {
    // The callbacks are moved into whichever receiver is used, so this branch must return before
    // the moves further down.
    if (auto& slot = instance().alert) {
        slot(text, kind, std::move(on_ok), std::move(on_cancel), ok_label, cancel_label);
        return;
    }
    // An empty caption becomes nullopt, which lets KzAlert tell "no caption given" from a text of
    // its own.
    auto label = [](const std::string& s) {
        return s.empty() ? std::nullopt : std::optional<std::string>(s);
    };
    KzAlert::create(text, kind, std::move(on_ok), std::move(on_cancel), label(ok_label), label(cancel_label));
}

void KzLoginScreens::message(const std::string& text) {
    if (auto& slot = instance().show_message) return slot(text);
    show_floating_message(text);
}

// One slot serves both wait calls: true here, false in remove_wait.
void KzLoginScreens::set_wait() {
    if (auto& slot = instance().wait) return slot(true);
    show_wait_overlay();
}

void KzLoginScreens::remove_wait() {
    if (auto& slot = instance().wait) return slot(false);
    remove_wait_overlay();
}

void KzLoginScreens::exit() {
    if (auto& slot = instance().exit_game) return slot();
    engine::Director::instance().end();
}
