#include "platform/native/PacketReader.hpp"

#include <algorithm>

namespace korin {

void PacketReader::mark(Packet& packet, std::size_t pos, const std::string& why) {
    packet.markBad(why + " at byte " + std::to_string(pos) + " of " + std::to_string(packet.fields().size()));
}

void PacketReader::fail(const std::string& why) {
    if (bad_) return;
    bad_ = true;
    mark(packet_, pos_, why);
}

void PacketReader::markPastTheEnd(Packet& packet, std::size_t pos, std::size_t n) {
    mark(packet, pos, std::to_string(n) + "-byte field past the end");
}

void PacketReader::markShortString(Packet& packet, std::size_t pos, std::size_t length) {
    mark(packet, pos,
         "string of " + std::to_string(length) + " bytes with " +
             std::to_string(packet.fields().size() - pos) + " left");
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
