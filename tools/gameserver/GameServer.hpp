#pragma once
// The local stand-in game server: a PacketServer whose table answers the keep-alive PT_PING
// with SPT_PING. Further packet families are added to its table with on().
#include <filesystem>
#include <string>

#include "tools/gameserver/PacketServer.hpp"

namespace tools {

class GameServer : public PacketServer {
public:
    explicit GameServer(std::filesystem::path dataDir = {});

    // The folder the server's own data lives in (accounts and roles once the login road is
    // served); empty when none was given.
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The PvP centre this server names to its clients.
    void setCenterAddress(const std::string& host, int port);
    const std::string& centerHost() const { return centerHost_; }
    int centerPort() const { return centerPort_; }

private:
    std::filesystem::path dataDir_;
    std::string centerHost_ = "127.0.0.1";
    int centerPort_ = 0;
};

}  // namespace tools
