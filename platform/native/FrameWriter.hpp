#pragma once
// One frame written at the end of a byte stream (an output buffer of frames). The fields go
// straight into the stream, each byte copied once: the writer first grows the stream by a
// small room (the header and a few dozen field bytes, as most frames are), doubles it when the
// fields outgrow it, and finish() fills in the length and the type and trims the stream to the
// frame. The fields are those of korin::Packet, with the same encodings and limits.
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
        out_.resize(start_ + kHeaderBytes + kFirstFieldBytes);
        frame_ = out_.data() + start_;
        capacity_ = kFirstFieldBytes;
    }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    ~FrameWriter() {
        if (!finished_) out_.resize(start_);
    }

    // True once a write could not be encoded.
    bool isBad() const { return bad_; }
    // Ends the frame; false, with the stream left as it was, when the writer is bad.
    bool finish() {
        if (finished_ || bad_) return finishSlow();
        finished_ = true;
        storeBE(frame_, static_cast<uint32_t>(kFrameTypeBytes + size_), 4);
        storeBE(frame_ + kFrameLengthBytes, type_, 2);
        out_.resize(start_ + kHeaderBytes + size_);
        return true;
    }

private:
    friend class FieldWriter<FrameWriter>;

    // Field bytes of the first room: a few dozen are the usual frame.
    static constexpr std::size_t kFirstFieldBytes = 58;

    // Room for n more field bytes: the frame's room at the end of the stream grows, within the
    // frame limit; finish() trims it to the frame.
    bool makeRoom(std::size_t n);
    // finish() of a writer that is bad or already finished.
    bool finishSlow();

    std::vector<uint8_t>& out_;
    std::size_t start_;  // where the frame begins in out_
    uint16_t type_;
    bool finished_ = false;
};

}  // namespace korin
