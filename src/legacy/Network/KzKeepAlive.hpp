#pragma once
// A keep-alive: one empty request of a fixed type every cycle (30 s) on a connection, through a
// KzTimerMng timer, so the end of a login session (which cancels every timer) stops it too.
// The login road and the scene controller keep PT_PING going on g_socket; the PvP controller
// keeps CTW_PING going on g_center_socket.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/native/Packet.hpp"

class KzTimer;

class KzKeepAlive {
public:
    static constexpr double CYCLE = 30;  // seconds

    // send: hands one packet to the connection (g_socket->send_msg ...).
    using Sender = std::function<void(const korin::Packet& packet)>;

    KzKeepAlive(uint16_t type, Sender send, double cycle = CYCLE);
    ~KzKeepAlive();
    KzKeepAlive(const KzKeepAlive&) = delete;
    KzKeepAlive& operator=(const KzKeepAlive&) = delete;

    // Starts anew (in place of a running cycle); with send_now one request goes at once too.
    void start(bool send_now = false);
    void stop();
    bool is_running() const;
    // Sends one request now.
    void send_once() const;

private:
    uint16_t type_;
    Sender send_;
    double cycle_;
    std::shared_ptr<KzTimer> timer_;
};
