#include <gtest/gtest.h>

#include <cmath>

#include "src/legacy/Battle/KzBattleMath.hpp"

// The battle's own trigonometry must agree with the platform's to a few ulps over the
// whole circle (it replaces it only to be reproducible, not to be different).
TEST(KzBattleMath, AgreesWithLibmAcrossTheCircle) {
    for (int i = -720; i <= 720; ++i) {
        const double a = i * 0.0174532925199432957 * 0.5;
        EXPECT_NEAR(KzBattleMath::sin(a), std::sin(a), 1e-15) << i;
        EXPECT_NEAR(KzBattleMath::cos(a), std::cos(a), 1e-15) << i;
    }
    const double pts[][2] = {{1, 0},  {0, 1},  {-1, 0},       {0, -1},  {1, 1},
                             {-3, 2}, {2, -7}, {-0.5, -0.25}, {1e-9, 5}};
    for (auto& p : pts) EXPECT_NEAR(KzBattleMath::atan2(p[1], p[0]), std::atan2(p[1], p[0]), 1e-15);
    EXPECT_EQ(KzBattleMath::atan2(0, 0), 0);
}

TEST(KzBattleMath, EightPadDirectionsAreExactAndCodesClamp) {
    double c = 0, s = 0;
    KzBattleMath::direction_vector(3, c, s);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(s, 1);
    KzBattleMath::direction_vector(0, c, s);  // clamps to 1
    EXPECT_EQ(c, 1);
    EXPECT_EQ(s, 0);
    KzBattleMath::direction_vector(9, c, s);  // clamps to 8
    EXPECT_GT(c, 0);
    EXPECT_LT(s, 0);
    EXPECT_EQ(c, -s);
}
