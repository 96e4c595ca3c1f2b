#pragma once
// A packet connection of the game layer. KzNetwork is the connection to the game server (the
// one instance g_socket); KzCenterNet (KzCenterNet.hpp) is the connection to the PvP centre.
//
// Every packet and connection event the native socket delivers reaches message_handler, which
// looks the type up in the connection's handler table: a handler takes the packet and nothing
// else happens; a type without a handler is raised as an event named by the type on this
// object, its listeners called with (this connection, {packet}). Handlers and listeners read
// through korin::PacketReader, each from the first field; a packet one of them found
// malformed is reported afterwards with one "[ERR]" line naming its type and the reason. A
// handler or listener that throws has its packet dropped with one "[ERR]" line naming the
// type and the reason; the connection and the frame go on.
//
// The object keeps no link state: the link is known only from the connection events.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Network/CNetWork.hpp"

namespace korin {
class Packet;
}

// A handler of a handler table: takes the packet (null for a connection event).
using KzNetHandlerFn = std::function<void(const std::shared_ptr<korin::Packet>& packet)>;
// Packet type (or connection event code) to handler.
using KzFuncMap = std::unordered_map<int, KzNetHandlerFn>;

class KzNetwork : public KzEventDispatcher {
public:
    // Makes the adapter (and so a native socket of its own), no address, callback registered.
    KzNetwork();
    ~KzNetwork() override;

    std::shared_ptr<CNetWork> core_;
    // The address last given to connect; "" and 0 until the first connect.
    std::string ip_;
    int port_ = 0;

    // Traces "[KzNetwork] register_script_handler"; with an adapter, registers the callback
    // that passes every (packet, type) to message_handler of this object.
    void register_script_handler();
    virtual void message_handler(std::shared_ptr<korin::Packet> packet, int type);

    // reset(); a given host or port replaces the remembered one; then connects to the
    // remembered address. False only when the object has no adapter.
    bool connect(std::optional<std::string> ip = std::nullopt, std::optional<int> port = std::nullopt);
    // Without a known address: back to the login scene, false, the socket untouched.
    bool reconnect();
    void close();
    // close(), then register_script_handler() again.
    void reset();
    // True when the adapter took the packet. A failure traces and runs on_send_failure().
    bool send_msg(const korin::Packet& packet);
    // Closes and registers no callback: nothing more reaches the game from this connection
    // until a later reset().
    void sys_restart();

protected:
    // The module tag of this connection's traces.
    virtual const char* tag() const { return "[KzNetwork]"; }
    virtual const KzFuncMap& func_map() const;
    // The game server's answer to a failed send: one step of the automatic reconnection,
    // unless one is under way.
    virtual void on_send_failure();
    // Table lookup, else the event of the type, inside the guard; then the bad-packet report.
    void route(const std::shared_ptr<korin::Packet>& packet, int type);
};

// The game server's handler table (KzNetHandler.hpp, which fills it once on first use; it
// never changes).
const KzFuncMap& g_func_map();

// The game-server connection of the run (made by init_global); nullptr before it.
std::shared_ptr<KzNetwork>& g_socket();
// Sends through the game-server connection, when there is one; a failed send starts the
// reconnection there.
void send_to_game_server(const korin::Packet& packet);
