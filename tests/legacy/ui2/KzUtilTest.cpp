#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace {

TEST(KzUtil, TextsAndTimes) {
    struct Case {
        std::string actual, expected;
    };
    const Case cases[] = {
        {KzUtil::get_time_str_inter(3725, KzUtil::TYPE_MINUTE), "02:05"},
        {KzUtil::get_time_str_inter(3725, KzUtil::TYPE_HOUR), "01:02:05"},
        {KzUtil::get_time_str_inter(59, KzUtil::TYPE_SECOND), "59"},
        {KzUtil::get_time_str_chinese(59), "59秒"},
        {KzUtil::get_time_str_chinese(3599), "59分钟"},
        {KzUtil::get_time_str_chinese(86399), "23小时"},
        {KzUtil::get_time_str_chinese(2 * 86400), "2天"},
        {KzUtil::transfor_wan(9999), "9999"},
        {KzUtil::transfor_wan(10000), "  1.00万"},
        {KzUtil::get_job_name(4), "妖猴"},
        {KzUtil::get_job_name(6), ""},
        {KzUtil::get_job_name(std::nullopt), "不限"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(KzUtil::length("ab"), 2);
    EXPECT_EQ(KzUtil::length("中文"), 4);
    EXPECT_EQ(KzUtil::split("a;;b;", ';'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(KzUtil::split("abc", ','), std::vector<std::string>{"abc"});
    EXPECT_TRUE(KzUtil::split("", ',').empty());
}

TEST(KzUtil, VersionCompareLooksAtThreeGroups) {
    EXPECT_EQ(KzUtil::version_compare("1.0.10", "1.0.9"), 1);
    EXPECT_EQ(KzUtil::version_compare("1.2.3", "1.2"), 1);
    EXPECT_EQ(KzUtil::version_compare("1.2", "1.2.3"), -1);
    EXPECT_EQ(KzUtil::version_compare("2.0.0.5", "2.0.0.1"), 0);
    EXPECT_EQ(KzUtil::version_compare("1.2", "1.2"), -1);
}

TEST(KzUtil, ThresholdLookUps) {
    const std::vector<std::pair<double, double>> grades{{500, 1}, {800, 2}, {1000, 3}};
    EXPECT_EQ(*KzUtil::get_first_match_score(499, &grades), 1);
    EXPECT_EQ(*KzUtil::get_first_match_score(800, &grades), 3);
    EXPECT_EQ(*KzUtil::get_first_match_score(1000, &grades), 3);  // past every limit: the top grade
    EXPECT_THROW(KzUtil::get_first_match_score(std::nullopt, &grades), korin::AssertionError);
    const std::vector<std::pair<int64_t, double>> weights{{7, 10}, {8, 20}};
    EXPECT_EQ(*KzUtil::get_labber_value(15, &weights), 8);
    EXPECT_FALSE(KzUtil::get_labber_value(20, &weights));
    for (int i = 0; i < 50; ++i) {
        const auto r = KzUtil::get_random(5, 3);
        EXPECT_TRUE(r >= 3 && r <= 5);
    }
}

}  // namespace
