/*
 * Ties the PvP centre link to its handler table, says how cross-server PvP is given up, and holds
 * the one slot for the centre connection. An event goes from message_handler through route to the
 * table; a failed send ends in abandon_pvp. At static initialisation an object is installed
 * through which session code resets or restarts the game-server and centre connections together.
 */
#include "src/legacy/Network/KzCenterNet.hpp"

#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"

void KzCenterNet::message_handler(std::shared_ptr<korin::Packet> packet, int type) {
    route(packet, type);
}

const KzFuncMap& KzCenterNet::func_map() const {
    return g_center_func_map();
}

void KzCenterNet::abandon_pvp() {
    auto* scene = KzUpcall<KzNetScene>::get();
    const std::optional<int> scene_type = scene ? scene->scene_type() : std::nullopt;
    // A scene that reports no type takes the other branch; without a scene nothing happens.
    if (scene_type && *scene_type == STAGE_TYPE_NORMAL) {
        if (auto& center = g_center_socket()) center->reset();
        if (auto* pvp = KzUpcall<KzPvpCentre>::get()) pvp->close_pvp_view();
        remove_wait_overlay();
    } else if (scene) {
        scene->return_game_scene();
    }
}

std::shared_ptr<KzCenterNet>& g_center_socket() {
    static std::shared_ptr<KzCenterNet> socket;
    return socket;
}

namespace {

// The session functions cut both connections through this at a session's end.
class KzRunConnections final : public KzSessionConnections {
public:
    void reset_connections() override {
        if (auto& socket = g_socket()) socket->reset();
        if (auto& center = g_center_socket()) center->reset();
    }
    void restart_connections() override {
        // Moving the pointer out empties the slot before sys_restart runs; the local keeps the
        // object alive through the call.
        if (auto socket = std::move(g_socket())) socket->sys_restart();
        if (auto center = std::move(g_center_socket())) center->sys_restart();
    }
};

const bool installed = [] {
    static KzRunConnections connections;
    KzUpcall<KzSessionConnections>::install(&connections);
    return true;
}();

}  // namespace
