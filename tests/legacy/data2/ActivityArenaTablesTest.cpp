// Activity gifts, the arena's settings and rewards, and the GM test parameters.
#include <gtest/gtest.h>

#include "src/legacy/Data/prop_activity_level.hpp"
#include "src/legacy/Data/prop_activity_pay.hpp"
#include "src/legacy/Data/prop_athletic.hpp"
#include "src/legacy/Data/prop_athletic_reward.hpp"
#include "src/legacy/Data/prop_test.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

// Compares the loaded activity, arena and GM tables with values written out in the tests. Expected
// gifts name their items by text constant, and expect_rewards resolves each name to an id before
// comparing it with the loaded pair at the same position. Both gift tests walk their expected rows
// beside a key that counts up from 1, so the order of those rows matters. The arena tests check
// plain settings, computed prices and a reward formula by rank. Where a test needs another
// setting, it changes a copy of the row and leaves the shared table alone.
struct Gift {
    const char* item;
    int64_t count;
};

// Order counts: the same gifts in another order fail. A failed ASSERT here leaves only this
// helper, so the calling loop goes on to its next row, and the caller's SCOPED_TRACE tells which
// row a failure belongs to.
void expect_rewards(const std::vector<KzIdCount>& got, const std::vector<Gift>& want) {
    // Must come before the loop, which indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        auto item = KzIdConst::resolve(want[i].item);
        // Stops before the dereference below when a name does not resolve; reading an empty
        // optional would be undefined.
        ASSERT_TRUE(item.has_value()) << want[i].item;
        EXPECT_EQ(got[i].id, *item) << want[i].item;
        EXPECT_EQ(got[i].count, want[i].count) << want[i].item;
    }
}

}  // namespace

TEST_F(Data2Test, LevelGifts) {
    // Position gives the table key: level 10 is row 1, level 20 is row 2, and level 110 is row 11.
    const std::vector<std::pair<int64_t, std::vector<Gift>>> rows = {
        {10, {{"II_MONEY_SILVER_1", 200000}, {"II_MONEY_XIUWEI", 5000}, {"II_MONEY_TILI", 50}}},
        {20, {{"II_MONEY_SILVER_1", 500000}, {"II_MONEY_XIUWEI", 10000}, {"II_MONEY_TILI", 100}}},
        {30, {{"II_MONEY_SILVER_1", 1000000}, {"II_MONEY_XIUWEI", 20000}, {"II_MONEY_GOLD_1", 100}}},
        {40, {{"II_MONEY_SILVER_1", 2000000}, {"II_MONEY_XIUWEI", 30000}, {"II_MONEY_GOLD_1", 200}}},
        {50, {{"II_MONEY_SILVER_1", 5000000}, {"II_MONEY_XIUWEI", 40000}, {"II_MONEY_GOLD_1", 300}}},
        {60, {{"II_STONE_02", 1}, {"II_MONEY_XIUWEI", 50000}, {"II_MONEY_GOLD_1", 500}}},
        {70, {{"II_STONE_03", 1}, {"II_MONEY_XIUWEI", 60000}, {"II_DI_52", 10}}},
        {80, {{"II_STONE_04", 1}, {"II_MONEY_XIUWEI", 80000}, {"II_DI_52", 20}}},
        {90, {{"II_STONE_05", 1}, {"II_MONEY_XIUWEI", 100000}, {"II_DI_52", 30}}},
        {100, {{"II_STONE_06", 1}, {"II_MONEY_XIUWEI", 200000}, {"II_DI_52", 40}}},
        {110, {{"II_STONE_07", 1}, {"II_MONEY_XIUWEI", 500000}, {"II_DI_52", 50}}}};
    // The loop asks only for the keys it expects, so an additional row in the table would be
    // noticed only here.
    ASSERT_EQ(propActivityLevel().size(), rows.size());
    int64_t key = 0;
    for (const auto& [level, gifts] : rows) {
        SCOPED_TRACE(level);
        // The key is raised before the lookup, so the first pass reads row 1. This also relies on
        // the keys having no gaps.
        const KzPropActivityLevelRow* r = propActivityLevel().get(++key);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ID, key);
        EXPECT_EQ(r->Level, level);
        expect_rewards(r->Reward, gifts);
    }
}

