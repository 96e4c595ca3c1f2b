/*
 * Gathers all servers into one wait, hands each its own slice of the results, then ends their
 * rounds.
 */
#include "tools/gameserver/ServiceLoop.hpp"

namespace tools {

void ServiceLoop::poll(int tickMs) {
    fds_.clear();
    firsts_.clear();
    int timeoutMs = tickMs;
    for (PacketServer* server : servers_) {
        // An index stays valid when fds_ grows; a pointer might not.
        firsts_.push_back(fds_.size());
        server->gather(fds_, timeoutMs);
    }
    if (::poll(fds_.data(), fds_.size(), timeoutMs) < 0)
        for (auto& entry : fds_) entry.revents = 0;
    for (size_t i = 0; i < servers_.size(); ++i) servers_[i]->serveReady(fds_.data() + firsts_[i]);
    for (PacketServer* server : servers_) server->endRound();
}

}  // namespace tools
