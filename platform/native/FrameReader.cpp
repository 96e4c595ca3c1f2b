/*
 * Buffers stream bytes and cuts them into packets. feed() appends behind the unread bytes, take()
 * reads one frame at readPos_ and moves past it, and a bad length field found by wholeFrame() ends
 * in breakOn(). From then on both do nothing until reset().
 */
#include "platform/native/FrameReader.hpp"

#include <cstring>

namespace korin {

void FrameReader::feed(const uint8_t* data, std::size_t size) {
    if (broken_ || size == 0) return;
    // Compact once the consumed prefix dominates, so a long-lived link does not grow
    // its buffer without bound while never copying on every frame.
    if (readPos_ > 0 && readPos_ >= buffer_.size() / 2) {
        // With 100 bytes held and 60 read, the 40 unread ones move to the front.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readPos_));
        readPos_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

void FrameReader::breakOn(std::size_t length) {
    broken_ = true;
    error_ = length < kFrameTypeBytes ? "frame of " + std::to_string(length) + " bytes has no type"
                                      : "frame of " + std::to_string(length) +
                                            " bytes exceeds the limit of " + std::to_string(maxFrameBytes_);
    buffer_.clear();
    buffer_.shrink_to_fit();
    readPos_ = 0;
}

std::optional<Packet> FrameReader::take() {
    if (broken_) return std::nullopt;
    const std::size_t frame = wholeFrame(buffer_.data() + readPos_, buffered());
    // Zero also covers a length field that has just broken the reader; breakOn() has emptied the
    // buffer by then.
    if (frame == 0) return std::nullopt;
    const uint8_t* p = buffer_.data() + readPos_;
    // The packet must own its fields, since the buffer may be cleared just below or moved by a
    // later feed().
    std::optional<Packet> packet(Packet::owning(frameType(p), frameFields(p, frame)));
    readPos_ += frame;
    if (readPos_ == buffer_.size()) {
        buffer_.clear();
        readPos_ = 0;
    }
    return packet;
}

void FrameReader::reset() {
    buffer_.clear();
    readPos_ = 0;
    broken_ = false;
    error_.clear();
}

}  // namespace korin
