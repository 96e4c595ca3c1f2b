#include "platform/native/FrameWriter.hpp"

#include <algorithm>

namespace korin {

namespace {

constexpr std::size_t kFirstFieldBytes = 64;  // most packets carry a few dozen bytes

}  // namespace

bool FrameWriter::makeRoom(std::size_t n) {
    if (size_ + n > kMaxFieldBytes) return false;
    // Growth never passes the limit, so a write that finds room is always within it.
    capacity_ = std::min(std::max({capacity_ * 2, size_ + n, kFirstFieldBytes}), kMaxFieldBytes);
    out_.resize(start_ + kHeaderBytes + capacity_);
    frame_ = out_.data() + start_;
    return true;
}

bool FrameWriter::finishSlow() {
    if (finished_) return !bad_;
    finished_ = true;
    if (bad_) {
        out_.resize(start_);
        return false;
    }
    out_.resize(start_ + kHeaderBytes + size_);
    frame_ = out_.data() + start_;
    storeBE(frame_, static_cast<uint32_t>(kFrameTypeBytes + size_), 4);
    storeBE(frame_ + kFrameLengthBytes, type_, 2);
    return true;
}

}  // namespace korin
