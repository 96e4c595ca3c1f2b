/*
 * Does the slower work behind a packet: obtaining, growing and handing over buffers, copying and
 * moving, and encoding without an own frame. A packet either owns a buffer with six header bytes
 * ahead of its fields, or has a null frame_ and at most looks at bytes lent by a reader. Buffers
 * come from a per-thread stack and return to it, so whoever takes one must clear the other
 * holder's pointers. New buffers are filled before old ones are given back, since the source may
 * lie in the old one.
 */
#include "platform/native/Packet.hpp"

#include <algorithm>
#include <new>
#include <utility>

namespace korin {

namespace {

constexpr std::size_t kInitialFieldBytes = 64;  // most packets carry a few dozen bytes

using packet_buffers::Kept;
using packet_buffers::recycled;

// Frees the kept buffers when the thread ends.
struct Closer {
    // Packets destroyed later in the thread's teardown see closed and free their buffers directly;
    // otherwise they would refill a stack that nobody empties again.
    ~Closer() {
        while (recycled.count > 0) ::operator delete(recycled.buffers[--recycled.count].frame);
        recycled.closed = true;
    }
};
thread_local Closer closer;

// A buffer for the header and at least `capacity` field bytes: the last one given back when it
// is large enough.
Kept obtain(std::size_t capacity) {
    capacity = std::max(capacity, kInitialFieldBytes);
    // Only the top buffer is looked at. When it is too small it stays there and a new one is
    // allocated.
    if (recycled.count > 0 && recycled.buffers[recycled.count - 1].capacity >= capacity)
        return recycled.buffers[--recycled.count];
    // Buffers are kept only once open is set, so the closer that frees them exists before the
    // first one is kept.
    if (!recycled.open && !recycled.closed) {
        (void)&closer;  // constructed on first use in the thread, so it frees the buffers at its end
        recycled.open = true;
    }
    const std::size_t header = kFrameLengthBytes + kFrameTypeBytes;
    // The capacity leaves out the header: 64 field bytes take an allocation of 70.
    return Kept{static_cast<uint8_t*>(::operator new(header + capacity)), capacity};
}

}  // namespace

struct Packet::Extra {
    std::string badReason;
    std::vector<uint8_t> bodyCopy;
};

// Created on first need, also from const methods, which is why extra_ is mutable.
Packet::Extra& Packet::extra() const {
    if (extra_ == nullptr) extra_ = new Extra();
    return *extra_;
}

void Packet::drop(Extra* extra) noexcept {
    delete extra;
}

const std::string& Packet::badReason() const {
    static const std::string none;
    return extra_ != nullptr ? extra_->badReason : none;
}

Packet::Packet(uint16_t type, const std::vector<uint8_t>& body) : type_(type), hasType_(true) {
    if (!body.empty()) adopt(body, body.size());
}

Packet::Packet(const Packet& other) : FieldWriter(), type_(other.type_), hasType_(other.hasType_) {
    bad_ = other.bad_;
    // A failed write sets bad_ without giving a reason, so the flag and the reason are copied
    // separately. The copy body() made is not carried over.
    if (!other.badReason().empty()) extra().badReason = other.badReason();
    if (!other.fields().empty()) adopt(other.fields(), other.fields().size());
}

Packet& Packet::operator=(const Packet& other) {
    if (this == &other) return *this;
    type_ = other.type_;
    hasType_ = other.hasType_;
    bad_ = other.bad_;
    if (!other.badReason().empty()) {
        extra().badReason = other.badReason();
    } else if (extra_ != nullptr) {
        extra_->badReason.clear();
    }
    const std::span<const uint8_t> fields = other.fields();
    if (frame_ != nullptr && capacity() >= fields.size()) {
        if (!fields.empty()) std::memmove(frame_ + kHeaderBytes, fields.data(), fields.size());
        cursor_ = frame_ + kHeaderBytes + fields.size();
    } else if (!fields.empty()) {
        adopt(fields, fields.size());
    } else {
        // An empty source fits any own buffer, so frame_ is null here and there is nothing to give
        // back; only pointers to lent bytes are dropped.
        fields_ = cursor_ = limit_ = nullptr;
    }
    return *this;
}

Packet::Packet(Packet&& other) noexcept
    : FieldWriter(),
      type_(other.type_),
      hasType_(other.hasType_),
      extra_(std::exchange(other.extra_, nullptr)) {
    bad_ = other.bad_;
    if (other.frame_ != nullptr) {
        takeBuffer(other);
    } else if (!other.fields().empty()) {
        adopt(other.fields(), other.fields().size());  // bytes a reader lent stay with the reader
    }
}

Packet& Packet::operator=(Packet&& other) noexcept {
    if (this == &other) return *this;
    // Bytes a reader lent stay with the reader: they are copied.
    if (other.frame_ == nullptr) return *this = static_cast<const Packet&>(other);
    type_ = other.type_;
    hasType_ = other.hasType_;
    bad_ = other.bad_;
    if (extra_ != nullptr) drop(extra_);
    extra_ = std::exchange(other.extra_, nullptr);
    // The old buffer goes back first, because taking the other's overwrites the pointers to it.
    release();
    takeBuffer(other);
    return *this;
}

Packet Packet::owning(uint16_t type, std::span<const uint8_t> fields) {
    Packet p(type);
    if (!fields.empty()) p.adopt(fields, fields.size());
    return p;
}

// With all four pointers cleared, the other packet's destructor gives nothing back, and its next
// write starts a fresh buffer.
void Packet::takeBuffer(Packet& other) noexcept {
    frame_ = std::exchange(other.frame_, nullptr);
    fields_ = std::exchange(other.fields_, nullptr);
    cursor_ = std::exchange(other.cursor_, nullptr);
    limit_ = std::exchange(other.limit_, nullptr);
}

void Packet::releaseSlow(uint8_t* frame) noexcept {
    ::operator delete(frame);
}

void Packet::adopt(std::span<const uint8_t> fields, std::size_t capacity) {
    const Kept buffer = obtain(capacity);
    if (!fields.empty()) std::memcpy(buffer.frame + kHeaderBytes, fields.data(), fields.size());
    release();  // after the copy: the fields may lie in the old buffer
    use(buffer, fields.size());
}

Kept Packet::grown(Kept old, std::span<const uint8_t> fields, std::size_t n) {
    // The null frame leaves the old buffer untouched, so a refused write marks the packet bad but
    // keeps its earlier fields.
    if (fields.size() + n > kMaxFieldBytes) return Kept{nullptr, 0};
    // Growth never passes the limit, so a write that finds room is always within it.
    const std::size_t capacity = std::min(std::max(old.capacity * 2, fields.size() + n), kMaxFieldBytes);
    // Doubling keeps repeated small writes cheap: with 62 of 64 bytes used, a 4-byte write needs
    // 66 and asks for 128.
    const Kept buffer = obtain(capacity);
    if (!fields.empty()) std::memcpy(buffer.frame + kHeaderBytes, fields.data(), fields.size());
    giveBack(old);  // after the copy: the fields may lie in the old buffer
    return buffer;
}

const std::vector<uint8_t>& Packet::body() const {
    const std::span<const uint8_t> f = fields();
    std::vector<uint8_t>& copy = extra().bodyCopy;
    copy.assign(f.begin(), f.end());
    return copy;
}

void Packet::markBad(std::string reason) {
    // An empty reason still marks the packet bad, but leaves the place free for a later one. The
    // extra() call also ensures that extra_ is not null for the assignment.
    if (extra().badReason.empty()) extra_->badReason = std::move(reason);
    bad_ = true;
}

// Lent bytes have no room for a header in front, so it is built on the stack. The length counts
// the type but not itself: 3 field bytes give length 5 and a 9-byte frame.
bool Packet::encodeSlow(std::vector<uint8_t>& out, uint16_t type, std::span<const uint8_t> fields) {
    uint8_t header[kHeaderBytes];
    storeBE<4>(header, static_cast<uint32_t>(kFrameTypeBytes + fields.size()));
    storeBE<2>(header + kFrameLengthBytes, type);
    out.insert(out.end(), header, header + kHeaderBytes);
    out.insert(out.end(), fields.begin(), fields.end());
    return true;
}

// The same frame for a stream, appended in two pieces, header first.
bool Packet::encodeSlow(ByteStream& out, uint16_t type, std::span<const uint8_t> fields) {
    uint8_t header[kHeaderBytes];
    storeBE<4>(header, static_cast<uint32_t>(kFrameTypeBytes + fields.size()));
    storeBE<2>(header + kFrameLengthBytes, type);
    out.append(header, kHeaderBytes);
    out.append(fields.data(), fields.size());
    return true;
}

std::vector<uint8_t> Packet::encode() const {
    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes + fields().size());
    // The result can be ignored: a bad packet appends nothing, which leaves the vector empty.
    encodeTo(out);
    return out;
}

}  // namespace korin
