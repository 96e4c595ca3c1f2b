// VIP tables, daily modes and their rewards.
#include <gtest/gtest.h>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/prop_banquet.hpp"
#include "src/legacy/Data/prop_buy_gold.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/Data/prop_money_tree.hpp"
#include "src/legacy/Data/prop_pk_level.hpp"
#include "src/legacy/Data/prop_practice.hpp"
#include "src/legacy/Data/prop_protect.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/Data/prop_vip_magic_drop.hpp"
#include "src/legacy/Data/prop_xinmo.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

// Turns a constant's name into its number. An unknown name is reported as a failure and yields -1,
// so the test goes on to its comparison instead of reading an empty optional.
int64_t id(const char* name) {
    auto v = KzIdConst::resolve(name);
    EXPECT_TRUE(v.has_value()) << name;
    return v.value_or(-1);
}

// x / den rounded to the nearest hundred, halves up (x and den whole).
int64_t round_hundred(int64_t num, int64_t den) {
    // Adding half of the divisor before the whole division rounds to nearest. For 1111500 * 225
    // over 1000, that is 250087.5, the sum is 500275000, divided by 200000 gives 2501, and times
    // 100 gives 250100. It suits only amounts that are not negative, since division truncates
    // toward zero.
    return (num * 2 + den * 100) / (den * 200) * 100;
}

}  // namespace

TEST_F(Data2Test, VipRowsHoldTheirValues) {
    // level, NeedYB, PracticeMaxTime, GoldTreesTime, BuyGoldTime, BanquetTime, JingyingTime,
    // MowangTime, TangShengTime, QiShiErTime, SpiritTime, DailyTaskTime
    const int64_t rows[16][12] = {{0, 0, 5, 6, 3, 1, 0, 0, 0, 0, 0, 0},
                                  {1, 50, 5, 6, 5, 2, 1, 0, 1, 2, 1, 1},
                                  {2, 150, 5, 7, 8, 4, 2, 0, 1, 2, 2, 1},
                                  {3, 300, 5, 8, 10, 5, 2, 1, 1, 2, 3, 1},
                                  {4, 500, 8, 8, 12, 6, 3, 1, 2, 3, 4, 1},
                                  {5, 1000, 8, 9, 20, 8, 5, 2, 2, 3, 5, 1},
                                  {6, 2000, 8, 9, 30, 10, 6, 2, 2, 3, 7, 1},
                                  {7, 5000, 12, 9, 40, 12, 8, 3, 3, 5, 10, 1},
                                  {8, 10000, 12, 10, 60, 15, 10, 3, 3, 5, 15, 1},
                                  {9, 20000, 12, 10, 80, 20, 15, 4, 3, 5, 20, 1},
                                  {10, 50000, 24, 10, 100, 25, 20, 5, 3, 5, 50, 2},
                                  {11, 100000, 24, 10, 150, 30, 20, 10, 5, 6, 60, 2},
                                  {12, 200000, 24, 10, 200, 35, 20, 10, 5, 6, 70, 2},
                                  {13, 300000, 24, 10, 500, 40, 20, 10, 5, 6, 80, 2},
                                  {14, 500000, 24, 10, 600, 50, 20, 10, 5, 6, 80, 2},
                                  {15, 1000000, 24, 10, 999, 80, 20, 10, 5, 6, 100, 2}};
    // Together with the lookup of levels 0 to 15 below, the size rules out extra rows under other
    // keys.
    ASSERT_EQ(propVip().size(), 16u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        const KzPropVipRow* v = propVip().get(r[0]);
        ASSERT_NE(v, nullptr);
        // The order must follow the columns of the literal rows above, because the two are
        // compared by position and a failure names only the column number.
        const int64_t got[12] = {v->VipLevel,      v->NeedYB,      v->PracticeMaxTime, v->GoldTreesTime,
                                 v->BuyGoldTime,   v->BanquetTime, v->JingyingTime,    v->MowangTime,
                                 v->TangShengTime, v->QiShiErTime, v->SpiritTime,      v->DailyTaskTime};
        for (int c = 0; c < 12; ++c) EXPECT_EQ(got[c], r[c]) << "column " << c;
        // Level 0 holds the text 0 and not an empty string; the other levels name their gift after
        // the level.
        EXPECT_EQ(v->DailySignGoods, r[0] == 0 ? "0" : "VIP" + std::to_string(r[0]) + "每日签到礼包");
    }
    EXPECT_EQ(propVip().get(16), nullptr);
}

