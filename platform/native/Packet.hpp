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
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Sanitizers.hpp"

namespace korin {

// Largest value of a frame's length field (the type plus the fields), in bytes.
inline constexpr std::size_t kMaxFrameBytes = 1024 * 1024;
// Bytes of the length field and of the type field.
inline constexpr std::size_t kFrameLengthBytes = 4;
inline constexpr std::size_t kFrameTypeBytes = 2;

class FrameReader;

// The field encodings and the room they take, written once for every sink: a frame of a
// six-byte header and the fields, in a buffer the sink provides. Derived gives makeRoom(n):
// room for n more field bytes within the frame limit (false when the limit does not allow it).
template <class Derived>
class FieldWriter {
public:
    void writeUint(uint32_t value) { writeBE(value, 4); }
    void writeInt(int32_t value) { writeBE(static_cast<uint32_t>(value), 4); }
    void writeUshort(uint16_t value) { writeBE(value, 2); }
    void writeShort(int16_t value) { writeBE(static_cast<uint16_t>(value), 2); }
    void writeUbyte(uint8_t value) { writeBE(value, 1); }
    void writeByte(int8_t value) { writeBE(static_cast<uint8_t>(value), 1); }
    void writeString(std::string_view value) {
        if (value.size() > 0xFFFF) {
            bad_ = true;
            return;
        }
        uint8_t* p = room(2 + value.size());
        if (p == nullptr) return;
        storeBE(p, static_cast<uint32_t>(value.size()), 2);
        if (!value.empty()) std::memcpy(p + 2, value.data(), value.size());
    }

    // One store of a 1-, 2- or 4-byte big-endian value.
    static void storeBE(uint8_t* p, uint32_t value, std::size_t bytes) {
        if (bytes == 4) {
            const uint32_t be = __builtin_bswap32(value);
            std::memcpy(p, &be, 4);
        } else if (bytes == 2) {
            const uint16_t be = __builtin_bswap16(static_cast<uint16_t>(value));
            std::memcpy(p, &be, 2);
        } else {
            *p = static_cast<uint8_t>(value);
        }
    }

protected:
    static constexpr std::size_t kHeaderBytes = kFrameLengthBytes + kFrameTypeBytes;
    static constexpr std::size_t kMaxFieldBytes = kMaxFrameBytes - kFrameTypeBytes;

    // Where the next n field bytes go (they then count as written), or nullptr and bad when
    // the frame would exceed its limit.
    uint8_t* room(std::size_t n) {
        if (capacity_ - size_ < n && !static_cast<Derived&>(*this).makeRoom(n)) {
            bad_ = true;
            return nullptr;
        }
        uint8_t* p = frame_ + kHeaderBytes + size_;
        size_ += n;
        return p;
    }

    uint8_t* frame_ = nullptr;  // the frame's buffer, or null
    std::size_t size_ = 0;      // field bytes
    std::size_t capacity_ = 0;  // field bytes frame_ has room for; 0 without a buffer
    bool bad_ = false;

private:
    void writeBE(uint32_t value, std::size_t bytes) {
        uint8_t* p = room(bytes);
        if (p != nullptr) storeBE(p, value, bytes);
    }
};

namespace packet_buffers {
// Buffers that ended packets gave back, per thread (last in, first out). Trivially
// destructible, so packets that end while their thread is torn down still find it; the
// buffers themselves are freed at the thread's end (Packet.cpp).
inline constexpr std::size_t kKept = 32;              // buffers kept per thread
inline constexpr std::size_t kKeptFieldBytes = 4096;  // larger buffers go back to the heap
struct Kept {
    uint8_t* frame;
    std::size_t capacity;  // field bytes, after the header
};
struct Recycled {
    Kept buffers[kKept] = {};
    std::size_t count = 0;
    bool open = false;    // the thread's hand-back at its end is arranged
    bool closed = false;  // the thread is ending: buffers go straight back to the heap
};
inline thread_local constinit Recycled recycled;
}  // namespace packet_buffers

// A packet keeps its frame in one buffer: six bytes for the length and the type, then the
// fields, so encoding appends the frame in one copy. The buffers are recycled: a packet that
// ends gives its buffer to the next packet of its thread that writes or receives fields, so a
// steady flow of packets writes and reads without allocating.
class Packet : public FieldWriter<Packet> {
public:
    // A packet whose type is not set (hasType() is false, getType() answers 0).
    Packet() = default;
    explicit Packet(uint16_t type) : type_(type), hasType_(true) {}
    // A received packet: its type and the field bytes that followed it.
    Packet(uint16_t type, const std::vector<uint8_t>& body);
    // A copy owns its fields, also when the original looked at a reader's bytes; so does a
    // packet moved from one that did.
    Packet(const Packet& other);
    Packet& operator=(const Packet& other);
    Packet(Packet&& other) noexcept;
    Packet& operator=(Packet&& other) noexcept;
    ~Packet() { release(); }

