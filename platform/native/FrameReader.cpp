#include "platform/native/FrameReader.hpp"

#include <cstring>

namespace korin {

void FrameReader::feed(const uint8_t* data, std::size_t size) {
    if (broken_ || size == 0) return;
    // Compact once the consumed prefix dominates, so a long-lived link does not grow
    // its buffer without bound while never copying on every frame.
    if (readPos_ > 0 && readPos_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readPos_));
        readPos_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<Packet> FrameReader::take() {
    if (broken_) return std::nullopt;
    const std::size_t available = buffer_.size() - readPos_;
    if (available < kFrameLengthBytes) return std::nullopt;
    const uint8_t* p = buffer_.data() + readPos_;
    const std::size_t length =
        (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | std::size_t{p[3]};
    if (length > maxFrameBytes_ || length < kFrameTypeBytes) {
        broken_ = true;
        error_ = length < kFrameTypeBytes
                     ? "frame of " + std::to_string(length) + " bytes has no type"
                     : "frame of " + std::to_string(length) + " bytes exceeds the limit of " +
                           std::to_string(maxFrameBytes_);
        buffer_.clear();
        buffer_.shrink_to_fit();
        readPos_ = 0;
        return std::nullopt;
    }
    if (available < kFrameLengthBytes + length) return std::nullopt;
    const uint16_t type = static_cast<uint16_t>((p[4] << 8) | p[5]);
    const uint8_t* body = p + kFrameLengthBytes + kFrameTypeBytes;
    std::vector<uint8_t> fields(body, body + (length - kFrameTypeBytes));
    readPos_ += kFrameLengthBytes + length;
    if (readPos_ == buffer_.size()) {
        buffer_.clear();
        readPos_ = 0;
    }
    return Packet(type, std::move(fields));
}

void FrameReader::reset() {
    buffer_.clear();
    readPos_ = 0;
    broken_ = false;
    error_.clear();
}

}  // namespace korin
