#pragma once
// Incremental frame decoder for a byte stream: feed whatever the link delivered (a
// fraction of a frame, or several frames at once) and take whole packets in order.
//
// A frame whose length field is above the limit, or too small to hold the type, leaves
// the stream impossible to resynchronise: the reader becomes broken, keeps no further
// bytes and answers no further packets; the owner drops the link.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"

namespace korin {

class FrameReader {
public:
    explicit FrameReader(std::size_t maxFrameBytes = kMaxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    void feed(const uint8_t* data, std::size_t size);
    void feed(const std::vector<uint8_t>& bytes) { feed(bytes.data(), bytes.size()); }

    // The next whole packet, or nothing while the frame is incomplete (or broken).
    std::optional<Packet> take();

    bool isBroken() const { return broken_; }
    // Why the reader broke ("" while sound).
    const std::string& error() const { return error_; }
    // Bytes received and not yet taken as packets.
    std::size_t buffered() const { return buffer_.size() - readPos_; }
    // Forgets buffered bytes and a broken state (for a new connection).
    void reset();

private:
    std::size_t maxFrameBytes_;
    std::vector<uint8_t> buffer_;
    std::size_t readPos_ = 0;
    bool broken_ = false;
    std::string error_;
};

}  // namespace korin
