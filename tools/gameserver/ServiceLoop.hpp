#pragma once
// Serves several packet servers (the game server and the PvP centre of one process) from one
// thread and one wait: every listening and linked socket of all of them is in one poll set, so
// a request is served as soon as it arrives, whichever server it is for. A round serves the
// ready links of every server, then ends every server's round (their round-served and idle
// hooks, in the order the servers were given).
#include <vector>

#include "tools/gameserver/PacketServer.hpp"

namespace tools {

class ServiceLoop {
public:
    explicit ServiceLoop(std::vector<PacketServer*> servers) : servers_(std::move(servers)) {}

    // One round: waits up to tickMs for activity on any socket (not at all while a server has
    // packets read and waiting for their turn), then serves what is ready. The idle hooks run at
    // least once a tick.
    void poll(int tickMs);

private:
    std::vector<PacketServer*> servers_;
    std::vector<pollfd> fds_;
    std::vector<size_t> firsts_;  // where each server's entries start in fds_
};

}  // namespace tools