TEST_F(Data2Test, GoldGifts) {
    // These lists leave out the first pair of each loaded reward, which the loop adds from the
    // gold amount. The 1988 row therefore has six pairs in the table and five here.
    const std::vector<std::pair<int64_t, std::vector<Gift>>> rows = {{1988,
                                                                      {{"II_MONEY_SILVER_1", 1000000},
                                                                       {"II_YELLOWSTONE05", 1},
                                                                       {"II_DIAMOND05", 1},
                                                                       {"II_WEAPONFUSHI", 500},
                                                                       {"II_DAOJU_XUNBAOFU_05", 10}}},
                                                                     {3888,
                                                                      {{"II_MONEY_SILVER_1", 3000000},
                                                                       {"II_REDSTONE06", 1},
                                                                       {"II_ORANGESTONE06", 1},
                                                                       {"II_ARMORFUSHI", 600},
                                                                       {"II_DAOJU_XUNBAOFU_06", 20}}},
                                                                     {6588,
                                                                      {{"II_MONEY_SILVER_1", 5000000},
                                                                       {"II_GREENSTONE07", 1},
                                                                       {"II_CYANSTONE07", 1},
                                                                       {"II_SHOEFUSHI", 800},
                                                                       {"II_DAOJU_XUNBAOFU_07", 30}}},
                                                                     {12888,
                                                                      {{"II_MONEY_SILVER_1", 8000000},
                                                                       {"II_BLACKSTONE08", 1},
                                                                       {"II_PURPLESTONE08", 1},
                                                                       {"II_BAOYUFUSHI", 1000},
                                                                       {"II_DAOJU_XUNBAOFU_08", 30}}},
                                                                     {19988,
                                                                      {{"II_MONEY_SILVER_1", 10000000},
                                                                       {"II_GREENSTONE09", 1},
                                                                       {"II_WHITESTONE09", 1},
                                                                       {"II_TOUKUIFUSHI", 2000},
                                                                       {"II_DAOJU_XUNBAOFU_10", 40}}},
                                                                     {39988,
                                                                      {{"II_MONEY_SILVER_1", 15000000},
                                                                       {"II_GOLDSTONE10", 2},
                                                                       {"II_WHITESTONE10", 2},
                                                                       {"II_RINGFUSHI", 3000},
                                                                       {"II_DAOJU_XUNBAOFU_11", 50}}},
                                                                     {59988,
                                                                      {{"II_MONEY_SILVER_1", 20000000},
                                                                       {"II_GREENSTONE10", 2},
                                                                       {"II_REDSTONE10", 2},
                                                                       {"II_WEAPONFUSHI", 4000},
                                                                       {"II_DAOJU_XUNBAOFU_12", 50}}},
                                                                     {99999,
                                                                      {{"II_MONEY_SILVER_1", 30000000},
                                                                       {"II_YELLOWSTONE10", 3},
                                                                       {"II_DIAMOND10", 3},
                                                                       {"II_ARMORFUSHI", 5000},
                                                                       {"II_DAOJU_XUNBAOFU_13", 50}}}};
    // Catches rows beyond the expected ones, which the loop would never ask for.
    ASSERT_EQ(propActivityPay().size(), rows.size());
    int64_t key = 0;
    for (const auto& [gold, gifts] : rows) {
        SCOPED_TRACE(gold);
        const KzPropActivityPayRow* r = propActivityPay().get(++key);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ID, key);
        EXPECT_EQ(r->Gold, gold);
        // The first pair gives back the gold paid.
        std::vector<Gift> all = {{"II_MONEY_REAL_GOLD", gold}};
        // The gold pair has to stay in front, because expect_rewards compares by position. For
        // 1988 the list becomes 1988 of II_MONEY_REAL_GOLD, then 1000000 of II_MONEY_SILVER_1, and
        // so on.
        all.insert(all.end(), gifts.begin(), gifts.end());
        expect_rewards(r->Reward, all);
    }
}

