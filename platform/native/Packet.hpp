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
#include "platform/native/ByteStream.hpp"

// A writer's methods promise the compiler that the bytes they store never alias the writer
// (GCC's __restrict on `this`); clang refuses the qualifier on a class template's `this`.
#if defined(__clang__)
#define KZ_RESTRICT_THIS
#else
#define KZ_RESTRICT_THIS __restrict
#endif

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
    // The writes are __restrict: the bytes they store never lie in the writer itself, so the
    // compiler may keep the writer's cursor in a register from one write to the next, also in a
    // function that was handed the writer by reference.
    void writeUint(uint32_t value) KZ_RESTRICT_THIS { writeBE<4>(value); }
    void writeInt(int32_t value) KZ_RESTRICT_THIS { writeBE<4>(static_cast<uint32_t>(value)); }
    void writeUshort(uint16_t value) KZ_RESTRICT_THIS { writeBE<2>(value); }
    void writeShort(int16_t value) KZ_RESTRICT_THIS { writeBE<2>(static_cast<uint16_t>(value)); }
    void writeUbyte(uint8_t value) KZ_RESTRICT_THIS { writeBE<1>(value); }
    void writeByte(int8_t value) KZ_RESTRICT_THIS { writeBE<1>(static_cast<uint8_t>(value)); }
    void writeString(std::string_view value) KZ_RESTRICT_THIS {
        if (value.size() > 0xFFFF) {
            bad_ = true;
            return;
        }
        if (!hasRoom(2 + value.size())) return;
        uint8_t* const p = cursor_;
        storeBE<2>(p, static_cast<uint32_t>(value.size()));
        if (!value.empty()) std::memcpy(p + 2, value.data(), value.size());
        cursor_ = p + 2 + value.size();
    }

    // One store of a 1-, 2- or 4-byte big-endian value (one width per function, small enough to
    // be inlined before the restrict qualifiers above are read).
    template <std::size_t Bytes>
    static void storeBE(uint8_t* p, uint32_t value) {
        static_assert(Bytes == 1 || Bytes == 2 || Bytes == 4);
        if constexpr (Bytes == 4) {
            const uint32_t be = __builtin_bswap32(value);
            std::memcpy(p, &be, 4);
        } else if constexpr (Bytes == 2) {
            const uint16_t be = __builtin_bswap16(static_cast<uint16_t>(value));
            std::memcpy(p, &be, 2);
        } else {
            *p = static_cast<uint8_t>(value);
        }
    }

protected:
    static constexpr std::size_t kHeaderBytes = kFrameLengthBytes + kFrameTypeBytes;
    static constexpr std::size_t kMaxFieldBytes = kMaxFrameBytes - kFrameTypeBytes;

    // True when the next n field bytes fit at cursor_; false, and bad, when the frame would
    // exceed its limit. The room up to limit_ always lies within the limit.
    bool hasRoom(std::size_t n) KZ_RESTRICT_THIS {
        // Compared as addresses: cursor_ + n may lie past the buffer.
        if (reinterpret_cast<std::uintptr_t>(cursor_) + n <= reinterpret_cast<std::uintptr_t>(limit_))
            [[likely]]
            return true;
        if (static_cast<Derived&>(*this).makeRoom(n)) return true;
        bad_ = true;
        return false;
    }

    // The frame's buffer, or null. Its fields begin kHeaderBytes in; cursor_ is where the next
    // field byte goes and limit_ the end of the room for them (both null without a buffer).
    uint8_t* frame_ = nullptr;
    uint8_t* cursor_ = nullptr;
    uint8_t* limit_ = nullptr;
    bool bad_ = false;

