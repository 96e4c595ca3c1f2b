#pragma once
// The one way a world handler reads a request: typed reads in the order of the packet's
// layout, each bounds-checked. A read past the end, a string longer than what is left, or a
// record count the bytes left cannot hold marks the request malformed; from then on every
// read answers 0 or "" and the world refuses the request once its handler returns, undoing
// whatever the handler did. A handler therefore reads all its fields first and may act on
// them without checking each read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/native/Packet.hpp"

namespace tools::world {

class Request {
public:
    explicit Request(korin::Packet& packet) : packet_(packet) {}

    uint16_t type() const { return packet_.getType(); }

    uint32_t u32() { return ok() ? packet_.readUint() : 0; }
    int32_t i32() { return ok() ? packet_.readInt() : 0; }
    uint16_t u16() { return ok() ? packet_.readUshort() : 0; }
    int16_t i16() { return ok() ? packet_.readShort() : 0; }
    uint8_t u8() { return ok() ? packet_.readUbyte() : 0; }
    int8_t i8() { return ok() ? packet_.readByte() : 0; }
    std::string str() { return ok() ? packet_.readString() : std::string(); }

    // A count of records that follow, each at least minRecordBytes long on the wire: a count
    // the bytes left cannot hold marks the request malformed and answers 0, so a loop over
    // it never runs on a number the client made up.
    uint32_t count(uint32_t count, std::size_t minRecordBytes) {
        if (!ok()) return 0;
        if (minRecordBytes > 0 && count > packet_.remaining() / minRecordBytes) {
            malformed_ = true;
            return 0;
        }
        return count;
    }

    // False once a read failed. Trailing bytes the layout does not name are ignored.
    bool ok() const { return !malformed_ && !packet_.isBad(); }

private:
    korin::Packet& packet_;
    bool malformed_ = false;
};

}  // namespace tools::world
