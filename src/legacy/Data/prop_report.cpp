/*
 * Loads the sign-in gifts and works out how many items a gift gives at a player level.
 * parse_gift() reads the ordinary and the VIP columns alike, vip_report() maps numbers counted
 * from 1 onto the stored array, and count_at() applies the optional growth.
 */
#include "src/legacy/Data/prop_report.hpp"

#include <cmath>
#include <string>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzSignGift parse_gift(const KzDataRecord& g) {
    g.require_array();
    if (g.size() != 2 && g.size() != 3) g.fail("expected {item id, count} or {item id, count, increment}");
    KzSignGift gift{g.at(0).as_id(), g.at(1).as_int(), std::nullopt};
    // A two-element gift leaves increment empty, which count_at() takes as a fixed count.
    if (g.size() == 3) gift.increment = g.at(2).as_number();
    return gift;
}

KzPropReportRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropReportRow row;
    row.Day = r.require_int("Day");
    row.Report_1 = parse_gift(r.field("Report_1"));
    row.Report_2 = parse_gift(r.field("Report_2"));
    row.Report_3 = parse_gift(r.field("Report_3"));
    // Column names are assembled from both numbers: VIP3_Report_2 lands at [2][1]. All 45 columns
    // are read through the same checks as the ordinary gifts.
    for (int n = 1; n <= 15; ++n)
        for (int k = 1; k <= 3; ++k)
            row.VIP_Report[n - 1][k - 1] =
                parse_gift(r.field("VIP" + std::to_string(n) + "_Report_" + std::to_string(k)));
    return row;
}

const KzDataModuleRegistrar<KzPropReport> reg("prop_report", {"define_item"}, [](const KzDataRecord& doc) {
    return KzPropReport::parse(doc, parse_row);
});

}  // namespace

const KzPropReport& propReport() {
    return KzDataModule::require<KzPropReport>("prop_report");
}

int64_t KzSignGift::count_at(int64_t player_level) const {
    if (!increment) return count;
    // Level 1 gives the base count. With count 10 and increment 0.5, level 4 adds 1.5, which
    // llround takes to 2, giving 12; halves round away from zero.
    return count + std::llround(static_cast<double>(player_level - 1) * *increment);
}

const KzSignGift& KzPropReportRow::vip_report(int64_t vip_level, int64_t k) const {
    korin::kzAssert(vip_level >= 1 && vip_level <= 15 && k >= 1 && k <= 3, "no such VIP sign-in gift");
    return VIP_Report[static_cast<size_t>(vip_level - 1)][static_cast<size_t>(k - 1)];
}
