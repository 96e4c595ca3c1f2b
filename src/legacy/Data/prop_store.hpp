#pragma once
// propStore: the goods of the shops, keyed by goods id (the shop manager looks at 1 to 1000).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropStoreRow {
    int64_t ID = 0;
    int64_t Type = 0;  // shop kind, an S_ constant
    int64_t ItemID = 0;
    int64_t ItemNumber = 0;
    int64_t SilverPrice = 0, GoldPrice = 0, BindGoldPrice = 0;
    std::optional<KzIdCount> Exchange;  // price paid in items; nothing for an empty list
    int64_t TotalLimit = 0;
    std::array<int64_t, 2> Condition{};
    int64_t BuyTimes = 0;  // negative: unlimited
    int64_t Probability = 0;
};

using KzPropStore = KzDataTable<KzPropStoreRow>;
const KzPropStore& propStore();

// ---- rules by which the shops read the goods table ----

// The goods ids a shop manager looks at.
inline constexpr int64_t STORE_FIRST_GOODS = 1;
inline constexpr int64_t STORE_LAST_GOODS = 1000;

// The goods of one shop kind, in ascending goods id within 1 to 1000; the list number of a good
// is its position from 1.
std::vector<const KzPropStoreRow*> store_goods(const KzPropStore& table, int64_t type);

// A price as a shop shows it: the label ("金币: ", "元宝: ", "礼券: ", "神丹: ", "星石:") and
// the amount.
struct KzStorePrice {
    std::string label;
    int64_t amount = 0;
};
// The shop window's price, first match: silver, gold, bound gold, an exchange in elixirs.
// Nothing (and a log line) for a good with none of these.
std::optional<KzStorePrice> store_window_price(const KzPropStoreRow& row);
// The star-stone shop's price, first match: silver, gold, an exchange in elixirs, an exchange
// in star stones. Nothing (and a log line) for a good with none of these.
std::optional<KzStorePrice> store_destiny_price(const KzPropStoreRow& row);
// "无限" for a negative BuyTimes, else the number and " 次".
std::string store_limit_text(const KzPropStoreRow& row);
