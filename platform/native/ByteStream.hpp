#pragma once
// Bytes appended at the end of a buffer that keeps its own used size: frames waiting to be
// sent. The capacity grows geometrically and is kept when the stream is cleared, so a steady
// flow of frames appends without allocating and without touching the bytes past the end.
//
// A writer may fill the spare room past the end (room(), spareEnd()) and then count what it
// wrote in with commit(); until then the bytes are not part of the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace korin {

class ByteStream {
public:
    ByteStream() = default;
    ByteStream(ByteStream&&) noexcept = default;
    ByteStream& operator=(ByteStream&&) noexcept = default;

    const uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    std::span<const uint8_t> bytes() const { return {data_.get(), size_}; }

    // Forgets the bytes; the capacity stays.
    void clear() { size_ = 0; }
    void append(const uint8_t* bytes, std::size_t n) {
        if (n == 0) return;
        std::memcpy(room(n), bytes, n);
        size_ += n;
    }

    // The end of the bytes, with room for at least n more after it. The first `written` bytes
    // of the spare room (written there, not yet committed) move along when the stream grows.
    uint8_t* room(std::size_t n, std::size_t written = 0) {
        if (capacity_ - size_ < n) grow(n, written);
        return data_.get() + size_;
    }
    // The end of the spare room (valid until the stream grows).
    uint8_t* spareEnd() { return data_.get() + capacity_; }
    // Counts the bytes written into the spare room, up to `end`, in.
    void commit(const uint8_t* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

private:
    // Room for n more bytes, keeping `written` spare bytes: at least twice the capacity.
    void grow(std::size_t n, std::size_t written);

    std::unique_ptr<uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace korin
