/*
 * Pins the results of the KzUtil helpers: text and time formatting, version and threshold
 * look-ups, skill records, table dumps and frame animations. Most cases are pure calls compared
 * with literal values; messages are read through a LogCapture, and the animation case needs the
 * running scene and simulated clock of Ui2Fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"

namespace {

TEST(KzUtil, TextsAndTimes) {
    struct Case {
        std::string actual, expected;
    };
    // 3725 seconds are 1 h 2 min 5 s: the minute format drops the hour instead of showing 62
    // minutes. The Chinese form keeps only the largest whole unit and rounds down, so 86399
    // seconds still read as 23 hours. From 10000 on, the number is divided by 10000 and padded to
    // six characters.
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
    // Empty pieces are dropped, both between two separators and after the last one.
    EXPECT_EQ(KzUtil::split("a;;b;", ';'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(KzUtil::split("abc", ','), std::vector<std::string>{"abc"});
    EXPECT_TRUE(KzUtil::split("", ',').empty());
}

TEST(KzUtil, VersionCompareLooksAtThreeGroups) {
    // Groups compare as numbers; as text, "10" would sort before "9".
    EXPECT_EQ(KzUtil::version_compare("1.0.10", "1.0.9"), 1);
    EXPECT_EQ(KzUtil::version_compare("1.2.3", "1.2"), 1);
    EXPECT_EQ(KzUtil::version_compare("1.2", "1.2.3"), -1);
    // Differences in a fourth group go unseen.
    EXPECT_EQ(KzUtil::version_compare("2.0.0.5", "2.0.0.1"), 0);
    EXPECT_EQ(KzUtil::version_compare("1.2", "1.2"), -1);
}

TEST(KzUtil, ThresholdLookUps) {
    const std::vector<std::pair<double, double>> grades{{500, 1}, {800, 2}, {1000, 3}};
    EXPECT_EQ(*KzUtil::get_first_match_score(499, &grades), 1);
    // A limit is exclusive: 800 is not below 800, so the search moves on to the pair with limit
    // 1000 and returns 3.
    EXPECT_EQ(*KzUtil::get_first_match_score(800, &grades), 3);
    EXPECT_EQ(*KzUtil::get_first_match_score(1000, &grades), 3);  // past every limit: the top grade
    EXPECT_THROW(KzUtil::get_first_match_score(std::nullopt, &grades), korin::AssertionError);
    const std::vector<std::pair<int64_t, double>> weights{{7, 10}, {8, 20}};
    // The second numbers act as limits in their own right and are not summed: 15 is below 20 and
    // gives 8, while 20 finds nothing, although a running total would reach 30.
    EXPECT_EQ(*KzUtil::get_labber_value(15, &weights), 8);
    EXPECT_FALSE(KzUtil::get_labber_value(20, &weights));
    for (int i = 0; i < 50; ++i) {
        // The bounds may come in either order, and both ends can be drawn.
        const auto r = KzUtil::get_random(5, 3);
        EXPECT_TRUE(r >= 3 && r <= 5);
    }
}

}  // namespace

namespace {

TEST(KzUtil, SkillRecordsFollowTheLevelFormulas) {
    // propSkill row 1210000 (job 1, symbol 210): Ratio (1, 0.015), Silver (100, 300, 600, 1),
    // XiuWei (40, 100, 180, 1), FightLevel (1, 11, 10, 1).
    struct Case {
        int64_t level;
        double ratio, silver, xiuwei, fight_level;
        const char* level_name;
    } cases[] = {
        {0, 0.985, 300, 80, -1, "1阶0级"},
        {1, 1, 600, 180, 10, "1阶1级"},
        {10, 1.135, 7800, 2880, 154, "2阶0级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const auto prop = KzUtil::get_skill_prop(1, 210, c.level);
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->Lv, c.level);
        EXPECT_EQ(prop->SkillName, "枪术专精");
        EXPECT_EQ(prop->SkillIcon, "skill_1_210");
        EXPECT_DOUBLE_EQ(prop->MpReply_3, 1.5);
        EXPECT_DOUBLE_EQ(prop->Ratio, c.ratio);
        EXPECT_DOUBLE_EQ(prop->Silver, c.silver);
        EXPECT_DOUBLE_EQ(prop->XiuWei, c.xiuwei);
        EXPECT_DOUBLE_EQ(prop->FightLevel, c.fight_level);
        EXPECT_EQ(prop->LevelName, c.level_name);
    }
    // The serial is the row number plus the level: 1210000 + 10.
    const auto by_serial = KzUtil::get_skill_prop_by_sn(1210010);
    ASSERT_TRUE(by_serial);
    EXPECT_EQ(by_serial->Lv, 10);
    EXPECT_DOUBLE_EQ(by_serial->Silver, 7800);

    engine::LogCapture log;
    EXPECT_FALSE(KzUtil::get_skill_prop(9, 999, 3));
    EXPECT_TRUE(log.contains("skill prop not exist(job:9 symbol_num:999 level:3)"));
}

TEST(KzUtil, DumpTableWritesOneIndentedLinePerKeyDownToTheDepthAsked) {
    const auto table = nlohmann::json::parse(R"({"a": 1, "b": {"c": "x", "d": {"e": true}}})");
    engine::LogCapture log;
    KzUtil::dump_table(table, 0, 1, "T");
    // The label stands only before the top-level keys; nested ones get four spaces instead.
    const std::vector<std::string> want = {"T a = 1", "T b = table", "    c = x", "    d = table"};
    for (const auto& line : want) EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("e = true"));  // depth 2 lies beyond the maximum
    engine::LogCapture none;
    // Starting at depth 2 with a maximum of 1 writes nothing at all.
    KzUtil::dump_table(table, 2, 1, "T");
    EXPECT_FALSE(none.contains("T a"));
}

class KzUtilAnimationTest : public Ui2Fixture {};

TEST_F(KzUtilAnimationTest, PlayAnimationSkipsMissingFramesAndRemovesItself) {
    frame("hit_1", 10, 10);
    frame("hit_3", 10, 10);
    auto parent = std::make_shared<KzNode>();
    parent->set_core(engine::Node::create());
    show(parent);
    // Three names over 0.3 s: 0.1 s each; the missing one is skipped and shortens the play.
    KzUtil::play_animation(*parent, KzFrameList{{"hit_1", "hit_2", "hit_3"}, 10.0}, 0.3, 5, 7);
    ASSERT_EQ(parent->children().size(), 1u);
    auto sprite = std::dynamic_pointer_cast<KzSprite>(parent->children().begin()->second);
    ASSERT_TRUE(sprite);
    // The y of 17 is the 7 passed in plus the 10 carried by the frame list.
    EXPECT_EQ(sprite->get_point_position(), (LegacyPoint{5, 17}));
    EXPECT_EQ(sprite->sprite()->getSpriteFrame(), kz_sprite_frame("hit_1"));
    driver.advance(0.15);
    EXPECT_EQ(sprite->sprite()->getSpriteFrame(), kz_sprite_frame("hit_3"));
    // At 0.25 s the two frames found have used up their 0.2 s, so the sprite has left its parent
    // before the nominal 0.3 s.
    driver.advance(0.1);
    EXPECT_TRUE(parent->children().empty());

    KzUtil::play_animation(*parent, KzFrameList{{"none_1"}, std::nullopt}, 0.3, 0, 0);  // nothing to show
    EXPECT_TRUE(parent->children().empty());
}

}  // namespace
