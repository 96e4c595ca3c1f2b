/*
 * Answers each PT_PING with an SPT_PING on the link it came from, and keeps the data folder and
 * centre address for its accessors.
 */
#include "tools/gameserver/GameServer.hpp"

#include "platform/native/protocol/Protocol.hpp"

namespace tools {

GameServer::GameServer(std::filesystem::path dataDir)
    : PacketServer("GameServer"), dataDir_(std::move(dataDir)) {
    on(PT_PING, [](Link& link, korin::Packet&) { link.send(korin::Packet(SPT_PING)); });
}

void GameServer::setCenterAddress(const std::string& host, int port) {
    centerHost_ = host;
    centerPort_ = port;
}

}  // namespace tools
