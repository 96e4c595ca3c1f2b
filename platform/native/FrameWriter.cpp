/*
 * Holds the slow paths of the frame writer: finding more room when the fields outgrow it, and
 * resizing a vector.
 */
#include "platform/native/FrameWriter.hpp"

#include <algorithm>

namespace korin {

FrameWriter::Room FrameWriter::grow(ByteStream& out, std::size_t written, std::size_t n) {
    // Null pointers tell makeRoom() to refuse the write and leave the writer's own pointers as
    // they were.
    if (written + n > kMaxFieldBytes) return Room{nullptr, nullptr};
    uint8_t* const frame =
        out.room(kHeaderBytes + std::max(written * 2, written + n), kHeaderBytes + written);
    return Room{frame, withinLimit(frame + kHeaderBytes, out.spareEnd())};
}

FrameWriter::Room FrameWriter::grow(std::vector<uint8_t>& out, std::size_t start, std::size_t written,
                                    std::size_t capacity, std::size_t n) {
    if (written + n > kMaxFieldBytes) return Room{nullptr, nullptr};
    // Growth never passes the limit, so a write that finds room is always within it.
    capacity = std::min(std::max(capacity * 2, written + n), kMaxFieldBytes);
    // With capacity 58, 50 bytes written and 20 more wanted, the new capacity is 116, if the limit
    // allows it. The resize may move the storage, so the frame pointer is taken afterwards.
    out.resize(start + kHeaderBytes + capacity);
    uint8_t* const frame = out.data() + start;
    return Room{frame, frame + kHeaderBytes + capacity};
}

void FrameWriter::resize(std::vector<uint8_t>& out, std::size_t size) {
    out.resize(size);
}

}  // namespace korin