private:
    template <std::size_t Bytes>
    void writeBE(uint32_t value) KZ_RESTRICT_THIS {
        if (!hasRoom(Bytes)) return;
        storeBE<Bytes>(cursor_, value);
        cursor_ += Bytes;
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
    // Always inlined, also on the unwinding road of a write that throws (see ~FrameWriter).
    [[gnu::always_inline]] ~Packet() {
        release();
        if (extra_ != nullptr) drop(extra_);
    }

    void setType(uint16_t type) {
        type_ = type;
        hasType_ = true;
    }
    uint16_t getType() const { return type_; }
    bool hasType() const { return hasType_; }

    // True once a reader found the fields malformed or a write could not be encoded.
    bool isBad() const { return bad_; }
    // Why a reader found it malformed (the first reason); "" otherwise.
    const std::string& badReason() const;
    // Marks a received packet malformed; the first reason is kept.
    void markBad(std::string reason);
    // The field bytes (everything after the type), read where they are.
    std::span<const uint8_t> fields() const { return {fields_, static_cast<std::size_t>(cursor_ - fields_)}; }
    // A copy of the field bytes, valid until the next call.
    const std::vector<uint8_t>& body() const;

    // The whole frame: length, type, fields. Empty when the packet is bad.
    std::vector<uint8_t> encode() const;
    // Appends the frame to out; false (nothing appended) when the packet is bad.
    //
    // Cost: the copy reads bytes the writes have only just stored, one field at a time. A load
    // that spans several such stores cannot take its bytes from them while they wait in the
    // processor's store queue; it waits until they have reached the cache, and the next
    // packet's stores queue up behind it. In a loop that builds and appends packet after
    // packet, that wait (not the copy, nor the writes) is most of the difference from writing
    // the frame straight into the stream (FrameWriter), which never reads its bytes back.
    bool encodeTo(std::vector<uint8_t>& out) const {
        if (bad_) return false;
        uint8_t* const frame = frame_;
        if (frame == nullptr) return encodeSlow(out, type_, fields());
        out.insert(out.end(), frame, sealFrame());
        return true;
    }
    bool encodeTo(ByteStream& out) const {
        if (bad_) return false;
        uint8_t* const frame = frame_;
        if (frame == nullptr) return encodeSlow(out, type_, fields());
        out.append(frame, static_cast<std::size_t>(sealFrame() - frame));
        return true;
    }

private:
    friend class FrameReader;
    friend class FieldWriter<Packet>;

    // A received packet over bytes it does not own (see FrameReader::decode). Nothing is ever
    // written through cursor_ there: the room is empty, so the first write copies the fields.
    struct Borrowed {};
    Packet(Borrowed, uint16_t type, std::span<const uint8_t> borrowed)
        : type_(type), hasType_(true), fields_(borrowed.data()) {
        cursor_ = limit_ = const_cast<uint8_t*>(borrowed.data() + borrowed.size());
    }
    // A received packet whose fields are copied into a buffer of its own.
    static Packet owning(uint16_t type, std::span<const uint8_t> fields);

    // Fills in the length and the type of the packet's own frame; answers the frame's end.
    uint8_t* sealFrame() const {
        storeBE<4>(frame_, static_cast<uint32_t>(kFrameTypeBytes + (cursor_ - fields_)));
        storeBE<2>(frame_ + kFrameLengthBytes, type_);
        return cursor_;
    }
    std::size_t capacity() const { return static_cast<std::size_t>(limit_ - fields_); }
    // The packet's own buffer, holding `size` field bytes.
    void use(packet_buffers::Kept buffer, std::size_t size) {
        frame_ = buffer.frame;
        fields_ = frame_ + kHeaderBytes;
        cursor_ = frame_ + kHeaderBytes + size;
        limit_ = frame_ + kHeaderBytes + buffer.capacity;
    }

    // Room for n more field bytes within the limit: the last buffer given back, or a buffer of
    // the packet's own (the bytes of a reader copied in first), grown when needed. False when
    // the limit does not allow it. The slow road takes values, not the packet, so a packet
    // being written can stay in registers.
    bool makeRoom(std::size_t n) {
        if (takeKept(n)) return true;
        const packet_buffers::Kept buffer = grown({frame_, frame_ ? capacity() : 0}, fields(), n);
        if (buffer.frame == nullptr) return false;
        use(buffer, static_cast<std::size_t>(cursor_ - fields_));
        return true;
    }
    // A buffer for `fields` and n more bytes, with the fields copied in and the old buffer
    // (or none) given back; a null frame when the limit does not allow it.
    static packet_buffers::Kept grown(packet_buffers::Kept old, std::span<const uint8_t> fields,
                                      std::size_t n);
    // The fields copied into a buffer of the packet's own of at least `capacity` field bytes.
    void adopt(std::span<const uint8_t> fields, std::size_t capacity);
    // The first write of a packet without fields: the last buffer given back, when it fits.
    bool takeKept(std::size_t n) {
        packet_buffers::Recycled& r = packet_buffers::recycled;
        if (fields_ != nullptr || r.count == 0 || r.buffers[r.count - 1].capacity < n) return false;
        use(r.buffers[--r.count], 0);
        return true;
    }
    // Gives the buffer back (to the thread's kept buffers, or to the heap).
    [[gnu::always_inline]] void release() noexcept {
        if (frame_ == nullptr) return;
        giveBack({frame_, capacity()});
        frame_ = nullptr;
        fields_ = cursor_ = limit_ = nullptr;
    }
    static void giveBack(packet_buffers::Kept buffer) noexcept {
        if (buffer.frame == nullptr) return;
        packet_buffers::Recycled& r = packet_buffers::recycled;
        if (!KZ_ADDRESS_SANITIZER && r.open && !r.closed &&
            buffer.capacity <= packet_buffers::kKeptFieldBytes && r.count < packet_buffers::kKept) {
            r.buffers[r.count++] = buffer;
        } else {
            releaseSlow(buffer.frame);
        }
    }
    static void releaseSlow(uint8_t* frame) noexcept;
    // Takes other's buffer, leaving it none.
    void takeBuffer(Packet& other) noexcept;
    static bool encodeSlow(std::vector<uint8_t>& out, uint16_t type, std::span<const uint8_t> fields);
    static bool encodeSlow(ByteStream& out, uint16_t type, std::span<const uint8_t> fields);

    uint16_t type_ = 0;
    bool hasType_ = false;
    // What a packet seldom needs (why it is bad, the copy body() answers), held apart and
    // freed by a plain call: a packet is then only pointers and flags, which a packet being
    // written keeps in registers (no member of its own is handed to a destructor).
    struct Extra;
    mutable Extra* extra_ = nullptr;
    Extra& extra() const;
    static void drop(Extra* extra) noexcept;
    // The fields: in frame_ (the packet's own buffer) after the header, or in a reader's bytes
    // when frame_ is null.
    const uint8_t* fields_ = nullptr;
};

}  // namespace korin
