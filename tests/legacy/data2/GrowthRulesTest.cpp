// The rules by which the bag, the forge, the shops and the fate-orb screens read the item,
// strengthening, gem-cost, engrave, goods and orb tables.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_stone_cost.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

// Feeds rows to the rule functions and compares the refusals, actions, questions, prices and
// amounts they answer. Some rows come from the packaged tables, with their expected numbers
// written out; others are built by hand to set just the fields a rule reads. Items are named by id
// constants, which the fixture clears before each test, so a test calls a table accessor before
// its first lookup. A name that is still unknown is reported and becomes -1, and the test goes on.
// Where a rule has nothing to say, it answers an empty optional or a null pointer.
int64_t id(const char* name) {
    auto v = KzIdConst::resolve(name);
    EXPECT_TRUE(v.has_value()) << name;
    return v.value_or(-1);
}

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Data2Test, EquipRefusalTestsTheJobBeforeTheLevel) {
    KzPropItemRow any_job;
    any_job.NeedJob = {0};
    any_job.NeedLevel = 30;
    // Copied after NeedLevel is set, so both rows ask for level 30 and differ only in their jobs.
    KzPropItemRow two_jobs = any_job;
    two_jobs.NeedJob = {2, 3};
    const std::string job_text = "该职业不能使用此装备";
    const std::string level_text = "角色等级不足，不能使用该装备";
    struct Case {
        const KzPropItemRow* row;
        int64_t job, level;
        std::optional<std::string> refusal;
    } cases[] = {
        {&any_job, 1, 30, std::nullopt},  // {0} fits every job; the level equal to NeedLevel passes
        {&any_job, 7, 29, level_text},   {&two_jobs, 3, 30, std::nullopt},
        {&two_jobs, 1, 99, job_text},    {&two_jobs, 1, 1, job_text},  // both fail: only the job text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "job " << c.job << " level " << c.level);
        EXPECT_EQ(item_equip_refusal(*c.row, c.job, c.level), c.refusal);
    }
}

// An item's name and description are shown as they stand: no attribute code may be left in
// them, and a gem's description ends with the name of the attribute it raises as the locale
// gives it. "VIP" is the game's own word for its privilege levels, not a leftover code.
TEST_F(Data2Test, ItemTextsNameAttributesNeverTheirCodes) {
    std::set<std::string> codes;
    for (const auto& entry : KzAttrCode::all()) codes.insert(std::string(entry.name));
    codes.erase("VIP");
    // Answers the first run of capitals, underscores and, after its first character, digits that
    // is a known code. The whole run must match, so a code inside a longer run does not count. The
    // casts to unsigned char are needed because the bytes of Chinese text can be negative as plain
    // char, which isupper and isdigit do not accept.
    auto leftover = [&](const std::string& text) -> std::string {
        for (size_t i = 0; i < text.size();) {
            size_t j = i;
            while (j < text.size() && (std::isupper(static_cast<unsigned char>(text[j])) || text[j] == '_' ||
                                       (j > i && std::isdigit(static_cast<unsigned char>(text[j])))))
                ++j;
            if (j > i && codes.count(text.substr(i, j - i))) return text.substr(i, j - i);
            // A run that is no code is skipped as a whole. Where no run starts, j equals i and the
            // step of one keeps the loop moving.
            i = j > i ? j : i + 1;
        }
        return "";
    };
    int gems = 0;
    for (const auto& [item_id, row] : propItem()) {
        EXPECT_EQ(leftover(row.Name), "") << item_id << " " << row.Name;
        EXPECT_EQ(leftover(row.Describe), "") << item_id << " " << row.Describe;
        // Rows without a bonus are passed over along with the other kinds, because front() below
        // needs at least one entry.
        if (row.ItemKind1 != *KzIdConst::resolve("IK1_STONE") || row.DestParam1.empty()) continue;
        ++gems;
        const std::string name = KzAttrCode::display_name(row.DestParam1.front().attr);
        // With no name the check below would ask only for the word before it and prove nothing
        // about the attribute.
        ASSERT_FALSE(name.empty()) << item_id;
        EXPECT_TRUE(row.Describe.ends_with("增加" + name)) << item_id << " " << row.Describe;
    }
    EXPECT_GE(gems, 160);  // every level of the ten gem colours at least
}

