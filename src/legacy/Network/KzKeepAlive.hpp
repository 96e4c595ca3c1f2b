#pragma once
// A keep-alive: one empty request of a fixed type every cycle (30 s) on a connection, through a
// KzTimerMng timer, so the end of a login session (which cancels every timer) stops it too.
// The login road and the scene controller keep PT_PING going on g_socket; the PvP controller
// keeps CTW_PING going on g_center_socket.
//
// Each request counts as unanswered until answered(type) is called for its type (the game
// server's SPT_PING calls it for PT_PING). A keep-alive given a stall action runs it, in place
// of the next request, once MISSED_LIMIT requests in a row went unanswered for a whole cycle
// each; the count then starts again.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/native/Packet.hpp"

class KzTimer;

class KzKeepAlive {
public:
    static constexpr double CYCLE = 30;  // seconds
    static constexpr int MISSED_LIMIT = 2;

    // send: hands one packet to the connection (g_socket->send_msg ...).
    using Sender = std::function<void(const korin::Packet& packet)>;

    KzKeepAlive(uint16_t type, Sender send, double cycle = CYCLE);
    ~KzKeepAlive();
    KzKeepAlive(const KzKeepAlive&) = delete;
    KzKeepAlive& operator=(const KzKeepAlive&) = delete;

    // What to do when the answers stay away (nothing by default).
    void on_stall(std::function<void()> action);
    // Starts anew (in place of a running cycle, the unanswered count cleared); with send_now
    // one request goes at once too.
    void start(bool send_now = false);
    void stop();
    bool is_running() const;
    // Sends one request now.
    void send_once() const;
    // Requests sent since the last answer.
    int unanswered() const;

    // An answer arrived for the requests of this type: every keep-alive of the type counts
    // its requests answered.
    static void answered(uint16_t type);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::shared_ptr<KzTimer> timer_;
};
