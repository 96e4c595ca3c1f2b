#pragma once
// Cross-server PvP and field duels. A per-login member of the session.
//
// It drives the second connection, g_center_socket, to the PvP centre: the matching screen's
// construction connects it; on every successful connection the 30 s ping (re)starts and the
// main character registers with its fighting values and skills (CTW_REGISTER); the centre's
// WTC_REGISTER gives the own centre id and unlocks the find button. A start message
// (WTC_PVP_START from the centre or ST_PVP_START from the game server) names the fighters:
// each opponent is shown under a generated name, a start countdown of one step per fighter
// runs, and at its end the battle controller's bundle is set and the PvP stage entered. The
// PvP battle field reports the end through send_world_pvp_end; the game server's
// ST_WORLD_PVP_REWARD brings the new record and the reward pop-up, whose touch returns to the
// town.
//
// It also keeps the daily cross-server reward flag for the PK hub, and sends and answers
// field-duel requests (the player menu's "PK", ST_PLAYER_PK_REQ's box, PT_PLAYER_PK_ANS).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Pvp/KzPvpFighter.hpp"

namespace korin {
class Packet;
}
class KzAlert;
class KzCountDownLayer;
class KzKeepAlive;
class KzPkView;
class KzPvpView;

class KzPvpController {
public:
    static constexpr const char* MEMBER = "KzPvpController";
    // The cross-server PvP stage.
    static constexpr int PVP_RES_ID = 10002;
    // The sheet of the matching screen.
    static constexpr const char* PVP_SHEET = "pk/pk_pvp_resource.plist";
    static constexpr const char* PVP_SHEET_IMAGE = "pk/pk_pvp_resource.png";
    // pvp_type_ of a battle fought online in lockstep through the centre.
    static constexpr int ONLINE_BATTLE = 1;

    KzPvpController();
    ~KzPvpController();

    // ---- windows ----
    void open_pk_view();
    void close_pk_view();
    // The wait overlay, the matching screen's sheet loaded (and marked for release at the next
    // scene load), then open_pvp_view while the session still has this controller.
    void syn_open_pvp_view();
    void open_pvp_view();
    void close_pvp_view();

    // ---- the centre ----
    // Makes g_center_socket on first need, resets it and connects it to ip:port.
    void connect_center_server(const std::string& ip, uint32_t port);
    // Stops the ping and resets the centre socket.
    void reset_center_server();
    // (Re)starts the 30 s CTW_PING; at most one ping runs.
    void send_ping_packet();
    bool is_ping_running() const;
    void register_center_server();
    void on_pvp_match_fighter();
    void send_pvp_cancel();
    // With the matching screen open: the record as the opponent card, the search countdown gone.
    void set_pvp_fighter_info(const KzPvpFighter& fighter);
    // CTW_PVP_END (battle id, 1 won / -1 lost, hit points left); from the PvP battle field.
    void send_world_pvp_end(uint32_t battle_id, int result, uint32_t hp);

    // ---- the game server ----
    void get_pvp_dayreward();
    bool has_pvp_dayreward() const { return pvp_dayreward_.has_value() && !*pvp_dayreward_; }
    void send_pk_request(uint32_t player_id);
    void send_pk_answer(uint32_t player_id);

    // ---- handlers ----
    void on_world_register(korin::Packet& packet);
    void on_world_pvp_start(korin::Packet& packet);
    void on_pvp_battle_cancel(korin::Packet& packet);
    void on_world_pvp_reward(korin::Packet& packet);
    void on_get_pvp_dayreward(korin::Packet& packet);
    void on_pk_request(korin::Packet& packet);

    // The end of the login session: windows forgotten, the day-reward flag back to unknown.
    void destroy();
    // Before a scene change: the windows leave with the old scene.
    void release();

    std::optional<uint32_t> dpid_;
    int pvp_type_ = -1;
    uint32_t pvp_battle_id_ = 0;
    std::optional<std::string> pvp_virtual_name_;
    std::shared_ptr<KzCountDownLayer> pvp_count_down_;
    // nullopt: the server has not said; false: today's reward is still to take; true: taken.
    std::optional<bool> pvp_dayreward_;
    std::unique_ptr<KzKeepAlive> ping_timer_;
    std::shared_ptr<KzPvpView> pvp_view_;
    std::shared_ptr<KzPkView> pk_view_;
    std::shared_ptr<KzAlert> pk_request_view_;

private:
    void on_count_down_end();
    void fill_hooks();
};

// KzSession.KzPvpController; nullptr while the session has none.
std::shared_ptr<KzPvpController> kz_pvp_controller();