TEST_F(Data2Test, BagTipActionsFollowTheItemKinds) {
    const auto& items = propItem();
    struct Case {
        const char* item;
        int64_t count;
        Strings actions;
    } cases[] = {
        {"II_EQUIP_WEAPON_QINGFENG_01", 1, {"装备", "出售"}},
        {"II_GIFT_FIRST_01", 1, {"使用"}},
        {"II_YELLOWSTONE01", 2, {"镶嵌", "出售"}},
        {"II_YELLOWSTONE01", 3, {"镶嵌", "合成", "出售"}},
        {"II_YELLOWSTONE20", 9, {"镶嵌", "出售"}},  // the top level has no next gem to make
        {"II_WEAPONFUSHI", 5, {"出售"}},
        {"II_TOOL_MEDICINAL_01", 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto* row = items.get(id(c.item));
        // The row is dereferenced next, so a missing item has to end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(item_bag_actions(items, *row, c.count), c.actions);
    }
    const auto& gem = *items.get(11001);
    // Three gems make one of the next level: 7 / 3 gives 2 gems of level 2 and leaves one over,
    // while 2 gems are too few and there is no question to ask. The action list above turns at the
    // same count, offering the merge at 3 and not at 2.
    EXPECT_EQ(item_merge_question(items, gem, 7), "可合成2个2级黄宝石，是否合成？");
    EXPECT_EQ(item_merge_question(items, gem, 2), std::nullopt);
    EXPECT_EQ(item_sell_question(gem), "确定要出售1级黄宝石吗？");
    EXPECT_EQ(item_discard_question(gem), "确定要丢弃1级黄宝石吗？");
    // A gem id holds its colour in front and its level behind: 11015 is colour 11, level 15, and
    // the next level is the next id. The badge shows the level.
    EXPECT_EQ(gem_level(11015), 15);
    EXPECT_EQ(gem_next_level(11015), 11016);
    EXPECT_EQ(gem_colour(13007), 13);
    EXPECT_EQ(gem_badge(11015), 15);
}

TEST_F(Data2Test, TheBoxCarriesTheOtherKindAndKeepsItsBonusPositions) {
    const auto& box = *propItem().get(id("II_GIFT_FIRST_01"));
    EXPECT_EQ(box.ItemKind1, id("IK1_OTHER"));
    // If both constants had the same id, the check above could not tell the two kinds apart.
    EXPECT_NE(id("IK1_OTHER"), id("IK1_DAOJU"));
    // Positions 1 to 3 are empty entries and stay in place before the contents list.
    ASSERT_EQ(box.DestParam1.size(), 3u);
    for (const auto& b : box.DestParam1) EXPECT_EQ(b.attr, 0);
    ASSERT_EQ(box.contents.size(), 3u);
    EXPECT_EQ(box.contents[0].id, 11001);
    EXPECT_EQ(box.contents[0].count, 5);
}

TEST_F(Data2Test, StrengthenAmountsCostsAndTiers) {
    const auto& table = propStrengthen();
    const int64_t qf01 = id("II_EQUIP_WEAPON_QINGFENG_01");  // RANGE {1, 20}, MAGIC_ATK 36 + 8 a level
    const auto& row = *table.get(qf01);
    // The position is an index into strengthen_columns, which the next check ties to the name of
    // the column.
    EXPECT_EQ(strengthen_main_position(row), 3u);
    EXPECT_EQ(strengthen_columns()[3], "MAGIC_ATK");
    // Amounts now and next, as the strengthen page shows them.
    const std::pair<int64_t, int64_t> amounts[] = {{0, 28}, {1, 36}, {5, 68}, {6, 76}, {20, 188}};
    // The amount is 36 + 8 * (level - 1): level 5 gives 36 + 32 = 68 and level 20 gives 36 + 152 =
    // 188. Level 0 lies one step below the start of the row's range and still follows the line,
    // with 28.
    for (const auto& [level, amount] : amounts) EXPECT_EQ(strengthen_amount(row, "MAGIC_ATK", level), amount);
    // Two different answers for nothing gained: MELEE_ATK has an amount of 0, while CRITICAL has
    // no amount at all, so a caller has to test the optional before using it.
    EXPECT_EQ(strengthen_amount(row, "MELEE_ATK", 5), 0);
    EXPECT_EQ(strengthen_amount(row, "CRITICAL", 5), std::nullopt);
    // Costs of a step from each level: the first level of the row costs exactly its Money.
    const std::pair<int64_t, int64_t> costs[] = {{0, 500},  {1, 700},  {2, 1000},
                                                 {4, 1900}, {5, 2500}, {19, 21400}};
    // The increase itself grows by 100 with each level, starting at 200: from level 5 the cost is
    // 500 + 200 + 300 + 400 + 500 + 600 = 2500, and from level 19 it is 500 + 20900 = 21400.
    for (const auto& [level, cost] : costs) {
        SCOPED_TRACE(level);
        const auto step = strengthen_step(table, qf01, level);
        ASSERT_TRUE(step.has_value());
        // Inside a tier the piece keeps its id and only the level rises.
        EXPECT_EQ(step->target_id, qf01);
        EXPECT_EQ(step->level, level + 1);
        EXPECT_EQ(step->cost, cost);
    }
    // At the top of its tier the piece strengthens into id + 1000, from that row's first level.
    const auto top = strengthen_step(table, qf01, 20);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->target_id, qf01 + 1000);
    // The same address as the table's own row: the step points into the table and must not be used
    // after the table is gone.
    EXPECT_EQ(top->target, table.get(qf01 + 1000));
    // Level 21 is the first of the new row, so it costs plain Money, just as the step from level 0
    // did in the first row.
    EXPECT_EQ(top->cost, top->target->Money);
    EXPECT_EQ(strengthen_step(table, qf01 + 1000, 40), std::nullopt);  // no third tier
    EXPECT_EQ(strengthen_step(table, 11001, 1), std::nullopt);         // a gem has no row
}

