/*
 * Builds the table that decides what a message from the PvP centre does. Connection events run the
 * handlers here, the keep-alive answer is swallowed, and the routed types go through
 * KzNetHandler::forward to a method of a session member. The table is built on the first call of
 * g_center_func_map and reused afterwards.
 */
#include "src/legacy/Network/KzCenterNetHandler.hpp"

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"

namespace {

constexpr const char* kTag = "[KzCenterNetHandler]";
const utility::Trace log_handler(kTag);

// ST_PVP_CMD and ST_PVP_START from the game server lead to the same methods as WTC_PVP_CMD and
// WTC_PVP_START, so a change to those methods affects both connections.
constexpr KzNetRoute kRoutes[] = {
    {WTC_REGISTER, "KzPvpController", "on_world_register"},
    {WTC_PVP_START, "KzPvpController", "on_world_pvp_start"},
    {WTC_PVP_CMD, "KzBattleController", "on_world_pvp_cmd"},
    {WTC_PVP_CANCEL, "KzPvpController", "on_pvp_battle_cancel"},
};

}  // namespace

namespace KzCenterNetHandler {

std::span<const KzNetRoute> routes() {
    return kRoutes;
}

void connect_success(const std::shared_ptr<korin::Packet>&) {
    log_handler("connect center server success!");
    if (auto* pvp = KzUpcall<KzPvpCentre>::get()) {
        pvp->send_ping_packet();
        pvp->register_center_server();
    }
}

// Both buttons look the connection up when pressed, since the slot may have been emptied while the
// alert stood open.
void connect_fail(const std::shared_ptr<korin::Packet>&) {
    KzAlert::create(
        "跨服战尚未开启", ALERT_OKCANCEL,
        [] {
            if (auto& center = g_center_socket()) center->reconnect();
        },
        [] {
            if (auto& center = g_center_socket()) center->reset();
            if (auto* pvp = KzUpcall<KzPvpCentre>::get()) pvp->close_pvp_view();
            remove_wait_overlay();
        },
        KzStr::text("LOGIN_RECONNECT"));
}

void connect_discon(const std::shared_ptr<korin::Packet>&) {
    KzCenterNet::abandon_pvp();
}

}  // namespace KzCenterNetHandler

const KzFuncMap& g_center_func_map() {
    static const KzFuncMap map = [] {
        KzFuncMap m;
        m[CONNECT_SUCCESS] = KzCenterNetHandler::connect_success;
        m[CONNECT_FAIL] = KzCenterNetHandler::connect_fail;
        m[CONNECT_DISCON] = KzCenterNetHandler::connect_discon;
        // The centre's answer to the keep-alive: accepted and ignored.
        m[WTC_PING] = [](const std::shared_ptr<korin::Packet>&) {};
        // Routes are written last, so a route whose type is already in the table would replace
        // that handler.
        for (const auto& route : kRoutes) m[route.type] = KzNetHandler::forward(route, kTag);
        return m;
    }();
    return map;
}

static KzModuleRegistrar registrar("legacy.Network.KzCenterNetHandler", [] {
    g_center_func_map();
    return std::any{};
});
