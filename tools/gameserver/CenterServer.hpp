#pragma once
// The local stand-in PvP centre: a PacketServer whose table answers CTW_PING with WTC_PING.
// The matching and battle messages are added to its table with on() or scripted by tests.
#include "tools/gameserver/PacketServer.hpp"

namespace tools {

class CenterServer : public PacketServer {
public:
    CenterServer();
};

}  // namespace tools
