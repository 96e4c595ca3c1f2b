#include "platform/native/FrameWriter.hpp"

#include <algorithm>

namespace korin {

bool FrameWriter::makeRoom(std::size_t n) {
    if (size_ + n > kMaxFieldBytes) return false;
    // Growth never passes the limit, so a write that finds room is always within it.
    capacity_ = std::min(std::max(capacity_ * 2, size_ + n), kMaxFieldBytes);
    const bool moving = frame_ == room_;
    out_.resize(start_ + kHeaderBytes + capacity_);
    if (moving) std::memcpy(out_.data() + start_ + kHeaderBytes, room_ + kHeaderBytes, size_);
    frame_ = out_.data() + start_;
    return true;
}

bool FrameWriter::finishSlow() {
    if (finished_) return !bad_;
    finished_ = true;
    if (frame_ != room_) out_.resize(start_);
    return false;  // only a bad writer comes here unfinished
}

}  // namespace korin
