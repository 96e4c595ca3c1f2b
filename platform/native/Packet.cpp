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

const uint8_t* Packet::take(std::size_t n) {
    if (bad_ || remaining() < n) {
        bad_ = true;
        return nullptr;
    }
    const uint8_t* p = body_.data() + readPos_;
    readPos_ += n;
    return p;
}

uint64_t Packet::readBE(std::size_t bytes) {
    const uint8_t* p = take(bytes);
    if (p == nullptr) return 0;
    uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

uint32_t Packet::readUint() {
    return static_cast<uint32_t>(readBE(4));
}
int32_t Packet::readInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(readBE(4)));
}
uint16_t Packet::readUshort() {
    return static_cast<uint16_t>(readBE(2));
}
int16_t Packet::readShort() {
    return static_cast<int16_t>(static_cast<uint16_t>(readBE(2)));
}
uint8_t Packet::readUbyte() {
    return static_cast<uint8_t>(readBE(1));
}
int8_t Packet::readByte() {
    return static_cast<int8_t>(static_cast<uint8_t>(readBE(1)));
}

std::string Packet::readString() {
    // A length prefix larger than what is left marks the packet bad (in take()).
    const std::size_t length = static_cast<std::size_t>(readBE(2));
    if (bad_) return {};
    const uint8_t* p = take(length);
    if (p == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(p), length);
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
