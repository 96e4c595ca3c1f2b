#pragma once
// The five-day sign-in gifts: three ordinary gifts a day and three per VIP level 1 to 15.
#include <array>
#include <cstdint>
#include <optional>

#include "src/legacy/Data/KzDataTable.hpp"

// {item id, base count} or {item id, base count, increment per player level}.
struct KzSignGift {
    int64_t item_id = 0;
    int64_t count = 0;
    std::optional<double> increment;

    // The count at a player level: base + (level - 1) x increment.
    int64_t count_at(int64_t player_level) const;
};

struct KzPropReportRow {
    int64_t Day = 0;
    KzSignGift Report_1, Report_2, Report_3;
    // VIPn_Report_k at [n - 1][k - 1].
    std::array<std::array<KzSignGift, 3>, 15> VIP_Report{};

    // The gift k (1 to 3) of VIP level n (1 to 15).
    const KzSignGift& vip_report(int64_t vip_level, int64_t k) const;
};

using KzPropReport = KzDataTable<KzPropReportRow>;

const KzPropReport& propReport();
