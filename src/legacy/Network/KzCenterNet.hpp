#pragma once
// The connection to the cross-server PvP centre (the instance g_center_socket, made by the PvP
// controller on first need and kept afterwards). It routes through g_center_func_map, and a
// failed send abandons cross-server PvP instead of reconnecting: in town the centre link is
// reset, the matching screen closed and the wait overlay removed; in a PvP battle the player
// returns to the last town. The game-server connection is never touched.
#include "src/legacy/Network/KzNetwork.hpp"

// What the centre connection asks of the PvP controller (KzUpcall). Installed by
// KzPvpController; its object asks the session's controller at each call.
class KzPvpCentre {
public:
    virtual ~KzPvpCentre() = default;
    virtual void close_pvp_view() = 0;
    // Starts (or restarts) CTW_PING every 30 s on g_center_socket.
    virtual void send_ping_packet() = 0;
    // Sends CTW_REGISTER.
    virtual void register_center_server() = 0;
};

class KzCenterNet : public KzNetwork {
public:
    KzCenterNet() = default;

    void message_handler(std::shared_ptr<korin::Packet> packet, int type) override;
    // Answers nothing, even on success.
    void send_msg(const korin::Packet& packet) { KzNetwork::send_msg(packet); }

    // What a failed send and a dropped link both do.
    static void abandon_pvp();

protected:
    const char* tag() const override { return "[KzCenterNet]"; }
    const KzFuncMap& func_map() const override;
    void on_send_failure() override { abandon_pvp(); }
};

// The centre's handler table (KzCenterNetHandler.hpp, which fills it once on first use; it
// never changes).
const KzFuncMap& g_center_func_map();

// nullptr until the PvP controller makes it.
std::shared_ptr<KzCenterNet>& g_center_socket();
