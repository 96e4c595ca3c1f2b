#pragma once
// The one way to read a received packet's fields (docs/protocol.md, "Reading a packet").
//
// A reader is a cursor over the fields of one packet, starting at the first field; every
// handler and every listener makes its own, so two listeners of one packet each read it
// whole. Reads are bounds-checked: a read past the end, a string whose length prefix exceeds
// the bytes left, or a record count the bytes left cannot hold makes the reader bad; that
// read and every later one answer 0 or "" (an answer of a bad reader is never a real value)
// and the packet is marked bad with the first reason, so the connection that delivered it
// logs one "[ERR]" line naming its type. A handler reads everything into locals first, then
// returns without applying anything when isBad() answers true: a malformed packet is dropped
// whole.
//
// Counts: a count read from the wire is trusted only as far as the bytes left can hold that
// many records, each at least recordBytes long (the sum of its fixed fields, 2 per string,
// 4 per nested count, at least 1). readCount answers 0 for a count that cannot fit, so a loop
// over it runs no step and a reserve() allocates nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/native/Packet.hpp"

namespace korin {

class PacketReader {
public:
    // Bytes of each field kind on the wire, for record sizes (a string counts its prefix).
    static constexpr std::size_t kUint = 4, kInt = 4, kUshort = 2, kShort = 2, kUbyte = 1, kByte = 1,
                                 kString = 2;

    explicit PacketReader(Packet& packet) : packet_(packet) {}
    PacketReader(const PacketReader&) = delete;
    PacketReader& operator=(const PacketReader&) = delete;

    uint32_t readUint() { return static_cast<uint32_t>(readBE(kUint)); }
    int32_t readInt() { return static_cast<int32_t>(static_cast<uint32_t>(readBE(kInt))); }
    uint16_t readUshort() { return static_cast<uint16_t>(readBE(kUshort)); }
    int16_t readShort() { return static_cast<int16_t>(static_cast<uint16_t>(readBE(kShort))); }
    uint8_t readUbyte() { return static_cast<uint8_t>(readBE(kUbyte)); }
    int8_t readByte() { return static_cast<int8_t>(static_cast<uint8_t>(readBE(kByte))); }
    std::string readString() { return std::string(readStringView()); }
    // The same string where it lies in the packet's fields, without a copy: valid while the
    // packet lives and its fields are not written.
    std::string_view readStringView() {
        const std::size_t length = readBE(kString);
        if (bad_) return {};
        if (remaining() < length) {
            bad_ = true;
            markShortString(packet_, pos_, length);
            return {};
        }
        return {reinterpret_cast<const char*>(take(length)), length};
    }

    // Reads a uint count of the records that follow, each taking at least recordBytes.
    uint32_t readCount(std::size_t recordBytes);
    // The same check for a count that came in another field kind (a signed int, a ushort, a
    // ubyte): a negative count, or one the bytes left cannot hold, makes the reader bad and
    // answers 0.
    uint32_t checkCount(int64_t count, std::size_t recordBytes);

    // True once a read failed (this reader's own state; the packet may have been marked by
    // another reader before).
    bool isBad() const { return bad_; }
    // Field bytes not yet read; 0 once bad.
    std::size_t remaining() const { return bad_ ? 0 : packet_.fields().size() - pos_; }
    uint16_t type() const { return packet_.getType(); }

private:
    // A pointer to the next n bytes, advancing past them; nullptr (and bad) when fewer are left.
    const uint8_t* take(std::size_t n) {
        if (bad_) return nullptr;
        const std::span<const uint8_t> f = packet_.fields();
        if (f.size() - pos_ < n) {
            bad_ = true;
            markPastTheEnd(packet_, pos_, n);
            return nullptr;
        }
        const uint8_t* p = f.data() + pos_;
        pos_ += n;
        return p;
    }
    // One load of a 1-, 2- or 4-byte big-endian value; 0 when fewer bytes are left.
    uint32_t readBE(std::size_t bytes) {
        const uint8_t* p = take(bytes);
        if (p == nullptr) return 0;
        if (bytes == 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return __builtin_bswap32(v);
        }
        if (bytes == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return __builtin_bswap16(v);
        }
        return *p;
    }
    // The reports of the reads above, kept out of line (and away from the reader itself, so
    // that its cursor can live in registers while it reads).
    static void markPastTheEnd(Packet& packet, std::size_t pos, std::size_t n);
    static void markShortString(Packet& packet, std::size_t pos, std::size_t length);
    static void mark(Packet& packet, std::size_t pos, const std::string& why);
    void fail(const std::string& why);

    Packet& packet_;
    std::size_t pos_ = 0;
    bool bad_ = false;
};

}  // namespace korin
