#pragma once
// The road from an open game-server connection to the start of the game: the role list, the
// login queue, role login, creation and deletion, the role-screen time-out and the game-server
// information; and the second half of the same controller: keep-alive, automatic
// reconnection with the replay of requests lost in a drop, and the server clock.
//
// A boot member of the session: made once when the game layer loads, it lives for the whole
// run; create_session and destroy_session call its destroy but never replace it. Its packet
// handlers are reached by name through its method table.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "src/legacy/Login/KzLoginModel.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"

namespace korin {
class Packet;
}
class KzTimer;

// Switch ids of ST_GAMESERVER_INFO's two module-switch bytes.
inline constexpr int MODULES_FIRST_SWITCH = 1;
inline constexpr int MODULES_CLIENT_ERR_LOG = 2;

// One role of the account on the chosen server.
struct KzRoleRecord {
    int id_ = 0;
    std::string account_;  // the account as the server names it
    std::string name_;
    int level_ = 0;
    int job_ = 0;  // class 1 to 4
};

// The class chosen on the creation screen.
struct KzCreateModel {
    int job = 0;
    int sex = 0;
    std::string name_;
};

class KzLoginController {
public:
    static constexpr const char* MEMBER = "KzLoginController";
    // Seconds on the role screens before a new login is asked for.
    static constexpr int64_t SELECTROLR_OUTTIME = 1680;
    // Seconds since the last server contact after which a drop restarts the application.
    static constexpr int64_t SESSION_EXPIRY = 7200;
    // Attempts of one reconnection; the call after the last gives up.
    static constexpr int RECONNECT_LIMIT = 5;
    static constexpr double RETRY_DELAY = 5;    // seconds
    static constexpr double GIVE_UP_DELAY = 3;  // seconds
    static constexpr double OFFLINE_DELAY = 1;  // seconds
    // An action handed to register_recon_func: answers whether its request went out; nothing
    // counts as a failure.
    using ReconAction = std::function<std::optional<bool>()>;

    KzLoginController();
    ~KzLoginController();

    KzLoginModel& get_login_model() { return *login_model_; }
    void update_server_list(const nlohmann::json& list);

    void send_get_player_list();
    void send_ping_packet();
    void send_role_login(int id, const std::string& account);
    void send_create_role(const KzCreateModel& model);
    void send_delete_player(const KzRoleRecord& role);

    // nullptr before the first role list.
    const std::vector<KzRoleRecord>* get_role_array() const { return role_array_ ? &*role_array_ : nullptr; }
    void set_last_login_player();
    void set_create_model(KzCreateModel model) { create_model_ = std::move(model); }
    const std::optional<KzCreateModel>& get_create_model() const { return create_model_; }
    // Server name, PvP-centre address and port; nothing before ST_GAMESERVER_INFO.
    std::optional<std::tuple<std::string, std::string, uint32_t>> get_server_info() const;
    bool check_modules_open(int switch_id) const;

    // ---- packet handlers ----
    void on_login_quest_role(korin::Packet& packet);
    void on_query_login_queue(korin::Packet& packet);
    void on_game_start();
    void on_allow_create();
    void on_hint_text(korin::Packet& packet);
    void on_reload();
    void on_delete_player(korin::Packet& packet);
    void on_create_player_err();
    void on_gameserver_info(korin::Packet& packet);
    void on_reconnect_socket(korin::Packet& packet);
    void on_server_notstart();

    // ---- reconnection and clock ----
    void auto_reconnect();
    bool get_reconnect_flag() const { return reconnect_flag_; }
    void set_reconnect_flag(bool flag);
    void send_reconnect();
    // Runs the action now; keeps it for the next world entry when keep is true or the action
    // did not answer true.
    void register_recon_func(ReconAction action, bool keep = false);
    // Appends the action to the queued reconnect actions without running it (they run at the
    // next join end; a scene change drops them).
    void add_recon_action(std::function<void()> action);
    void recon_dispatcher();
    std::optional<uint32_t> get_server_time() const { return servertime_; }

    void destroy();
    void release();

    std::shared_ptr<KzLoginModel> login_model_;
    nlohmann::json all_server_list_ = nlohmann::json::array();
    std::optional<std::vector<KzRoleRecord>> role_array_;
    std::optional<KzCreateModel> create_model_;
    int64_t start_time_ = 0;  // wall-clock seconds
    std::map<int, int> modules_switch_;
    std::optional<std::string> server_name_, world_ip_;
    std::optional<uint32_t> world_port_;

    std::optional<uint32_t> servertime_;
    bool reconnect_flag_ = false;
    int reconnect_times_ = 0;
    bool onstagereconnect_ = false;
    std::vector<ReconAction> reconnect_func_;

    KzKeepAlive ping_timer_;
    KzKeepAlive login_queue_timer_;
    std::shared_ptr<KzTimer> checktimeout_timer_;
    std::shared_ptr<KzTimer> servertime_timer_;
    // The pending end of a given-up reconnection; a resumption that still comes cancels it.
    std::shared_ptr<KzTimer> give_up_timer_;

private:
    void start_checktimeout();
    void stop_checktimeout();
    // The two time-out alerts: "重新登录" reconnects, "退出游戏" ends the program.
    void show_timeout_alert(const std::string& text);
    bool has_sdk_platform_code(uint8_t& code) const;
    void clear_reconnect_state();
    // Tells the player and ends the session GIVE_UP_DELAY later, unless the reconnection ends
    // first; decided once.
    void give_up_reconnect();
    void cancel_give_up();
};

// KzSession.KzLoginController; nullptr before the boot members are made.
std::shared_ptr<KzLoginController> kz_login_controller();
