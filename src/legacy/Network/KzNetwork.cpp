/*
 * Carries packets between the native socket adapter and the game layer. The adapter's callback
 * enters message_handler, and route picks the table handler or raises an event; outgoing packets
 * go through send_msg, whose failure leads into the login road's reconnection. reset closes the
 * link and registers the callback again, and connect runs it first, so a connection silenced by
 * sys_restart works again after connect.
 */
#include "src/legacy/Network/KzNetwork.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"

KzNetwork::KzNetwork() : core_(CNetWork::shareNetWorkModule()) {
    register_script_handler();
}

KzNetwork::~KzNetwork() {
    // The socket may outlive this object in a poller's hands: nothing may call back into it.
    if (core_) core_->registerScriptHandler(nullptr);
}

void KzNetwork::register_script_handler() {
    trace(std::string(tag()) + " register_script_handler");
    if (!core_) return;
    // The callback holds this object's life token, not the object: a handler may drop it.
    std::weak_ptr<const void> alive = life_token();
    core_->registerScriptHandler([this, alive](std::shared_ptr<korin::Packet> packet, int type) {
        if (alive.expired()) return;
        message_handler(std::move(packet), type);
    });
}

void KzNetwork::message_handler(std::shared_ptr<korin::Packet> packet, int type) {
    route(packet, type);
}

const KzFuncMap& KzNetwork::func_map() const {
    return g_func_map();
}

void KzNetwork::route(const std::shared_ptr<korin::Packet>& packet, int type) {
    // One packet's fault stays with that packet: whatever its handler or a listener throws is
    // logged with the type and dropped, and the frame goes on.
    const auto dropped = [&](const std::string& reason) {
        trace(std::string("[ERR]") + tag() + " " + protocol::name(type) + ": handler failed (" + reason +
              "), packet dropped");
    };
    try {
        const auto& map = func_map();
        auto it = map.find(type);
        if (it != map.end()) {
            it->second(packet);
        } else {
            dispatch_event(KzKey(type), {packet});
        }
    } catch (const std::exception& e) {
        dropped(e.what());
        // A packet whose handling threw gets only the line above; the bad-packet report below is
        // skipped for it.
        return;
    } catch (...) {
        dropped("unknown exception");
        return;
    }
    // Checked after handling, because it is the reading that finds a packet malformed. Connection
    // events come with a null packet, hence the first test.
    if (packet && packet->isBad())
        trace(std::string("[ERR]") + tag() + " bad packet " + protocol::name(type) + " (" +
              packet->badReason() + "), dropped");
}

bool KzNetwork::connect(std::optional<std::string> ip, std::optional<int> port) {
    if (!core_) return false;
    // The old link is closed before the address changes. An omitted argument keeps the remembered
    // value: connect(std::nullopt, 9000) replaces only the port.
    reset();
    if (ip) ip_ = *ip;
    if (port) port_ = *port;
    core_->hvconnect(ip_, port_);
    return true;
}

bool KzNetwork::reconnect() {
    // Either half missing counts as no address; the login scene is shown only when a KzNetScene is
    // installed.
    if (ip_.empty() || port_ == 0) {
        trace(std::string(tag()) + " reconnect, ip or port is nil");
        if (auto* scene = KzUpcall<KzNetScene>::get()) scene->replay_by_login(std::nullopt);
        return false;
    }
    reset();
    return connect(ip_, port_);
}

void KzNetwork::close() {
    if (core_) core_->closeConnect();
}

void KzNetwork::reset() {
    close();
    register_script_handler();
}

bool KzNetwork::send_msg(const korin::Packet& packet) {
    if (!core_) {
        trace(std::string("[ERR]") + tag() + " Network is over !!! ");
    } else {
        const int result = core_->sendMessage(packet);
        // Zero and above count as taken; a negative result runs into the same failure path as a
        // missing adapter.
        if (result >= 0) return true;
        trace(std::string("[ERR]") + tag() + " send_msg, Network is disconnect!!!");
    }
    on_send_failure();
    return false;
}

void KzNetwork::on_send_failure() {
    auto* road = KzUpcall<KzLoginRoad>::get();
    // While reconnecting() holds, further failed sends start no second attempt.
    if (road && road->reconnecting()) {
        trace("send_msg has reconnect !");
        return;
    }
    if (road) road->auto_reconnect();
    trace("send_msg beigin reconnect !");
}

void KzNetwork::sys_restart() {
    close();
    if (core_) core_->registerScriptHandler(nullptr);
}

std::shared_ptr<KzNetwork>& g_socket() {
    static std::shared_ptr<KzNetwork> socket;
    return socket;
}

void send_to_game_server(const korin::Packet& packet) {
    // With no socket yet the packet is dropped without a trace, and callers never learn the result
    // of the send.
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

static KzModuleRegistrar registrar("legacy.Network.KzNetwork", [] { return std::any{}; });