TEST_F(Data2Test, StrengthenRefusalTestsTheLevelBeforeTheSilver) {
    const auto& table = propStrengthen();
    const auto step = *strengthen_step(table, id("II_EQUIP_WEAPON_QINGFENG_01"), 5);  // costs 2500
    const std::string level_text = "装备强化等级不能超过角色等级";
    struct Case {
        int64_t wearer, silver;
        std::optional<std::string> refusal;
    } cases[] = {
        {6, 2500, std::nullopt}, {6, 2499, "金币不足"}, {5, 99999, level_text},
        {5, 0, level_text},      {4, 2500, level_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wearer << " " << c.silver);
        // The 5 is the present level of the piece, and the wearer must be above it: level 6
        // passes, level 5 is refused even with 99999 silver. Silver equal to the cost of 2500 is
        // enough and 2499 is not. With wearer level 5 and no silver both tests fail, and the level
        // text is the one shown.
        EXPECT_EQ(strengthen_refusal(step, 5, c.wearer, c.silver), c.refusal);
    }
}

TEST_F(Data2Test, GemPricesByTheLevelOfTheGemInTheHole) {
    const std::tuple<int64_t, bool, int64_t> cases[] = {
        {11001, true, 50000}, {11006, true, 800000}, {11015, true, 5000000}, {14020, true, 10000000}};
    for (const auto& [gem, silver, amount] : cases) {
        SCOPED_TRACE(gem);
        // The row is found by the level in the gem's id, so 11006 is priced as level 6 and 14020
        // as level 20.
        const auto price = stone_price(propStoneCost(), gem);
        ASSERT_TRUE(price.has_value());
        // Here silver is a flag for the currency and amount is the sum in it, so the two have to
        // be read together.
        EXPECT_EQ(price->silver, silver);
        EXPECT_EQ(price->amount, amount);
    }
    EXPECT_EQ(stone_price(propStoneCost(), 11021), std::nullopt);  // no level 21
    // A row without silver is paid in gold.
    const KzPropStoneCost gold_only(KzPropStoneCost::Rows{{3, KzPropStoneCostRow{3, 0, 40}}});
    // Gem 12003 is of level 3 and finds the only row of this table, whose key is 3.
    const auto gold = stone_price(gold_only, 12003);
    ASSERT_TRUE(gold.has_value());
    EXPECT_FALSE(gold->silver);
    EXPECT_EQ(gold->amount, 40);
}

