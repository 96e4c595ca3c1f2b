#pragma once
// The fuzz targets' view of one input: a cursor that hands out choices, numbers and byte runs
// from the front, and the rest as one piece. Every answer is defined when the input runs out
// (0, empty), so a target never reads past its input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace kzfuzz {

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::size_t left() const { return size_ - pos_; }

    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    // A number below `bound` (0 < bound <= 65536) from two bytes, big-endian.
    uint32_t below(uint32_t bound) {
        const uint32_t high = byte();
        return (high << 8 | byte()) % bound;
    }
    // The next n bytes (fewer when the input ends first).
    std::span<const uint8_t> bytes(std::size_t n) {
        n = std::min(n, left());
        const std::span<const uint8_t> out(data_ + pos_, n);
        pos_ += n;
        return out;
    }
    std::span<const uint8_t> rest() { return bytes(left()); }
    std::string restText() {
        const auto r = rest();
        return std::string(reinterpret_cast<const char*>(r.data()), r.size());
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A property the target checks that does not hold: the input is a finding.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace kzfuzz
