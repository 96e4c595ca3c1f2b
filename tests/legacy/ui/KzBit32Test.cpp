/*
 * Exercises 32-bit operations on doubles through a table whose rows run their call while the array
 * is built, before one loop compares the results. A second test turns a number into an array of 32
 * bits and back, calling init_module before it reads the place values in data32.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src/legacy/Misc/KzBit32.hpp"

namespace {

constexpr double kTop = 4294967295.0;  // 2^32 - 1

struct Case {
    const char* call;
    double result;
    double actual;
};

TEST(KzBit32, OperationsTable) {
    const double p31 = std::ldexp(1.0, 31), p32 = std::ldexp(1.0, 32), p33 = std::ldexp(1.0, 33);
    // Operands are cut to whole numbers and clamped to 0..2^32-1, not wrapped: 5.9 counts as 5, -7
    // and NaN as 0, and 2^33 as 2^32-1, so xor with 1 gives 2^32-2. A shift count of exactly 0, a
    // negative one or 32 gives 0, yet 0.5 passes and shifts by nothing, leaving 9.
    const Case cases[] = {
        {"_and(6, 3)", 2, KzBit32::_and(6, 3)},
        {"_or(5, 3)", 7, KzBit32::_or(5, 3)},
        {"_xor(5, 3)", 6, KzBit32::_xor(5, 3)},
        {"_and(21, 4)", 4, KzBit32::_and(21, 4)},
        {"_and(-1, 1)", 0, KzBit32::_and(-1, 1)},
        {"_or(5.9, 2)", 7, KzBit32::_or(5.9, 2)},
        {"_not(0)", kTop, KzBit32::_not(0)},
        {"_not(5)", kTop - 5, KzBit32::_not(5)},
        {"_not(-7)", kTop, KzBit32::_not(-7)},
        {"_not(2^32)", 0, KzBit32::_not(p32)},
        {"_xor(2^33, 1)", kTop - 1, KzBit32::_xor(p33, 1)},
        {"_and(NaN, 1)", 0, KzBit32::_and(std::nan(""), 1)},
        {"_rshift(8, 1)", 4, KzBit32::_rshift(8, 1)},
        {"_rshift(1, 1)", 0, KzBit32::_rshift(1, 1)},
        {"_rshift(8, 0)", 0, KzBit32::_rshift(8, 0)},
        {"_rshift(8, -1)", 0, KzBit32::_rshift(8, -1)},
        {"_rshift(8, 32)", 0, KzBit32::_rshift(8, 32)},
        {"_rshift(2^32-1, 31)", 1, KzBit32::_rshift(kTop, 31)},
        {"_rshift(9, 0.5)", 9, KzBit32::_rshift(9, 0.5)},
        {"_lshift(1, 31)", p31, KzBit32::_lshift(1, 31)},
        {"_lshift(2^31, 1)", 0, KzBit32::_lshift(p31, 1)},
        {"_lshift(3, 1.5)", 6, KzBit32::_lshift(3, 1.5)},
        {"_lshift(5, 3)", 40, KzBit32::_lshift(5, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.result) << c.call;
}

TEST(KzBit32, BitArraysRoundTripMostSignificantFirst) {
    KzBit32::init_module();
    EXPECT_EQ(KzBit32::data32[0], std::ldexp(1.0, 31));
    EXPECT_EQ(KzBit32::data32[31], 1);
    const auto bits = KzBit32::d2b(0x80000001u);
    EXPECT_EQ(bits[0], 1);
    EXPECT_EQ(bits[31], 1);
    EXPECT_EQ(KzBit32::b2d(bits), 2147483649.0);
    // The braces zero the other bits. Index 30 weighs 2, so the sum is 2.
    KzBit32::Bits odd{};
    odd[31] = 2;  // not 1: counts as 0
    odd[30] = 1;
    EXPECT_EQ(KzBit32::b2d(odd), 2);
}

}  // namespace
