#pragma once
// One frame written at the end of a byte stream (an output buffer of frames). The fields go
// straight into the stream, each byte copied once, and finish() fills in the length and the
// type and counts the frame in. The fields are those of korin::Packet, with the same
// encodings and limits.
//
// Over a ByteStream the fields go into the stream's spare room (grown geometrically when they
// outgrow it), and nothing is part of the stream before finish(). Over a std::vector the
// writer first grows the vector by a small room (the header and a few dozen field bytes, as
// most frames are), doubles it when the fields outgrow it, and finish() trims the vector to
// the frame.
//
// Nothing else may change the stream until finish() or the writer's end. A writer that ends
// unfinished, or whose fields could not be encoded (finish() then answers false), leaves the
// stream as it found it, so the stream only ever holds whole, sound frames.
//
// The writer keeps only pointers into the frame; its slow roads take and answer values, not
// the writer, so a writer that lives in one function stays in registers while it writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/native/ByteStream.hpp"
#include "platform/native/Packet.hpp"

namespace korin {

class FrameWriter : public FieldWriter<FrameWriter> {
public:
    FrameWriter(ByteStream& out, uint16_t type) : stream_(&out), type_(type) {
        frame_ = out.room(kHeaderBytes + kFirstFieldBytes);
        cursor_ = frame_ + kHeaderBytes;
        limit_ = withinLimit(cursor_, out.spareEnd());
    }
    FrameWriter(std::vector<uint8_t>& out, uint16_t type) : vector_(&out), start_(out.size()), type_(type) {
        out.resize(start_ + kHeaderBytes + kFirstFieldBytes);
        frame_ = out.data() + start_;
        cursor_ = frame_ + kHeaderBytes;
        limit_ = cursor_ + kFirstFieldBytes;
    }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    // Always inlined, also on the unwinding road of a write that throws: a call with the
    // writer's address would keep the whole writer in memory while it writes.
    [[gnu::always_inline]] ~FrameWriter() {
        if (!finished_ && vector_ != nullptr) resize(*vector_, start_);
    }

    // True once a write could not be encoded.
    bool isBad() const { return bad_; }
    // Ends the frame; false, with the stream left as it was, when the writer is bad.
    bool finish() {
        if (finished_) return !bad_;
        finished_ = true;
        if (bad_) {
            if (vector_ != nullptr) resize(*vector_, start_);
            return false;
        }
        storeBE<4>(frame_, static_cast<uint32_t>(kFrameTypeBytes + (cursor_ - frame_ - kHeaderBytes)));
        storeBE<2>(frame_ + kFrameLengthBytes, type_);
        if (stream_ != nullptr) {
            stream_->commit(cursor_);
        } else {
            resize(*vector_, start_ + static_cast<std::size_t>(cursor_ - frame_));
        }
        return true;
    }

private:
    friend class FieldWriter<FrameWriter>;

    // Field bytes of the first room: a few dozen are the usual frame.
    static constexpr std::size_t kFirstFieldBytes = 58;

    // The frame's room in the stream after growing.
    struct Room {
        uint8_t* frame;  // null when the frame limit does not allow the growth
        uint8_t* limit;
    };

    // The end of the room from `fields` on, clipped to the frame limit.
    static uint8_t* withinLimit(uint8_t* fields, uint8_t* end) {
        return static_cast<std::size_t>(end - fields) > kMaxFieldBytes ? fields + kMaxFieldBytes : end;
    }

    // Room for n more field bytes: the frame's room at the end of the stream grows, within the
    // frame limit; the stream or finish() trims it to the frame.
    bool makeRoom(std::size_t n) {
        const std::size_t written = static_cast<std::size_t>(cursor_ - frame_ - kHeaderBytes);
        const Room room = stream_ != nullptr
                              ? grow(*stream_, written, n)
                              : grow(*vector_, start_, written,
                                     static_cast<std::size_t>(limit_ - frame_ - kHeaderBytes), n);
        if (room.frame == nullptr) return false;
        frame_ = room.frame;
        cursor_ = frame_ + kHeaderBytes + written;
        limit_ = room.limit;
        return true;
    }
    static Room grow(ByteStream& out, std::size_t written, std::size_t n);
    // The vector trimmed to `size` bytes. Out of line and apart from the writer, so that the
    // writer's end stays small enough to inline and the writer itself never escapes.
    static void resize(std::vector<uint8_t>& out, std::size_t size);
    static Room grow(std::vector<uint8_t>& out, std::size_t start, std::size_t written, std::size_t capacity,
                     std::size_t n);

    ByteStream* stream_ = nullptr;            // the stream, or
    std::vector<uint8_t>* vector_ = nullptr;  // the vector
    std::size_t start_ = 0;                   // where the frame begins in the vector
    uint16_t type_;
    bool finished_ = false;
};

}  // namespace korin
