#include "platform/native/PacketReader.hpp"

#include <algorithm>

namespace korin {

void PacketReader::fail(const std::string& why) {
    if (bad_) return;
    bad_ = true;
    packet_.markBad(why + " at byte " + std::to_string(pos_) + " of " +
                    std::to_string(packet_.body().size()));
}

const uint8_t* PacketReader::take(std::size_t n) {
    if (bad_) return nullptr;
    if (remaining() < n) {
        fail(std::to_string(n) + "-byte field past the end");
        return nullptr;
    }
    const uint8_t* p = packet_.body().data() + pos_;
    pos_ += n;
    return p;
}

uint64_t PacketReader::readBE(std::size_t bytes) {
    const uint8_t* p = take(bytes);
    if (p == nullptr) return 0;
    uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

uint32_t PacketReader::readUint() {
    return static_cast<uint32_t>(readBE(kUint));
}
int32_t PacketReader::readInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(readBE(kInt)));
}
uint16_t PacketReader::readUshort() {
    return static_cast<uint16_t>(readBE(kUshort));
}
int16_t PacketReader::readShort() {
    return static_cast<int16_t>(static_cast<uint16_t>(readBE(kShort)));
}
uint8_t PacketReader::readUbyte() {
    return static_cast<uint8_t>(readBE(kUbyte));
}
int8_t PacketReader::readByte() {
    return static_cast<int8_t>(static_cast<uint8_t>(readBE(kByte)));
}

std::string PacketReader::readString() {
    const std::size_t length = static_cast<std::size_t>(readBE(kString));
    if (bad_) return {};
    if (remaining() < length) {
        fail("string of " + std::to_string(length) + " bytes with " + std::to_string(remaining()) + " left");
        return {};
    }
    const uint8_t* p = take(length);
    return std::string(reinterpret_cast<const char*>(p), length);
}

uint32_t PacketReader::readCount(std::size_t recordBytes) {
    const uint32_t count = readUint();
    if (bad_) return 0;
    return checkCount(count, recordBytes);
}

uint32_t PacketReader::checkCount(int64_t count, std::size_t recordBytes) {
    if (bad_) return 0;
    const std::size_t each = std::max<std::size_t>(recordBytes, 1);
    if (count < 0) {
        fail("negative count " + std::to_string(count));
        return 0;
    }
    if (static_cast<uint64_t>(count) > remaining() / each) {
        fail("count " + std::to_string(count) + " of " + std::to_string(each) + "-byte records with " +
             std::to_string(remaining()) + " bytes left");
        return 0;
    }
    return static_cast<uint32_t>(count);
}

}  // namespace korin
