#pragma once
// The game server's handler table g_func_map: every server-to-client packet type with one fixed
// receiver, and the connection events. Almost every handler forwards the packet to one packet
// method of one KzSession member; a forwarding route is the row (type, member, method), and the
// member and its method are looked up by name when the packet arrives. A member or method not
// present logs an "[ERR]" line naming the type and drops the packet.
//
// Types that must reach listeners on g_socket instead (the battle fields' answers:
// ST_ENTER_STAGE, ST_BATTLE_DRIVE, ST_BATTLE_READY, ST_STAGE_PASS ...) have no entry.
#include <memory>
#include <span>
#include <string>

#include "src/legacy/Network/KzNetwork.hpp"

struct KzNetRoute {
    int type;
    const char* member;
    const char* method;
    // False for the routes whose packets carry nothing the client reads: the method is called
    // without the packet.
    bool with_packet = true;
    // True for the routes that trace "<tag> <method>" before the call.
    bool traces_first = false;
};

namespace KzNetHandler {

// The forwarding routes of g_func_map, in table order.
std::span<const KzNetRoute> routes();
// The types whose handler only traces "[KzNetHandler] <name>".
std::span<const std::pair<int, const char*>> trace_only();

// The handler of one forwarding route; `tag` is the module tag of its traces.
KzNetHandlerFn forward(const KzNetRoute& route, const char* tag);
// Runs fn once after `seconds` through a KzTimerMng timer that deletes itself first (so the
// end of a session, which cancels every timer, cancels it too).
void run_once_after(double seconds, std::function<void()> fn);

// The pause before the next attempt of a reconnection whose attempt failed or dropped.
inline constexpr double RETRY_PAUSE = 5;  // seconds

// The connection handlers and the keep-alive answer. A drop while a reconnection is under
// way (the link closed before the reconnection was answered) waits RETRY_PAUSE before the
// next attempt, as a failed connect does.
void connect_success(const std::shared_ptr<korin::Packet>& packet);
void connect_fail(const std::shared_ptr<korin::Packet>& packet);
void connect_discon(const std::shared_ptr<korin::Packet>& packet);
void on_server_ping(const std::shared_ptr<korin::Packet>& packet);
// The game server's keep-alive went unanswered (KzKeepAlive::on_stall): outside a
// reconnection, the link is treated as dropped (connect_discon).
void link_stalled();
// Runs auto_reconnect after RETRY_PAUSE and says so with a floating message.
void retry_after_pause();

}  // namespace KzNetHandler
