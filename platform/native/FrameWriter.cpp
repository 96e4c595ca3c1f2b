#include "platform/native/FrameWriter.hpp"

#include <algorithm>

namespace korin {

bool FrameWriter::makeRoom(std::size_t n) {
    if (size_ + n > kMaxFieldBytes) return false;
    // Growth never passes the limit, so a write that finds room is always within it.
    capacity_ = std::min(std::max(capacity_ * 2, size_ + n), kMaxFieldBytes);
    out_.resize(start_ + kHeaderBytes + capacity_);
    frame_ = out_.data() + start_;
    return true;
}

bool FrameWriter::finishSlow() {
    if (finished_) return !bad_;
    finished_ = true;
    out_.resize(start_);
    return false;  // only a bad writer comes here unfinished
}

}  // namespace korin
