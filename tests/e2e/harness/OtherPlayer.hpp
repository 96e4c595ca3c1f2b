#pragma once
// A second player in the same world: a protocol client on its own connection to the local
// game server that logs a seeded role in, joins the world in its town and then sends and
// waits for the packets a test names. The real client under test sees it as another player.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tests/tools/TestClient.hpp"

namespace e2e {

class OtherPlayer {
public:
    OtherPlayer(int port, std::string account);

    // Role list, role login and world entry; true once the world answered the join.
    bool join();
    void send(const korin::Packet& packet);
    // The next packet of that type (earlier ones of other types are kept for later waits),
    // or nothing after the timeout.
    std::optional<korin::Packet> expect(uint16_t type, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The next packet of that type that the test's check accepts.
    std::optional<korin::Packet> expect(uint16_t type, const std::function<bool(korin::Packet&)>& match,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    int64_t roleId() const { return role_; }

private:
    kztest::TestClient link_;
    std::string account_;
    int64_t role_ = 0;
    std::vector<korin::Packet> kept_;
};

}  // namespace e2e
