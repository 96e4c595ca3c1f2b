#pragma once
// One frame written straight at the end of a byte stream (an output buffer of frames): the
// header's place is kept, each field goes where it travels, and finish() fills in the length
// and the type. The fields are those of korin::Packet, with the same encodings and limits.
//
// Nothing else may change the stream until finish() or the writer's end. A writer that ends
// unfinished, or whose fields could not be encoded (finish() then answers false), takes its
// frame back out, so the stream only ever holds whole, sound frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/native/Packet.hpp"

namespace korin {

class FrameWriter : public FieldWriter<FrameWriter> {
public:
    FrameWriter(std::vector<uint8_t>& out, uint16_t type) : out_(out), start_(out.size()), type_(type) {}
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    ~FrameWriter() {
        if (!finished_) out_.resize(start_);
    }

    // True once a write could not be encoded.
    bool isBad() const { return bad_; }
    // Ends the frame; false, with the frame taken back out, when the writer is bad.
    bool finish() {
        if (finished_ || bad_ || frame_ == nullptr) return finishSlow();
        finished_ = true;
        out_.resize(start_ + kHeaderBytes + size_);
        storeBE(frame_, static_cast<uint32_t>(kFrameTypeBytes + size_), 4);
        storeBE(frame_ + kFrameLengthBytes, type_, 2);
        return true;
    }

private:
    friend class FieldWriter<FrameWriter>;

    // Extends the stream for n more field bytes (the frame's end is trimmed by finish()).
    bool makeRoom(std::size_t n);
    // finish() of a writer that is bad, already finished, or has no fields.
    bool finishSlow();

    std::vector<uint8_t>& out_;
    std::size_t start_;  // where the frame begins in out_; frame_ points there once it holds it
    uint16_t type_;
    bool finished_ = false;
};

}  // namespace korin
