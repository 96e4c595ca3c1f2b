#pragma once
// The PvP centre's handler table g_center_func_map. Its connection handlers are its own: a
// failed connect offers a retry, a dropped link abandons cross-server PvP; neither touches
// g_socket. WTC_PVP_BATTLE_DATA, WTC_PVP_READY and WTC_DRIVE have no entry: they reach the PvP
// battle field as events on g_center_socket.
#include <span>

#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"

namespace KzCenterNetHandler {

std::span<const KzNetRoute> routes();

void connect_success(const std::shared_ptr<korin::Packet>& packet);
void connect_fail(const std::shared_ptr<korin::Packet>& packet);
void connect_discon(const std::shared_ptr<korin::Packet>& packet);

}  // namespace KzCenterNetHandler
