#pragma once
// The session members the character-growth screens and controllers reach, each nullptr while
// the session has none, and the two ways they talk to the player and the server.
#include <memory>
#include <string>

#include "platform/native/Packet.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace growth {

inline std::shared_ptr<KzPlayerMng> player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}
inline std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}
inline std::shared_ptr<KzPlayerModel> owner_model() {
    auto players = player_mng();
    return players ? players->get_player_owner_model() : nullptr;
}
inline std::shared_ptr<KzPlayerModel> main_partner() {
    auto players = player_mng();
    return players ? players->get_main_partner_model() : nullptr;
}
// A floating message on the notification layer.
inline void show_message(const std::string& text) {
    if (auto layers = kz_layer_mng()) layers->show_message(text);
}
// Through the game-server connection; a failed send starts the reconnection there.
inline void send(const korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

}  // namespace growth