TEST_F(Data2Test, VipProgressCapsAndPurchaseLimits) {
    const KzPropVip& vip = propVip();
    // The gold still missing to the next level: level 1 needs 50, so 50 - 30 = 20.
    EXPECT_EQ(vip_gold_needed(vip, 0, 30), 20);
    EXPECT_DOUBLE_EQ(vip_progress_percent(vip, 0, 30), 60.0);
    EXPECT_EQ(vip_gold_needed(vip, 3, 400), 100);
    // Progress is measured from the current level's threshold, not from zero: (400 - 300) / (500 -
    // 300) is 50 percent, where 400 / 500 would be 80.
    EXPECT_DOUBLE_EQ(vip_progress_percent(vip, 3, 400), 50.0);
    // Level 15 is the last one, so there is nothing left to reach and the answer is 0, not a
    // negative number or a failed lookup.
    EXPECT_EQ(vip_gold_needed(vip, 15, 2000000), 0);
    // PracticeMaxTime is in hours and the cap in seconds: 12 hours at level 7 are 43200 seconds.
    EXPECT_EQ(vip_practice_cap_seconds(vip, 7), 12 * 3600);
    EXPECT_EQ(vip_buy_cap(vip, 2, STAGE_TYPE_ELITE), 2);
    // A cap of 0 is a real answer, no purchases at this level, and differs from the empty result
    // for stage type 1 below, which has no cap column.
    EXPECT_EQ(vip_buy_cap(vip, 2, STAGE_TYPE_MOW), 0);
    EXPECT_EQ(vip_buy_cap(vip, 11, STAGE_TYPE_TANGSHENG), 5);
    EXPECT_EQ(vip_buy_cap(vip, 11, STAGE_TYPE_QISHIER), 6);
    EXPECT_EQ(vip_buy_cap(vip, 11, 1), std::nullopt);
    // A level outside the table is a caller's error and asserts; there is no fallback row.
    EXPECT_THROW(vip_practice_cap_seconds(vip, 16), korin::AssertionError);
}

TEST_F(Data2Test, VipTreasureHuntDrops) {
    const char* gems[] = {"II_YELLOWSTONE", "II_DIAMOND",    "II_GREENSTONE", "II_PURPLESTONE",
                          "II_BLACKSTONE",  "II_WHITESTONE", "II_REDSTONE",   "II_ORANGESTONE",
                          "II_CYANSTONE",   "II_GOLDSTONE"};
    ASSERT_EQ(propVipMagicDrop().size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const KzPropVipMagicDropRow* r = propVipMagicDrop().get(n);
        ASSERT_NE(r, nullptr);
        char charm[32];
        // The number is padded to two digits, giving II_DAOJU_XUNBAOFU_07 for level 7; without the
        // padding the names under 10 would not resolve.
        std::snprintf(charm, sizeof charm, "II_DAOJU_XUNBAOFU_%02d", n);
        EXPECT_EQ(r->CardID, id(charm));
        EXPECT_EQ(r->VipLevel, n);
        ASSERT_EQ(r->DropList.size(), 13u);
        // The list is ordered: one weapon item, ten gems in the order of the array above, then two
        // more weapon items, 13 in all.
        EXPECT_EQ(r->DropList[0], id("II_EQUIP_WEAPON_BIHUN_03"));
        for (int g = 0; g < 10; ++g) {
            char gem[32];
            // The gem number follows the name with no underscore, as in II_YELLOWSTONE07, and
            // equals the VIP level.
            std::snprintf(gem, sizeof gem, "%s%02d", gems[g], n);
            EXPECT_EQ(r->DropList[1 + g], id(gem));
        }
        EXPECT_EQ(r->DropList[11], id("II_EQUIP_WEAPON_BIHUN_01"));
        EXPECT_EQ(r->DropList[12], id("II_EQUIP_WEAPON_BIHUN_02"));
    }
    // Its own money constants, apart from the item table's money items.
    EXPECT_EQ(id("II_MONEY_SILVER1"), 1001);
    EXPECT_EQ(id("II_MONEY_XIUWEI3"), 2003);
    EXPECT_EQ(id("II_MONEY_TILI2"), 3002);
}

