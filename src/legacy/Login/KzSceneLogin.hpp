#pragma once
// The start scene of the game layer and the scene every logout returns to. It fetches the
// server list from the web service and refreshes it every 30 s, takes the account name typed
// by the player (or runs the channel's login), shows the server list with each server's state,
// the last server used and the player's best role per server, refuses a server whose opening
// time lies ahead, and finally connects the game-server socket to the chosen server and stores
// the choice. While the server queues the login it shows the queue panel. Everything after the
// connect (role list, queue decisions, game start) is the login controller's.
//
// Views: the account view (visible at start without the channel SDK) and the selection view
// (hidden at start); the account input takes text only while the account view shows, the
// server list takes touches only while the selection view shows. The login controls are
// enabled at start, disabled by a login attempt, and enabled again by whoever ends that
// attempt without a role list (wait time-out, failed connect, queue cancel or full queue,
// busy server).
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/korin/Listener.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Scene/KzScene.hpp"

class KzAssetLoader;
class KzButton;
class KzCursorTextField;
class KzLabelTTF;
class KzLayerMask;
class KzLayerTop;
class KzLoadingView;
class KzLoginModel;
class KzSprite;
class KzSpriteButton;
class KzTimer;

// One SPT_QUERY_LOGIN_QUEUE report, shown on the queue panel.
struct KzLoginQueueState {
    int state = 0;
    int place = 0;   // the player's place in the queue
    int length = 0;  // accounts queued
    int online = 0;  // players online
};

// The frame of a server state's icon; every text outside the table is the maintenance icon.
std::string get_server_status_resource(const std::string& state);

// "正在查询服务器列表......" 200 points above the screen centre; it blocks no touch.
class KzLayerServerWait : public KzLayer {
public:
    static constexpr const char* TEXT = "正在查询服务器列表......";
    KzLayerServerWait();
    std::shared_ptr<KzLabelTTF> label_;
};

// The highlight bar of the chosen row: a centre piece stretched 13 times across between two
// end caps (the right one mirrored).
class KzSeverSelectLayer : public KzLayer {
public:
    KzSeverSelectLayer();
    double width_ = 0;
};

class KzSceneLogin : public KzScene {
public:
    static constexpr double SERVER_LIST_REFRESH = 30;  // seconds
    static constexpr const char* LIST_FAILED = "获取服务器区列表失败";
    // The engine scene's name.
    static constexpr const char* NAME = "KzSceneLogin";

    KzSceneLogin();
    ~KzSceneLogin() override;

    // The ignored callback, then an optional<KzChannelAccount> (a channel account switch):
    // releases the unused textures, loads the login sheets behind the loading view, then
    // builds the interface.
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    // Builds the screen once; a second call does nothing.
    void config_interface() override;
    // Clears the top layer's wait time-out and cancels the refresh; safe to call twice.
    void destroy_scene_data() override;
    bool is_login_scene() const { return is_login_scene_; }

    void create_bg_layer();
    void create_login_view();
    void create_select_server_view();
    void create_queue_layer();

    // One GET of the server list; the answer reaches the login controller.
    void get_all_servers();
    // Rebuilds the server list from all_server_list_.
    void show_select_server_view();
    void login_game();
    void set_login_enable(bool flag);
    void update_login_queue_state(const KzLoginQueueState& state);

    // The select-server button: the selection view replaces the account view.
    void show_select_view();
    // The return button: back to the account view.
    void show_login_view();

    // The opening-time test of a server record: true when the server is open; otherwise the
    // opening alert shows and the answer is false.
    bool check_open_date(const nlohmann::json& record);
    // "<name>"将于M月D日H时M分火爆开启, in local time.
    static std::string opening_text(const std::string& server_name, int64_t open_seconds);
    // The badge keys' account for a server row (see account_for_badges in the source).
    std::string badge_account(const std::string& server_id) const;

    // ---- the channel login ----
    void channel_login_handler(const std::string& uid, const std::string& user_name,
                               const std::string& token);

    // ---- fields ----
    bool is_login_scene_ = true;
    std::optional<KzChannelAccount> token_;
    // The choice stored at the last login, read once when the interface is built.
    std::string host_, port_, server_name_, server_id_;
    std::shared_ptr<KzLoginModel> login_model_;
    nlohmann::json all_server_list_ = nlohmann::json::array();
    // The record chosen in the list; nothing when the last-login row or no row is chosen.
    std::optional<nlohmann::json> select_server_;

    std::shared_ptr<KzLoadingView> loading_;
    std::shared_ptr<KzAssetLoader> loader_;
    std::shared_ptr<KzLayer> bg_layer_;
    std::shared_ptr<KzLayer> login_layer;
    std::shared_ptr<KzLayer> select_server_layer_;
    std::shared_ptr<KzLayerMask> layer_mask_server_;
    std::shared_ptr<KzSpriteButton> lastselect_button_;
    std::vector<std::shared_ptr<KzSpriteButton>> server_buttons_;
    std::shared_ptr<KzSeverSelectLayer> selectedbg_;
    std::shared_ptr<KzLayerServerWait> wait_layer_;
    std::shared_ptr<KzLayer> login_queue_layer_;
    std::shared_ptr<KzLabelTTF> queue_online_label_, queue_size_label_, queue_index_label_;
    std::shared_ptr<KzLayerTop> layer_top_;

    std::shared_ptr<KzCursorTextField> name_input;
    std::shared_ptr<KzLabelTTF> server_name_label_;
    std::shared_ptr<KzLabelTTF> select_serverttf_;
    std::shared_ptr<KzButton> login_btn_;
    std::shared_ptr<KzButton> select_login_btn_;
    std::shared_ptr<KzButton> select_server_btn_;
    std::shared_ptr<KzButton> switch_account_btn_;
    std::shared_ptr<KzLabelTTF> version_label_;

    std::shared_ptr<KzTimer> get_server_list_timer_;

private:
    bool configured_ = false;
    // The account input takes text only while the account view shows.
    bool input_enabled_ = true;
    // A request whose answer arrives after a newer request, or after the scene ended, is dropped.
    int list_request_ = 0;
    korin::Listener channel_listener_;
    bool channel_listening_ = false;

    void start_channel_login();
    void stop_channel_listening();
    // Moves the highlight bar onto the row button.
    void highlight(const std::shared_ptr<KzSpriteButton>& row);
    // Writes the name into both server labels.
    void show_server_name(const std::string& name);
    // The row's badge: "Lv" + the stored level and the class portrait, when a role is stored.
    void add_badge(KzSpriteButton& row, const std::string& server_id);
    void stop_refresh();
};
