#include "platform/native/Packet.hpp"

#include <algorithm>
#include <cstring>

namespace korin {

uint8_t* Packet::grow(std::size_t bytes) {
    if (body_.size() + bytes > kMaxFrameBytes - kFrameTypeBytes) {
        bad_ = true;
        return nullptr;
    }
    // Most packets carry a few dozen bytes: one allocation up front instead of the
    // vector's doubling from one byte.
    if (body_.capacity() == 0) body_.reserve(std::max<std::size_t>(kInitialBodyBytes, bytes));
    const std::size_t at = body_.size();
    body_.resize(at + bytes);
    return body_.data() + at;
}

void Packet::append(uint64_t value, std::size_t bytes) {
    uint8_t* p = grow(bytes);
    if (p == nullptr) return;
    for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

void Packet::writeUint(uint32_t value) {
    append(value, 4);
}
void Packet::writeInt(int32_t value) {
    append(static_cast<uint32_t>(value), 4);
}
void Packet::writeUshort(uint16_t value) {
    append(value, 2);
}
void Packet::writeShort(int16_t value) {
    append(static_cast<uint16_t>(value), 2);
}
void Packet::writeUbyte(uint8_t value) {
    append(value, 1);
}
void Packet::writeByte(int8_t value) {
    append(static_cast<uint8_t>(value), 1);
}

void Packet::writeString(std::string_view value) {
    if (value.size() > 0xFFFF || body_.size() + 2 + value.size() > kMaxFrameBytes - kFrameTypeBytes) {
        bad_ = true;
        return;
    }
    uint8_t* p = grow(2 + value.size());
    if (p == nullptr) return;
    p[0] = static_cast<uint8_t>(value.size() >> 8);
    p[1] = static_cast<uint8_t>(value.size());
    if (!value.empty()) std::memcpy(p + 2, value.data(), value.size());
}

void Packet::markBad(std::string reason) {
    if (badReason_.empty()) badReason_ = std::move(reason);
    bad_ = true;
}

bool Packet::encodeTo(std::vector<uint8_t>& out) const {
    if (bad_) return false;
    const std::size_t length = kFrameTypeBytes + body_.size();
    const std::size_t start = out.size();
    out.resize(start + kFrameLengthBytes + length);
    uint8_t* p = out.data() + start;
    p[0] = static_cast<uint8_t>(length >> 24);
    p[1] = static_cast<uint8_t>(length >> 16);
    p[2] = static_cast<uint8_t>(length >> 8);
    p[3] = static_cast<uint8_t>(length);
    p[4] = static_cast<uint8_t>(type_ >> 8);
    p[5] = static_cast<uint8_t>(type_);
    if (!body_.empty()) std::memcpy(p + 6, body_.data(), body_.size());
    return true;
}

std::vector<uint8_t> Packet::encode() const {
    std::vector<uint8_t> out;
    encodeTo(out);
    return out;
}

}  // namespace korin
