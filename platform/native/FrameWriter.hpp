#pragma once
// One frame written at the end of a byte stream (an output buffer of frames). The fields of
// a small frame, as most are, go into the writer's own room and reach the stream in one copy
// at finish(), so the stream is never grown and filled ahead of the bytes; a frame that
// outgrows that room moves to the stream's end, where the rest of its fields go straight.
// finish() fills in the length and the type. The fields are those of korin::Packet, with the
// same encodings and limits.
//
// Nothing else may change the stream until finish() or the writer's end. A writer that ends
// unfinished, or whose fields could not be encoded (finish() then answers false), leaves the
// stream as it found it, so the stream only ever holds whole, sound frames.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/native/Packet.hpp"

namespace korin {

class FrameWriter : public FieldWriter<FrameWriter> {
public:
    FrameWriter(std::vector<uint8_t>& out, uint16_t type) : out_(out), start_(out.size()), type_(type) {
        frame_ = room_;
        capacity_ = kRoomFieldBytes;
    }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    ~FrameWriter() {
        if (!finished_ && frame_ != room_) out_.resize(start_);
    }

    // True once a write could not be encoded.
    bool isBad() const { return bad_; }
    // Ends the frame; false, with the stream left as it was, when the writer is bad.
    bool finish() {
        if (finished_ || bad_) return finishSlow();
        finished_ = true;
        storeBE(frame_, static_cast<uint32_t>(kFrameTypeBytes + size_), 4);
        storeBE(frame_ + kFrameLengthBytes, type_, 2);
        if (frame_ == room_)
            out_.insert(out_.end(), room_, room_ + kHeaderBytes + size_);
        else
            out_.resize(start_ + kHeaderBytes + size_);
        return true;
    }

private:
    friend class FieldWriter<FrameWriter>;

    // Field bytes the writer's own room holds: a few dozen are the usual frame.
    static constexpr std::size_t kRoomFieldBytes = 250;

    // Room for n more field bytes: the frame moves to (or grows at) the end of the stream,
    // which finish() trims to the frame.
    bool makeRoom(std::size_t n);
    // finish() of a writer that is bad or already finished.
    bool finishSlow();

    std::vector<uint8_t>& out_;
    std::size_t start_;  // where the frame begins in out_ once it lies there
    uint16_t type_;
    bool finished_ = false;
    uint8_t room_[kHeaderBytes + kRoomFieldBytes];  // not cleared: only written bytes are read
};

}  // namespace korin
