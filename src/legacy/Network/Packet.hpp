#pragma once
// The game layer's packet constructor: the only way game-layer code makes packets.
#include <cstdint>
#include <memory>

#include "platform/native/Packet.hpp"

struct Packet {
    // A fresh, empty packet whose type is not set.
    static std::shared_ptr<korin::Packet> create() { return std::make_shared<korin::Packet>(); }
    // A fresh, empty packet of that type.
    static std::shared_ptr<korin::Packet> create(uint16_t type) {
        return std::make_shared<korin::Packet>(type);
    }
};
