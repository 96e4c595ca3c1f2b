#include "tools/gameserver/CenterServer.hpp"

#include "platform/native/protocol/Protocol.hpp"

namespace tools {

CenterServer::CenterServer() : PacketServer("CenterServer") {
    on(CTW_PING, [](Link& link, korin::Packet&) { link.send(korin::Packet(WTC_PING)); });
}

}  // namespace tools
