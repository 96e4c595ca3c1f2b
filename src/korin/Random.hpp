#pragma once
// Random sources for the framework's helpers (math::prob, table::random). The
// generator is the project's own (splitmix64 with unbiased range reduction), so a
// seeded sequence is the same on every build and platform.
#include <cstdint>

namespace korin {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly drawn integer from lo to hi, both included (lo <= hi).
    virtual int64_t uniform(int64_t lo, int64_t hi) = 0;
};

class Random : public RandomSource {
public:
    explicit Random(uint64_t seed = 0) : state_(seed) {}
    void seed(uint64_t seed) { state_ = seed; }
    uint64_t next();
    int64_t uniform(int64_t lo, int64_t hi) override;

    // The run's shared generator, seeded from the clock when first used.
    static Random& shared();

private:
    uint64_t state_;
};

}  // namespace korin
