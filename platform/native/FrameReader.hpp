#pragma once
// Incremental frame decoder for a byte stream: feed whatever the link delivered (a
// fraction of a frame, or several frames at once) and take whole packets in order.
//
// A frame whose length field is above the limit, or too small to hold the type, leaves
// the stream impossible to resynchronise: the reader becomes broken, keeps no further
// bytes and answers no further packets; the owner drops the link.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"

namespace korin {

class FrameReader {
public:
    explicit FrameReader(std::size_t maxFrameBytes = kMaxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    void feed(const uint8_t* data, std::size_t size);
    void feed(const std::vector<uint8_t>& bytes) { feed(bytes.data(), bytes.size()); }

    // The next whole packet, or nothing while the frame is incomplete (or broken). The packet
    // owns its fields.
    std::optional<Packet> take();

    // Feeds `data` and hands each whole packet to use(Packet&), in order, without copying its
    // fields: frames that lie whole in `data` are read where they lie, and only a frame cut by
    // the end of `data` is kept for the next call. The packet looks at bytes it does not own
    // and lives only for the call; a copy of it (or a move) owns its fields. `use` must not
    // feed, reset or take from this reader.
    template <class Use>
    void decode(const uint8_t* data, std::size_t size, Use&& use);

    bool isBroken() const { return broken_; }
    // Why the reader broke ("" while sound).
    const std::string& error() const { return error_; }
    // Bytes received and not yet taken as packets.
    std::size_t buffered() const { return buffer_.size() - readPos_; }
    // Forgets buffered bytes and a broken state (for a new connection).
    void reset();

private:
    // Bytes of the frame at p (its length field included) when `available` bytes hold it
    // whole; 0 while it is incomplete, or when its length field breaks the stream.
    std::size_t wholeFrame(const uint8_t* p, std::size_t available) {
        if (available < kFrameLengthBytes) return 0;
        uint32_t be;
        std::memcpy(&be, p, kFrameLengthBytes);
        const std::size_t length = __builtin_bswap32(be);
        if (length > maxFrameBytes_ || length < kFrameTypeBytes) {
            breakOn(length);
            return 0;
        }
        if (available < kFrameLengthBytes + length) return 0;
        return kFrameLengthBytes + length;
    }
    // A length field the stream cannot recover from: the reader keeps nothing more.
    void breakOn(std::size_t length);
    static uint16_t frameType(const uint8_t* p) { return static_cast<uint16_t>((p[4] << 8) | p[5]); }
    static std::span<const uint8_t> frameFields(const uint8_t* p, std::size_t frame) {
        return {p + kFrameLengthBytes + kFrameTypeBytes, frame - kFrameLengthBytes - kFrameTypeBytes};
    }

    std::size_t maxFrameBytes_;
    std::vector<uint8_t> buffer_;
    std::size_t readPos_ = 0;
    bool broken_ = false;
    std::string error_;
};

template <class Use>
void FrameReader::decode(const uint8_t* data, std::size_t size, Use&& use) {
    if (broken_) return;
    if (buffered() > 0) {
        // A frame begun by an earlier feed: the kept bytes and these read on from the buffer.
        feed(data, size);
        while (!broken_) {
            const std::size_t frame = wholeFrame(buffer_.data() + readPos_, buffered());
            if (frame == 0) break;
            const uint8_t* p = buffer_.data() + readPos_;
            readPos_ += frame;
            Packet packet(Packet::Borrowed{}, frameType(p), frameFields(p, frame));
            use(packet);
        }
        if (readPos_ == buffer_.size()) {
            buffer_.clear();
            readPos_ = 0;
        }
        return;
    }
    while (!broken_) {
        const std::size_t frame = wholeFrame(data, size);
        if (frame == 0) break;
        Packet packet(Packet::Borrowed{}, frameType(data), frameFields(data, frame));
        data += frame;
        size -= frame;
        use(packet);
    }
    if (!broken_ && size > 0) feed(data, size);
}

}  // namespace korin
