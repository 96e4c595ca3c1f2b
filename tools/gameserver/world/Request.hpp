#pragma once
// The one way a world handler reads a request: typed reads in the order of the packet's
// layout through the client's own bounds-checked reader (korin::PacketReader). A read past the end, a string
// longer than what is left, or a record count the bytes left cannot hold marks the request malformed; from
// then on every read answers 0 or "" and the world refuses the request once its handler returns, undoing
// whatever the handler did. A handler therefore reads all its fields first and may act on
// them without checking each read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

namespace tools::world {

class Request {
public:
    explicit Request(korin::Packet& packet) : in_(packet) {}

    uint16_t type() const { return in_.type(); }

    uint32_t u32() { return in_.readUint(); }
    int32_t i32() { return in_.readInt(); }
    uint16_t u16() { return in_.readUshort(); }
    int16_t i16() { return in_.readShort(); }
    uint8_t u8() { return in_.readUbyte(); }
    int8_t i8() { return in_.readByte(); }
    std::string str() { return in_.readString(); }

    // A uint count of records that follow, each at least recordBytes long on the wire
    // (korin::PacketReader's sizes): a count the bytes left cannot hold marks the request
    // malformed and answers 0, so a loop over it never runs on a number the client made up.
    uint32_t count(std::size_t recordBytes) { return in_.readCount(recordBytes); }
    // The same check for a count that came in another field kind.
    uint32_t checkCount(int64_t count, std::size_t recordBytes) { return in_.checkCount(count, recordBytes); }

    // False once a read failed. Trailing bytes the layout does not name are ignored.
    bool ok() const { return !in_.isBad(); }

private:
    korin::PacketReader in_;
};

}  // namespace tools::world