TEST_F(Data2Test, EngraveBonusesShowAsPercentages) {
    const auto& table = propStoveEngrave();
    // Texts drop trailing zeros, as in 1 %, 5.5 % and 6.25 %. Level 50 is the last one, and its
    // next row shows the same bonus again.
    const std::tuple<int64_t, const char*, const char*> cases[] = {
        {1, "1 %", "1.5 %"}, {10, "5.5 %", "6.25 %"}, {11, "6.25 %", "7 %"}, {50, "50.5 %", "50.5 %"}};
    for (const auto& [level, now, next] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(engrave_bonus_text(table.get(level)->Effect), now);
        const auto* n = engrave_next_row(table, level);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(engrave_bonus_text(n->Effect), next);
    }
    // Levels without a row of their own answer null, unlike the last level, so a caller has to
    // test the pointer.
    EXPECT_EQ(engrave_next_row(table, 0), nullptr);
    EXPECT_EQ(engrave_next_row(table, 51), nullptr);
}

TEST_F(Data2Test, ShopGoodsListsPricesAndLimits) {
    const auto& shop = propStore();
    propDestiny();  // defines the orb ids
    const int64_t equip = id("S_EQUIP"), daily = id("S_DAILY");
    // Makes a good with a silver price and no purchase limit; the cases below overwrite only what
    // they test.
    auto good = [](int64_t key, int64_t type) {
        KzPropStoreRow r;
        r.ID = key;
        r.Type = type;
        r.SilverPrice = 10;
        r.BuyTimes = -1;
        return r;
    };
    const KzPropStore table(KzPropStore::Rows{
        {9, good(9, equip)}, {2, good(2, equip)}, {5, good(5, daily)}, {1001, good(1001, equip)}});
    std::vector<int64_t> ids;
    for (const auto* r : store_goods(table, equip)) ids.push_back(r->ID);
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 9}));  // ascending, whatever the gaps; 1001 is beyond the shops
    EXPECT_TRUE(store_goods(table, id("S_STONE")).empty());
    // The packaged equipment shop starts with the first given goods.
    const auto packaged = store_goods(shop, equip);
    // The first good is read by index next, so a short list has to end the test here.
    ASSERT_GE(packaged.size(), 8u);
    EXPECT_EQ(packaged[0]->ItemID, id("II_EQUIP_WEAPON_QINGFENG_06"));

    const int64_t elixir = id("II_TOOL_MEDICINAL_01"), star = id("II_DI_52");
    // Silver is taken before gold and gold before bind gold; the exchange cases have all three at
    // 0. The two screens differ in what they can show: bind gold and the elixir have a window
    // price, the elixir and the star have an orb price, and a gem as exchange has neither.
    struct Case {
        int64_t silver, gold, bind;
        std::optional<KzIdCount> exchange;
        std::optional<std::string> window, destiny;  // label + amount
    } cases[] = {
        {100, 50, 0, std::nullopt, "金币: 100", "金币: 100"},  // silver wins over gold
        {0, 50, 7, std::nullopt, "元宝: 50", "元宝: 50"},
        {0, 0, 7, std::nullopt, "礼券: 7", std::nullopt},
        {0, 0, 0, KzIdCount{elixir, 3}, "神丹: 3", "神丹: 3"},
        {0, 0, 0, KzIdCount{star, 4}, std::nullopt, "星石:4"},
        {0, 0, 0, KzIdCount{11001, 4}, std::nullopt, std::nullopt},
    };
    // The label brings its own colon and spacing, which is why the star price reads without a
    // space before its amount.
    auto text = [](const std::optional<KzStorePrice>& p) -> std::optional<std::string> {
        if (!p) return std::nullopt;
        return p->label + std::to_string(p->amount);
    };
    for (const auto& c : cases) {
        KzPropStoreRow r = good(1, equip);
        r.SilverPrice = c.silver;
        r.GoldPrice = c.gold;
        r.BindGoldPrice = c.bind;
        r.Exchange = c.exchange;
        // A new capture for each case, so a message logged for an earlier good cannot satisfy the
        // check below.
        engine::LogCapture log;
        EXPECT_EQ(text(store_window_price(r)), c.window);
        // Compares two truths: the message must appear when the window has no price and must be
        // absent when it has one. It is read before the orb price is asked for, so only the
        // window's own logging counts.
        EXPECT_EQ(log.contains("goods 1 has no price"), !c.window.has_value());
        EXPECT_EQ(text(store_destiny_price(r)), c.destiny);
    }
    KzPropStoreRow limited = good(1, equip);
    // The -1 set by the helper stands for no limit; any count from the cases here is shown as a
    // number.
    EXPECT_EQ(store_limit_text(limited), "无限");
    limited.BuyTimes = 3;
    EXPECT_EQ(store_limit_text(limited), "3 次");
}

