#pragma once
// One protocol message: a 16-bit type and an ordered run of typed fields, kept as the
// exact bytes that travel after the type on the wire (docs/protocol.md).
//
// Field encodings, all big-endian:
//   uint / int      4 bytes (unsigned / two's complement)
//   ushort / short  2 bytes
//   ubyte / byte    1 byte
//   string          2-byte byte length, then that many UTF-8 bytes (at most 65535)
//
// A received packet is read through korin::PacketReader (PacketReader.hpp), which marks the
// packet bad when its fields turn out malformed. A write that cannot be encoded (a string
// over 65535 bytes, a body over the frame limit) marks it bad as well; a bad packet is never
// put on the wire.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korin {

// Largest value of a frame's length field (the type plus the fields), in bytes.
inline constexpr std::size_t kMaxFrameBytes = 1024 * 1024;
// Bytes of the length field and of the type field.
inline constexpr std::size_t kFrameLengthBytes = 4;
inline constexpr std::size_t kFrameTypeBytes = 2;

class Packet {
public:
    // A packet whose type is not set (hasType() is false, getType() answers 0).
    Packet() = default;
    explicit Packet(uint16_t type) : type_(type), hasType_(true) {}
    // A received packet: its type and the field bytes that followed it.
    Packet(uint16_t type, std::vector<uint8_t> body) : type_(type), hasType_(true), body_(std::move(body)) {}

    void setType(uint16_t type) {
        type_ = type;
        hasType_ = true;
    }
    uint16_t getType() const { return type_; }
    bool hasType() const { return hasType_; }

    void writeUint(uint32_t value);
    void writeInt(int32_t value);
    void writeUshort(uint16_t value);
    void writeShort(int16_t value);
    void writeUbyte(uint8_t value);
    void writeByte(int8_t value);
    void writeString(std::string_view value);

    // True once a reader found the fields malformed or a write could not be encoded.
    bool isBad() const { return bad_; }
    // Why a reader found it malformed (the first reason); "" otherwise.
    const std::string& badReason() const { return badReason_; }
    // Marks a received packet malformed; the first reason is kept.
    void markBad(std::string reason);
    // The field bytes (everything after the type).
    const std::vector<uint8_t>& body() const { return body_; }

    // The whole frame: length, type, fields. Empty when the packet is bad.
    std::vector<uint8_t> encode() const;
    // Appends the frame to out; false (nothing appended) when the packet is bad.
    bool encodeTo(std::vector<uint8_t>& out) const;

private:
    // Capacity given to the fields on the first write, in bytes.
    static constexpr std::size_t kInitialBodyBytes = 64;

    // Extends the fields by n bytes and answers where they start, or nullptr (and marks
    // bad) when the frame would exceed its limit.
    uint8_t* grow(std::size_t n);
    void append(uint64_t value, std::size_t bytes);

    uint16_t type_ = 0;
    bool hasType_ = false;
    bool bad_ = false;
    std::string badReason_;
    std::vector<uint8_t> body_;
};

}  // namespace korin