TEST_F(Data2Test, DailyModeEntriesByVipLevel) {
    const KzDailyModeRow& tree = *propMoneyTree().get(1);
    const KzDailyModeRow& xinmo = *propXinmo().get(1);
    // The position in EnterTimes is the VIP level, so the list needs 16 entries for levels 0 to
    // 15.
    EXPECT_EQ(tree.EnterTimes,
              (std::vector<int64_t>{6, 6, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(tree.CoolDownTime, (std::vector<int64_t>{0, 10, 30, 60, 120, 120}));
    EXPECT_EQ(xinmo.EnterTimes, (std::vector<int64_t>{3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 8, 8, 8}));
    EXPECT_EQ(xinmo.CoolDownTime, (std::vector<int64_t>{10, 30, 60, 120}));
    EXPECT_EQ(tree.enter_times(0), 6);
    EXPECT_EQ(xinmo.enter_times(0), 3);
    EXPECT_EQ(tree.enter_times(15), 10);
    EXPECT_EQ(xinmo.enter_times(15), 8);
    // Level 16 is one past the end; it must assert and not read beyond the list.
    EXPECT_THROW(tree.enter_times(16), korin::AssertionError);
}

TEST_F(Data2Test, GoldExchangeFollowsItsRuleAndFallsBackToLevel20) {
    const KzPropBuyGold& t = propBuyGold();
    for (int64_t lv = 1; lv <= 200; ++lv) {
        const KzPropBuyGoldRow* r = t.get(lv);
        ASSERT_NE(r, nullptr) << lv;
        // Silver grows by 1370 a level from 111150: level 20 gives 111150 + 19 * 1370 = 137180.
        EXPECT_EQ(r->Silver, 111150 + 1370 * (lv - 1)) << lv;
    }
    EXPECT_EQ(t.get(20)->Silver, 137180);
    EXPECT_EQ(t.get(200)->Silver, 383780);
    EXPECT_EQ(buy_gold_silver(t, 7), t.get(7)->Silver);
    // Levels without a row, above or below the table, get the level 20 amount and not that of the
    // nearest level.
    EXPECT_EQ(buy_gold_silver(t, 201), 137180);
    EXPECT_EQ(buy_gold_silver(t, 0), 137180);
}

TEST_F(Data2Test, BanquetSettings) {
    const KzPropBanquetRow* b = propBanquet().get(id("BANQUET_ID_1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(id("BANQUET_ID_1"), 1);
    EXPECT_EQ(b->ID, 1);
    EXPECT_EQ(b->NumID, 1);
    // Both gold amounts are stored as negative numbers, so code that shows or compares them has to
    // mind the sign.
    EXPECT_EQ(b->RefreshGold, -10);
    EXPECT_EQ(b->OpenGold, -10);
    EXPECT_EQ(b->OpenCountDown, 180);
    EXPECT_EQ(b->ParticipateCooldown, 90);
    EXPECT_EQ(b->RefreshRate, (std::map<int64_t, int64_t>{{1, 90}, {2, 60}, {3, 30}, {4, 20}}));
    EXPECT_EQ(b->LevelContent.size(), 5u);
    const std::pair<int64_t, double> factors[] = {{0, 1.0}, {1, 1.1}, {2, 1.2}, {3, 1.3}, {4, 1.5}};
    for (const auto& [guests, f] : factors) EXPECT_DOUBLE_EQ(b->extra_factor(guests), f) << guests;
    // The factors end at four guests; a fifth asserts and is not held at 1.5.
    EXPECT_THROW(b->extra_factor(5), korin::AssertionError);
}

TEST_F(Data2Test, BanquetHarvestFollowsItsRule) {
    const int64_t shares[4] = {30, 36, 50, 70};  // hundredths of the level-5 harvest
    for (int64_t lv = 1; lv <= 11; ++lv) {
        SCOPED_TRACE(lv);
        const KzPropGoldPeachRow* r = propGoldPeach().get(lv);
        ASSERT_NE(r, nullptr);
        const int64_t s5 = 500000 + 7500 * (lv - 1);
        EXPECT_EQ(r->silver(5), s5);
        // Level 2 has 507500 for the fifth share; 30 hundredths of it are 152250, exactly halfway,
        // and must round up to 152300.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(r->silver(k), round_hundred(s5 * shares[k - 1], 100)) << k;
        // The division leaves no remainder, since each silver amount is a multiple of 100.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(r->join(k), r->silver(k) / 10) << k;
    }
    // One row in plain numbers, so that a mistake in round_hundred or the rule above cannot hide
    // behind itself.
    const KzPropGoldPeachRow& two = *propGoldPeach().get(2);
    EXPECT_EQ((std::vector<int64_t>{two.Silver_1, two.Silver_2, two.Silver_3, two.Silver_4, two.Silver_5}),
              (std::vector<int64_t>{152300, 182700, 253800, 355300, 507500}));
    EXPECT_EQ((std::vector<int64_t>{two.Join_1, two.Join_2, two.Join_3, two.Join_4, two.Join_5}),
              (std::vector<int64_t>{15230, 18270, 25380, 35530, 50750}));
}

TEST_F(Data2Test, SignInGifts) {
    const KzPropReport& report = propReport();
    // Asserted and not just expected, because day 1 is dereferenced below.
    for (int64_t day = 1; day <= 5; ++day) ASSERT_NE(report.get(day), nullptr) << day;
    EXPECT_EQ(report.get(6), nullptr);

    const KzPropReportRow& d1 = *report.get(1);
    EXPECT_EQ(d1.Report_1.item_id, id("II_MONEY_GOLD_1"));
    EXPECT_EQ(d1.Report_1.count, 500);
    EXPECT_FALSE(d1.Report_1.increment.has_value());
    EXPECT_EQ(d1.Report_2.item_id, id("II_MONEY_XIUWEI"));
    EXPECT_EQ(d1.Report_2.count, 100);
    EXPECT_EQ(d1.Report_2.increment, 100);
    EXPECT_EQ(d1.Report_3.item_id, id("II_WEAPONFUSHI"));
    EXPECT_EQ(d1.Report_3.count, 100);
    const int64_t late_silver[] = {220000, 240000, 260000, 300000};
    const int64_t late_xiuwei[] = {220, 240, 260, 280, 300};
    for (int64_t n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        // Silver rises by 10000 a level up to 200000 at level 11, then leaves the line: level 12
        // takes late_silver[0], 220000, and level 15 the last entry, 300000.
        const int64_t s = n <= 11 ? 100000 + 10000 * (n - 1) : late_silver[n - 12];
        // This amount leaves its line one level earlier, after 200 at level 10, so its late values
        // start at level 11 and there are five of them.
        const int64_t x = n <= 10 ? 100 + 10 * n : late_xiuwei[n - 11];
        const KzSignGift& silver = d1.vip_report(n, 1);
        EXPECT_EQ(silver.item_id, id("II_MONEY_SILVER_1"));
        EXPECT_EQ(silver.count, s);
        ASSERT_TRUE(silver.increment.has_value());
        // The increment is 1.3 percent of the base count, so 1300 for the 100000 of level 1. It is
        // a real number, hence the tolerant comparison.
        EXPECT_DOUBLE_EQ(*silver.increment, 0.013 * static_cast<double>(s));
        const KzSignGift& xiuwei = d1.vip_report(n, 2);
        EXPECT_EQ(xiuwei.item_id, id("II_MONEY_XIUWEI"));
        EXPECT_EQ(xiuwei.count, x);
        EXPECT_EQ(xiuwei.increment, static_cast<double>(x));
        char charm[32];
        std::snprintf(charm, sizeof charm, "II_DAOJU_XUNBAOFU_%02d", static_cast<int>(n));
        EXPECT_EQ(d1.vip_report(n, 3).item_id, id(charm));
        EXPECT_EQ(d1.vip_report(n, 3).count, 1);
    }
    // The count grows by the increment from level 2 on.
    EXPECT_EQ(d1.vip_report(1, 1).count_at(30), 100000 + 29 * 1300);
    EXPECT_EQ(d1.vip_report(1, 1).count_at(1), 100000);
    // Without an increment the count stays the same at any level.
    EXPECT_EQ(d1.Report_1.count_at(80), 500);
    EXPECT_THROW(d1.vip_report(16, 1), korin::AssertionError);
}

TEST_F(Data2Test, PracticeExperienceByLevel) {
    for (int64_t lv = 1; lv <= 200; ++lv) {
        const KzPropPracticeRow* r = propPractice().get(lv);
        ASSERT_NE(r, nullptr) << lv;
        // Three stretches: nothing up to level 20, a flat 400 from 21 to 31, then 30 more a level,
        // so 430 at level 32. The last two meet at 31, where both give 400.
        const int64_t expected = lv <= 20 ? 0 : lv <= 31 ? 400 : 400 + 30 * (lv - 31);
        EXPECT_EQ(r->PracticeMinExp, expected) << lv;
    }
    EXPECT_EQ(propPractice().get(32)->PracticeMinExp, 430);
    EXPECT_EQ(propPractice().get(51)->PracticeMinExp, 1000);
}

TEST_F(Data2Test, EscortRewardFollowsItsRule) {
    const int64_t shares[4] = {225, 270, 375, 525};  // thousandths of the fifth envoy's reward
    for (int64_t lv = 1; lv <= 18; ++lv) {
        SCOPED_TRACE(lv);
        const KzPropProtectRow* r = propProtect().get(lv);
        ASSERT_NE(r, nullptr);
        // The fifth reward is the base from which the other four are derived; it is a multiple of
        // 100 already and needs no rounding.
        const int64_t s5 = 1111500 + 13700 * (lv - 1);
        EXPECT_EQ(r->silver(5), s5);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(r->silver(k), round_hundred(s5 * shares[k - 1], 1000)) << k;
    }
    const KzPropProtectRow& one = *propProtect().get(1);
    EXPECT_EQ((std::vector<int64_t>{one.Silver_1, one.Silver_2, one.Silver_3, one.Silver_4, one.Silver_5}),
              (std::vector<int64_t>{250100, 300100, 416800, 583500, 1111500}));
    // Envoys are numbered from 1, so 0 asserts and does not read the first reward.
    EXPECT_THROW(one.silver(0), korin::AssertionError);
}

TEST_F(Data2Test, RealmRanks) {
    for (int64_t rank = 1; rank <= 19; ++rank) {
        SCOPED_TRACE(rank);
        const KzPropPkLevelRow* r = propPkLevel().get(rank);
        ASSERT_NE(r, nullptr);
        // The second realm starts its own count: rank 11 is 筑基1层, not 11层.
        const std::string name =
            rank <= 10 ? "炼气" + std::to_string(rank) + "层" : "筑基" + std::to_string(rank - 10) + "层";
        EXPECT_EQ(r->Level, name);
        // Rank 1 needs its own case, as the line through the others, 3000 at rank 2 and 3800 at
        // rank 3, would give it 2200.
        EXPECT_EQ(r->XinfaNeed, rank == 1 ? 0 : 3000 + 800 * (rank - 2));
        EXPECT_EQ(r->Reward_1, 200);
        EXPECT_EQ(r->Reward_2, 2);
        EXPECT_EQ(r->Reward_4, 161840 + 2740 * rank);
        EXPECT_EQ(r->daily_reward_silver(), 161840 + 2740 * rank);
    }
    // A rank without a daily reward shows 1 silver.
    nlohmann::json doc = packaged("prop_pk_level");
    doc["3"].erase("Reward_4");
    overlay("prop_pk_level", doc);
    // The loop above has already read this table, so it must be dropped for the next read to pick
    // up the overlay.
    forget_all();
    // Rank 3 would otherwise give 161840 + 3 * 2740 = 170060; the missing column yields 1 and not
    // 0.
    EXPECT_EQ(propPkLevel().get(3)->daily_reward_silver(), 1);
}
