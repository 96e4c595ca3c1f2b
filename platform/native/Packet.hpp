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
// Reads take the next field from a cursor and are bounds-checked: a read past the end,
// or a string whose length prefix exceeds what is left, marks the packet bad and answers
// 0 or "". Once bad, every later read answers 0 or "" too, so a handler that reads a
// short packet never sees a mix of real and garbage values. A write that cannot be
// encoded (a string over 65535 bytes, a body over the frame limit) marks it bad as well;
// a bad packet is never put on the wire.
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

    uint32_t readUint();
    int32_t readInt();
    uint16_t readUshort();
    int16_t readShort();
    uint8_t readUbyte();
    int8_t readByte();
    std::string readString();

    // True once a read ran past the end or a write could not be encoded.
    bool isBad() const { return bad_; }
    // Field bytes not yet read.
    std::size_t remaining() const { return body_.size() - readPos_; }
    // The field bytes (everything after the type).
    const std::vector<uint8_t>& body() const { return body_; }

    // The whole frame: length, type, fields. Empty when the packet is bad.
    std::vector<uint8_t> encode() const;
    // Appends the frame to out; false (nothing appended) when the packet is bad.
    bool encodeTo(std::vector<uint8_t>& out) const;

private:
    // Capacity given to the fields on the first write, in bytes.
    static constexpr std::size_t kInitialBodyBytes = 64;

    // Answers a pointer to n readable bytes and advances, or nullptr (and marks bad).
    const uint8_t* take(std::size_t n);
    // Extends the fields by n bytes and answers where they start, or nullptr (and marks
    // bad) when the frame would exceed its limit.
    uint8_t* grow(std::size_t n);
    void append(uint64_t value, std::size_t bytes);
    uint64_t readBE(std::size_t bytes);

    uint16_t type_ = 0;
    bool hasType_ = false;
    bool bad_ = false;
    std::vector<uint8_t> body_;
    std::size_t readPos_ = 0;
};

}  // namespace korin
