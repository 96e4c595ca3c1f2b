#pragma once
// A second player for end-to-end tests that need two: a role of another account playing on
// the same local game server over its own connection, speaking the game protocol directly
// (no second client: the game layer runs once per process). It logs a stored role in and
// joins the world like a client does, then sends requests and waits for answers.
//
//   e2e::PeerRole peer(servers.gamePort());
//   ASSERT_TRUE(peer.login("bajie", roleId));
//   korin::Packet create(PT_GUILD_CREATE);
//   ...
//   peer.send(create);
//   auto answer = peer.waitFor(ST_GUILD_CREATE);
//
// Reads wait on the socket at most the time given (an I/O wait, never a sleep); packets of
// other types that come before the one waited for are passed over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"

namespace e2e {

class PeerRole {
public:
    explicit PeerRole(int gamePort);
    ~PeerRole();
    PeerRole(const PeerRole&) = delete;
    PeerRole& operator=(const PeerRole&) = delete;

    // The account's role list, the role's login and its entry into the world.
    ::testing::AssertionResult login(const std::string& account, int64_t role);
    void send(const korin::Packet& packet);
    // The next packet of the type; nothing when none came in time or the link closed.
    std::optional<korin::Packet> waitFor(uint16_t type,
                                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

private:
    bool readSome(std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    bool closed_ = false;
    korin::FrameReader reader_;
};

}  // namespace e2e