    void setType(uint16_t type) {
        type_ = type;
        hasType_ = true;
    }
    uint16_t getType() const { return type_; }
    bool hasType() const { return hasType_; }

    // True once a reader found the fields malformed or a write could not be encoded.
    bool isBad() const { return bad_; }
    // Why a reader found it malformed (the first reason); "" otherwise.
    const std::string& badReason() const { return badReason_; }
    // Marks a received packet malformed; the first reason is kept.
    void markBad(std::string reason);
    // The field bytes (everything after the type), read where they are.
    std::span<const uint8_t> fields() const { return {fields_, size_}; }
    // A copy of the field bytes, valid until the next call.
    const std::vector<uint8_t>& body() const;

    // The whole frame: length, type, fields. Empty when the packet is bad.
    std::vector<uint8_t> encode() const;
    // Appends the frame to out; false (nothing appended) when the packet is bad.
    bool encodeTo(std::vector<uint8_t>& out) const {
        if (bad_) return false;
        uint8_t* const frame = frame_;
        if (frame == nullptr) return encodeSlow(out);
        const std::size_t size = size_;
        storeBE(frame, static_cast<uint32_t>(kFrameTypeBytes + size), 4);
        storeBE(frame + kFrameLengthBytes, type_, 2);
        out.insert(out.end(), frame, frame + kHeaderBytes + size);
        return true;
    }

private:
    friend class FrameReader;
    friend class FieldWriter<Packet>;

    // A received packet over bytes it does not own (see FrameReader::decode).
    struct Borrowed {};
    Packet(Borrowed, uint16_t type, std::span<const uint8_t> borrowed)
        : type_(type), hasType_(true), fields_(borrowed.data()) {
        size_ = borrowed.size();
    }
    // A received packet whose fields are copied into a buffer of its own.
    static Packet owning(uint16_t type, std::span<const uint8_t> fields);

    bool makeRoom(std::size_t n) { return takeKept(n) || reserve(n); }
    // Room for n more field bytes within the limit: a buffer of the packet's own (the bytes of
    // a reader copied in first), grown when needed. False when the limit does not allow it.
    bool reserve(std::size_t n);
    // The fields copied into a buffer of the packet's own of at least `capacity` field bytes.
    void adopt(std::span<const uint8_t> fields, std::size_t capacity);
    // The first write of a packet without fields: the last buffer given back, when it fits.
    bool takeKept(std::size_t n) {
        packet_buffers::Recycled& r = packet_buffers::recycled;
        if (fields_ != nullptr || r.count == 0 || r.buffers[r.count - 1].capacity < n) return false;
        const packet_buffers::Kept kept = r.buffers[--r.count];
        frame_ = kept.frame;
        capacity_ = kept.capacity;
        fields_ = frame_ + kHeaderBytes;
        return true;
    }
    // Gives the buffer back (to the thread's kept buffers, or to the heap).
    void release() noexcept {
        if (frame_ == nullptr) return;
        packet_buffers::Recycled& r = packet_buffers::recycled;
        if (!KZ_ADDRESS_SANITIZER && r.open && !r.closed && capacity_ <= packet_buffers::kKeptFieldBytes &&
            r.count < packet_buffers::kKept) {
            r.buffers[r.count++] = packet_buffers::Kept{frame_, capacity_};
        } else {
            releaseSlow();
        }
        frame_ = nullptr;
        capacity_ = 0;
    }
    void releaseSlow() noexcept;
    bool encodeSlow(std::vector<uint8_t>& out) const;

    uint16_t type_ = 0;
    bool hasType_ = false;
    std::string badReason_;
    // The fields: in frame_ (the packet's own buffer) after the header, or in a reader's bytes
    // when frame_ is null.
    const uint8_t* fields_ = nullptr;
    mutable std::vector<uint8_t> bodyCopy_;
};

}  // namespace korin
