#pragma once
// What the login controller asks of the login and role screens: the operations that "the
// scene shown" offers. Each goes to its slot when one is filled (a test fills them to see the
// calls), else to the scene shown when that scene offers the operation (the login scene, the
// role scene and its layers), else nowhere. The dialog and message slots default to the UI
// toolkit's alert, floating message and wait overlay.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One SPT_QUERY_LOGIN_QUEUE report.
struct KzLoginQueueState {
    int state = 0;
    int place = 0;   // the player's place in the queue
    int length = 0;  // accounts queued
    int online = 0;  // players online
};

struct KzLoginScreens {
    static KzLoginScreens& instance();
    void reset() { *this = KzLoginScreens{}; }

    // ---- the login scene (only while it is the scene shown) ----
    // Hands the server list to the scene and shows its server selection; answers false when
    // the scene shown is not the login scene.
    std::function<bool(const nlohmann::json& list)> show_server_list;
    // Shows or refreshes the queue panel.
    std::function<void(const KzLoginQueueState& state)> update_login_queue_state;

    // ---- the role scene ----
    // A fresh random name on the creation screen.
    std::function<void()> gen_random_name;
    // set_btn_enable of the creation layer.
    std::function<void(bool enable)> create_layer_set_btn_enable;
    // delete_player_role of the selection layer.
    std::function<void(int id, const std::string& account)> select_layer_delete_player_role;

    // ---- dialogs and messages ----
    // An alert of kind ALERT_OK or ALERT_OKCANCEL; empty labels keep the default captions.
    std::function<void(const std::string& text, int kind, std::function<void()> on_ok,
                       std::function<void()> on_cancel, const std::string& ok_label,
                       const std::string& cancel_label)>
        alert;
    std::function<void(const std::string& text)> show_message;
    std::function<void(bool shown)> wait;
    // Ends the program ("退出游戏").
    std::function<void()> exit_game;

    // ---- the operations, through the slot or the scene shown ----
    static void show_server_list_of(const nlohmann::json& list);
    static void show_queue_state(const KzLoginQueueState& state);
    static void new_random_name();
    static void enable_create_button(bool enable);
    static void tell_role_deleted(int id, const std::string& account);

    static void open_alert(const std::string& text, int kind, std::function<void()> on_ok = {},
                           std::function<void()> on_cancel = {}, const std::string& ok_label = "",
                           const std::string& cancel_label = "");
    static void message(const std::string& text);
    static void set_wait();
    static void remove_wait();
    static void exit();
};
