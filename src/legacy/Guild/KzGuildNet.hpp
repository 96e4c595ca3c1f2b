#pragma once
// Sends a guild request on the game connection (nothing without one).
#include <memory>

#include "platform/native/Packet.hpp"
#include "src/legacy/Network/KzNetwork.hpp"

inline void kz_guild_send(const std::shared_ptr<korin::Packet>& packet) {
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}
