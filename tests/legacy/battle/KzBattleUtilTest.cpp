/*
 * Checks the battle clock, the shared random table and the MathRandom generator that draws from
 * it. Clock and table are static state of KzBattleUtil, so a test must call reset or reset_random
 * before it relies on them. A MathRandom seed picks the starting position in the table, while the
 * table's own seed decides the values found there; equal results need both to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/MathRandom.hpp"

TEST(KzBattleUtil, ClockRoundsEachFrameUpToAWholeMillisecond) {
    struct Case {
        double delta;
        int frames;
        int64_t clock;
    };
    // The delta is in seconds. Three frames of 16.67 ms give 3 * 17 = 51, where rounding the sum
    // would give 50. Noise that lifted a 4 ms step just above 4 would show as 25 instead of 20.
    const Case cases[] = {
        {1.0 / 60, 1, 17},    // 16.67 ms adds 17
        {1.0 / 60, 3, 51},    // rounded after every frame, not once
        {0.02, 5, 100},       // a logic step adds exactly 20
        {0.02 * 0.2, 5, 20},  // a step under time scale 0.2 adds exactly 4
        {0, 3, 0},
    };
    for (const auto& c : cases) {
        KzBattleUtil::reset();
        for (int i = 0; i < c.frames; ++i) KzBattleUtil::update(c.delta);
        EXPECT_EQ(KzBattleUtil::millisecond(), c.clock) << c.delta << " x " << c.frames;
        EXPECT_DOUBLE_EQ(KzBattleUtil::second(), static_cast<double>(c.clock) / 1000);
    }
    KzBattleUtil::reset();
}

TEST(KzBattleUtil, TableIsFilledFromTheSeedWithThePinnedGenerator) {
    KzBattleUtil::reset_random(20240601);
    // This must be a copy: a reference would follow the refills below and compare the table with
    // itself.
    const auto first = KzBattleUtil::random_table();
    for (double v : first) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    KzBattleUtil::reset_random(7);
    EXPECT_NE(KzBattleUtil::random_table(), first);
    KzBattleUtil::reset_random(20240601);
    EXPECT_EQ(KzBattleUtil::random_table(), first);

    // Pinned values: every client of a lockstep battle must fill the same table from the
    // same seed, on every build. A change of generator shows here first.
    KzBattleUtil::reset_random(1);
    // Hexadecimal literals give the exact double, which allows comparison without a tolerance.
    const auto& t = KzBattleUtil::random_table();
    EXPECT_EQ(t[0], 0x1.22145bd91204bp-1);
    EXPECT_EQ(t[1], 0x1.7dd71b42cb1ddp-1);
    EXPECT_EQ(t[9999], 0x1.79a2b297167adp-1);
}

TEST(MathRandom, FormsAndRangesEachConsumeOnePosition) {
    KzBattleUtil::reset_random(99);
    MathRandom g(42);
    std::set<int64_t> six;
    // The extremes start at the wrong ends of their ranges, so the draws have to move them into
    // place.
    int64_t lo = 105, hi = 95, big_lo = 1000000, big_hi = 0;
    for (int i = 0; i < 3000; ++i) {
        const int64_t before = g.count_;
        const int64_t d = g.random(6);
        ASSERT_EQ(g.count_, before + 1);
        six.insert(d);
        const int64_t r = g.random(95, 105);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        const int64_t n = g.random(1000000);
        big_lo = std::min(big_lo, n);
        big_hi = std::max(big_hi, n);
        const double raw = g.random();
        ASSERT_EQ(raw, g.raw_random_);
        ASSERT_GE(raw, 0.0);
        ASSERT_LT(raw, 1.0);
    }
    // Both ends of a range can be drawn. For 1000000 only the bounds are checked, since 3000 draws
    // need not reach the ends.
    EXPECT_EQ(six, (std::set<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(lo, 95);
    EXPECT_EQ(hi, 105);
    EXPECT_GE(big_lo, 1);
    EXPECT_LE(big_hi, 1000000);
}

TEST(MathRandom, ReadsTheSharedTableFromASeededStartAndWraps) {
    KzBattleUtil::reset_random(5);
    MathRandom a(1234);
    EXPECT_GE(a.count_, 1);
    EXPECT_LE(a.count_, 10000);
    EXPECT_EQ(a.raw_random_, 0.0);
    const int64_t start = a.count_;
    const double first = a.random();
    // The draw reads the position held before it advances; a start of 10000 reads index 0.
    EXPECT_EQ(first, KzBattleUtil::random_table()[static_cast<size_t>(start % 10000)]);
    for (int i = 1; i < 10000; ++i) a.random();
    EXPECT_EQ(a.random(), first);  // the 10,001st draw reads the 1st position again

    MathRandom b(1234), c(1234);
    EXPECT_EQ(b.count_, c.count_);
    std::vector<double> sb, sc;
    for (int i = 0; i < 50; ++i) {
        sb.push_back(b.random());
        sc.push_back(c.random());
    }
    EXPECT_EQ(sb, sc);
}
