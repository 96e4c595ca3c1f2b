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
    if (recycled.count > 0 && recycled.buffers[recycled.count - 1].capacity >= capacity)
        return recycled.buffers[--recycled.count];
    if (!recycled.open && !recycled.closed) {
        (void)&closer;  // constructed on first use in the thread, so it frees the buffers at its end
        recycled.open = true;
    }
    const std::size_t header = kFrameLengthBytes + kFrameTypeBytes;
    return Kept{static_cast<uint8_t*>(::operator new(header + capacity)), capacity};
}

}  // namespace

Packet::Packet(uint16_t type, const std::vector<uint8_t>& body) : type_(type), hasType_(true) {
    if (!body.empty()) adopt(body, body.size());
}

Packet::Packet(const Packet& other)
    : FieldWriter(), type_(other.type_), hasType_(other.hasType_), badReason_(other.badReason_) {
    bad_ = other.bad_;
    if (other.size_ > 0) adopt(other.fields(), other.size_);
}

Packet& Packet::operator=(const Packet& other) {
    if (this == &other) return *this;
    type_ = other.type_;
    hasType_ = other.hasType_;
    bad_ = other.bad_;
    badReason_ = other.badReason_;
    if (frame_ != nullptr && capacity_ >= other.size_) {
        if (other.size_ > 0) std::memmove(frame_ + kHeaderBytes, other.fields_, other.size_);
        fields_ = frame_ + kHeaderBytes;
        size_ = other.size_;
    } else if (other.size_ > 0) {
        adopt(other.fields(), other.size_);
    } else {
        fields_ = frame_ ? frame_ + kHeaderBytes : nullptr;
        size_ = 0;
    }
    return *this;
}

Packet::Packet(Packet&& other) noexcept
    : FieldWriter(), type_(other.type_), hasType_(other.hasType_), badReason_(std::move(other.badReason_)) {
    bad_ = other.bad_;
    if (other.frame_ != nullptr) {
        frame_ = std::exchange(other.frame_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        fields_ = std::exchange(other.fields_, nullptr);
        size_ = std::exchange(other.size_, 0);
    } else if (other.size_ > 0) {
        adopt(other.fields(), other.size_);  // bytes a reader lent stay with the reader
    }
}

Packet& Packet::operator=(Packet&& other) noexcept {
    if (this == &other) return *this;
    // Bytes a reader lent stay with the reader: they are copied.
    if (other.frame_ == nullptr) return *this = static_cast<const Packet&>(other);
    type_ = other.type_;
    hasType_ = other.hasType_;
    bad_ = other.bad_;
    badReason_ = std::move(other.badReason_);
    release();
    frame_ = std::exchange(other.frame_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    fields_ = std::exchange(other.fields_, nullptr);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

Packet Packet::owning(uint16_t type, std::span<const uint8_t> fields) {
    Packet p(type);
    if (!fields.empty()) p.adopt(fields, fields.size());
    return p;
}

void Packet::releaseSlow() noexcept {
    ::operator delete(frame_);
}

void Packet::adopt(std::span<const uint8_t> fields, std::size_t capacity) {
    const Kept buffer = obtain(capacity);
    if (!fields.empty()) std::memcpy(buffer.frame + kHeaderBytes, fields.data(), fields.size());
    release();  // after the copy: the fields may lie in the old buffer
    frame_ = buffer.frame;
    capacity_ = buffer.capacity;
    fields_ = frame_ + kHeaderBytes;
    size_ = fields.size();
}

bool Packet::reserve(std::size_t n) {
    if (size_ + n > kMaxFieldBytes) return false;
    // Growth never passes the limit, so a write that finds room is always within it.
    const std::size_t capacity = std::min(std::max(capacity_ * 2, size_ + n), kMaxFieldBytes);
    adopt(fields(), capacity);
    return true;
}

const std::vector<uint8_t>& Packet::body() const {
    bodyCopy_.assign(fields_, fields_ + size_);
    return bodyCopy_;
}

void Packet::markBad(std::string reason) {
    if (badReason_.empty()) badReason_ = std::move(reason);
    bad_ = true;
}

bool Packet::encodeSlow(std::vector<uint8_t>& out) const {
    const std::size_t length = kFrameTypeBytes + size_;
    const uint8_t header[kHeaderBytes] = {
        static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
        static_cast<uint8_t>(length >> 8),  static_cast<uint8_t>(length),
        static_cast<uint8_t>(type_ >> 8),   static_cast<uint8_t>(type_)};
    out.insert(out.end(), header, header + kHeaderBytes);
    if (size_ > 0) out.insert(out.end(), fields_, fields_ + size_);
    return true;
}

std::vector<uint8_t> Packet::encode() const {
    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes + size_);
    encodeTo(out);
    return out;
}

}  // namespace korin
