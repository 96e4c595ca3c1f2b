#pragma once
// The gold-to-silver exchange's daily limit and price, read by the daily-rewards hub and by the
// game server that makes the exchange.
#include <array>
#include <cstdint>

namespace KzDayRewardPrice {

// Exchanges a day by VIP level 0 to 15.
inline constexpr std::array<int64_t, 16> BUY_NUM{3, 5, 8, 10, 12, 20, 30, 40, 60, 80, 100, 150, 200, 500, 600, 900};

inline int64_t buy_num(int64_t vip) {
    return BUY_NUM[static_cast<size_t>(vip < 0 ? 0 : vip > 15 ? 15 : vip)];
}

// The gold of the day's i-th exchange.
inline int64_t exchange_price(int64_t i) {
    if (i >= 1 && i <= 9) return 2 * i;
    if (i >= 10 && i <= 49) return 20;
    if (i >= 50 && i <= 99) return 30;
    if (i >= 100 && i <= 9999) return 50;
    return 0;
}

}  // namespace KzDayRewardPrice

// The gold of n exchanges after `current` made today.
inline int64_t get_buy_gold_cost(int64_t current, int64_t n) {
    int64_t sum = 0;
    for (int64_t i = current + 1; i <= current + n; ++i) sum += KzDayRewardPrice::exchange_price(i);
    return sum;
}
