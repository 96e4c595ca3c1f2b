#pragma once
// What the two connections and their handler tables ask of session members that are built
// elsewhere: the login road's automatic reconnection, the scene manager, the layer manager's
// wait overlay and floating messages, and the alert dialog. Each owner fills
// its slots when its module is built; an empty slot does nothing and answers false / nothing,
// so the connections work (and are testable) before those members exist.
#include <functional>
#include <optional>
#include <string>

// A channel account handed to the login scene.
struct KzChannelAccount {
    std::string uid;
    std::string username;
    std::string token;
};

struct KzNetHooks {
    static KzNetHooks& instance();
    // Empties every slot (tests start each case clean).
    void reset() { *this = KzNetHooks{}; }

    // ---- KzLoginController ----
    std::function<bool()> get_reconnect_flag;
    std::function<void()> auto_reconnect;
    std::function<void()> send_get_player_list;
    std::function<void()> send_reconnect;
    // The login record's account_.
    std::function<std::string()> login_account;

    // ---- KzSceneMng and its current scene ----
    // True when the current scene is the login scene or the role scene.
    std::function<bool()> is_login_or_role_scene;
    // The current scene's get_scene_type(); nothing when there is no current scene.
    std::function<std::optional<int>()> current_scene_type;
    // The current scene's set_login_enable, or an empty function when the scene offers none.
    std::function<std::function<void(bool)>()> current_scene_login_enable;
    // Shows the login scene; with an account the login scene signs it in (a channel's account
    // switch), without one it waits for the player.
    std::function<void(const std::optional<KzChannelAccount>& account)> replay_by_login;
    std::function<void()> return_game_scene;

    // ---- the alert of a failed connect ----
    // Opens an alert of kind ALERT_OKCANCEL (the Cancel button keeps its default label). Empty:
    // a KzAlert; a test fills it to press the buttons.
    std::function<void(const std::string& text, const std::string& ok_label, std::function<void()> on_ok,
                       std::function<void()> on_cancel)>
        alert_ok_cancel;
    static void open_alert(const std::string& text, const std::string& ok_label, std::function<void()> on_ok,
                           std::function<void()> on_cancel);

    // Calls a slot when it is filled.
    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
};
