/*
 * Moves a stream that ran out of room into a larger buffer, along with the uncommitted bytes its
 * caller reports.
 */
#include "platform/native/ByteStream.hpp"

#include <algorithm>

namespace korin {

namespace {
constexpr std::size_t kFirstCapacity = 256;
}

void ByteStream::grow(std::size_t n, std::size_t written) {
    // A large request outruns doubling: with 256 bytes all used and n = 600, max(512, 856, 256)
    // gives 856.
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, kFirstCapacity});
    std::unique_ptr<uint8_t[]> data = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size_ + written > 0) std::memcpy(data.get(), data_.get(), size_ + written);
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace korin