TEST_F(Data2Test, OrbExperienceMergesAndWearing) {
    const auto& orb = *propDestiny().get(id("II_DI_01"));  // UpExp 240
    // The need doubles with each level, UpExp * 2^(level - 1): level 3 gives 240 * 4 = 960 and
    // level 9 gives 240 * 256 = 61440.
    EXPECT_EQ(destiny_up_exp(orb, 1), 240);
    EXPECT_EQ(destiny_up_exp(orb, 2), 480);
    EXPECT_EQ(destiny_up_exp(orb, 3), 960);
    EXPECT_EQ(destiny_up_exp(orb, 9), 240 * 256);
    EXPECT_EQ(destiny_up_exp_text(orb, 9), "61440");
    // Level 10 is the highest, as the merge refusals below show, so there is no amount to print.
    EXPECT_EQ(destiny_up_exp_text(orb, 10), "???");

    // All ten bonus entries are alike, so the orb's attribute is the same whichever entry a rule
    // reads.
    auto row = [](const char* name, int64_t color, uint16_t attr) {
        KzPropDestinyRow r;
        r.Name = name;
        r.Color = color;
        r.DestParam.assign(10, KzBonus{"ADD", attr, 10});
        return r;
    };
    const auto a = row("甲", 2, KzAttrCode::MAX_HP), b = row("乙", 2, KzAttrCode::MELEE_ATK);
    const auto low = row("丙", 1, KzAttrCode::MAX_HP), exp1 = row("经验一", 0, KzAttrCode::MAX_HP),
               exp2 = row("经验二", 0, KzAttrCode::MAX_HP);
    struct Case {
        KzDestinyOrb dragged, other;
        std::optional<std::string> refusal;
        std::string question;
    } cases[] = {
        {{&a, 10, 0}, {&b, 1, 0}, "等级已达到最高级", ""},
        {{&a, 1, 0}, {&b, 10, 0}, "等级已达到最高级", ""},
        {{&exp1, 1, 0}, {&exp2, 1, 0}, "不能合并", ""},
        {{&exp1, 1, 900}, {&low, 1, 0}, std::nullopt, "丙 将吞噬 经验一 ?"},  // the graded orb swallows
        {{&low, 1, 900}, {&a, 1, 0}, std::nullopt, "甲 将吞噬 丙 ?"},         // the higher grade swallows
        {{&a, 1, 50}, {&b, 1, 50}, std::nullopt, "甲 将吞噬 乙 ?"},           // equal: the dragged orb
        {{&a, 1, 49}, {&b, 1, 50}, std::nullopt, "乙 将吞噬 甲 ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // An orb of level 10 on either side stops the merge, and so do two orbs of colour 0.
        // Otherwise the higher colour swallows, even with 0 against 900 in the third number. That
        // number decides only between equal colours, 50 over 49, and a tie goes to the dragged
        // orb.
        const auto merge = destiny_merge(c.dragged, c.other);
        EXPECT_EQ(merge.refusal, c.refusal);
        EXPECT_EQ(merge.question, c.question);
    }
    // Colour 0 cannot be worn even with nothing else on. For the others the attribute decides, not
    // the name or the colour: low shares MAX_HP with a, the second orb in the list, so the whole
    // list has to be searched, while b and a raise different attributes and go together.
    EXPECT_EQ(destiny_wear_refusal(exp1, {}), "经验一不能装备");
    EXPECT_EQ(destiny_wear_refusal(low, {&b, &a}), "你已经装备了同种属性星魂");
    EXPECT_EQ(destiny_wear_refusal(b, {&a}), std::nullopt);
}