TEST_F(Data2Test, ArenaSettingsAndPrices) {
    const KzPropAthleticRow* a = propAthletic().get(1);
    ASSERT_NE(a, nullptr);
    // The name must lead to the same row that was fetched by number above. A name that does not
    // resolve gives an empty optional, which never equals 1, so it fails here as well.
    EXPECT_EQ(KzIdConst::resolve("ATHLETIC_ID_1"), 1);
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(a->NumID, 1);
    EXPECT_EQ(a->EnterLevel, 25);
    // Compared as a whole list, so a missing, additional or reordered threshold fails as well as a
    // wrong number.
    EXPECT_EQ(a->RankToStep.rows(),
              (std::vector<KzThresholdList::Row>{
                  {100, 1}, {200, 3}, {500, 5}, {1000, 10}, {2000, 20}, {3000, 50}, {5000, 100}}));
    EXPECT_EQ(a->RecordNum, 6);
    EXPECT_EQ(a->BroadcastRank, 20);
    EXPECT_EQ(a->BroadcastInterval, 3600);
    // The text must match exactly, including the full-width colon and the space after it.
    EXPECT_EQ(a->reward_time_text(), "领取时间： 每1天22:00:00");
    // Every started minute of the remaining cool-down costs 10 gold.
    const std::pair<int64_t, int64_t> cooldowns[] = {{250, 50}, {240, 40}, {241, 50}, {1, 10}, {0, 0}};
    // 250 seconds is four full minutes and a started fifth, so 5 x 10 = 50. Exactly 240 stays at
    // four minutes and 40 gold, while 241 starts the fifth and costs 50. A single second already
    // costs 10, and no time left costs nothing.
    for (const auto& [seconds, gold] : cooldowns) EXPECT_EQ(a->clear_cd_price(seconds), gold) << seconds;
    // The base price 0 makes every purchase free; another base scales with the purchases made.
    EXPECT_EQ(a->add_time_price(5, 3), 0);
    // A copy, so that the base price set for this test does not reach the loaded table.
    KzPropAthleticRow priced = *a;
    priced.AddTimeCostBaseMoney = 10;
    // Both results fit base x (first argument - second + 1): 5 and 5 give 10 x 1 = 10, while 5 and
    // 3 give 10 x 3 = 30.
    EXPECT_EQ(priced.add_time_price(5, 5), 10);
    EXPECT_EQ(priced.add_time_price(5, 3), 30);
}

TEST_F(Data2Test, ArenaRankRewards) {
    // With exactly 20 rows and each rank from 1 to 20 found below, the table can hold no other
    // key.
    ASSERT_EQ(propAthleticReward().size(), 20u);
    for (int64_t rank = 1; rank <= 20; ++rank) {
        SCOPED_TRACE(rank);
        const auto key = KzIdConst::resolve("RANK_" + std::to_string(rank));
        // Compares an optional with a number, so an unresolved RANK_ name fails here too, and the
        // row is then fetched by the same number.
        ASSERT_EQ(key, rank);
        const KzPropAthleticRewardRow* r = propAthleticReward().get(rank);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ID, rank);
        EXPECT_EQ(r->NumID, rank);
        // Silver falls by 180000 a rank: rank 1 gets 4000000, rank 2 gets 3820000, and rank 20
        // gets 4000000 - 180000 x 19 = 580000.
        EXPECT_EQ(r->RewardSilver, 4000000 - 180000 * (rank - 1));
        // The division leaves no remainder at any rank, since 4000000 and 180000 are both
        // multiples of 20; rank 1 gets 200000, and each later rank 9000 less.
        EXPECT_EQ(r->RewardXiuwei, r->RewardSilver / 20);
        EXPECT_EQ(r->SilverRate, 15);
        EXPECT_EQ(r->XiuweiRate, 12);
    }
    // Written as plain numbers, so a slip in the formula above cannot hide an error in the last
    // row.
    EXPECT_EQ(propAthleticReward().get(20)->RewardSilver, 580000);
    EXPECT_EQ(propAthleticReward().get(20)->RewardXiuwei, 29000);
}

TEST_F(Data2Test, GmTestCommand) {
    const KzPropTestRow* t = propTest().get(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Enable, 1);
    // The whole command is compared, so the order of the seven numbers and the single spaces
    // between them matter.
    EXPECT_EQ(t->command(), "/test 100000 90000000 40 40 0 0 30");
    // Changes are made to this copy; the loaded row stays enabled.
    KzPropTestRow off = *t;
    // The values 2 and -1 show that being non-zero is not enough to enable the command.
    for (int64_t enable : {0, 2, -1}) {
        off.Enable = enable;
        // A disabled row must give no command at all, which differs from giving an empty text.
        EXPECT_EQ(off.command(), std::nullopt) << enable;
    }
}
