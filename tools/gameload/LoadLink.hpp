#pragma once
// One blocking loopback link of the load program: it writes frames and waits for a frame of a
// given type, passing over the others (what the server pushes meanwhile). Every wait is bounded.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"

namespace gameload {

class LoadLink {
public:
    explicit LoadLink(int port);
    ~LoadLink();
    LoadLink(const LoadLink&) = delete;
    LoadLink& operator=(const LoadLink&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const korin::Packet& packet);
    // Writes the bytes whole (several frames at once).
    bool sendBytes(const std::vector<uint8_t>& bytes);
    // Reads until a frame of that type came and answers it; nothing when none came in the time or the link
    // closed.
    std::optional<korin::Packet> waitFor(uint16_t type,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Reads whatever is waiting, without blocking longer than `timeout`; false once closed.
    bool drain(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    korin::FrameReader reader_;
};

// A name unique to this run and index ("load7_3"), for accounts and roles.
std::string uniqueName(const std::string& stem, int run, int index);

}  // namespace gameload
