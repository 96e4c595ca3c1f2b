#include "src/korin/Random.hpp"

#include <chrono>

#include "platform/engine/base/Assert.hpp"

namespace korin {

uint64_t Random::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int64_t Random::uniform(int64_t lo, int64_t hi) {
    kzAssert(lo <= hi, "empty random range");
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;  // 0: the full range
    if (span == 0) return static_cast<int64_t>(next());
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + r % span);
}

Random& Random::shared() {
    static Random generator(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace korin
