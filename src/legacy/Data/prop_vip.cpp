/*
 * Answers what a VIP level grants and how far a player is from the next one. The loader checks
 * that the levels run from 0 to MAX_VIP_LV without a gap and that NeedYB rises strictly. The rules
 * lean on both: a level below the top finds its next row, and the progress division has a divisor
 * above 0.
 */
#include "src/legacy/Data/prop_vip.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/GlobalDefine.hpp"

namespace {

KzPropVipRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropVipRow v;
    v.VipLevel = r.require_int("VipLevel");
    v.NeedYB = r.require_int("NeedYB");
    v.PracticeMaxTime = r.require_int("PracticeMaxTime");
    v.GoldTreesTime = r.require_int("GoldTreesTime");
    v.BuyGoldTime = r.require_int("BuyGoldTime");
    v.BanquetTime = r.require_int("BanquetTime");
    v.JingyingTime = r.require_int("JingyingTime");
    v.MowangTime = r.require_int("MowangTime");
    v.TangShengTime = r.require_int("TangShengTime");
    v.QiShiErTime = r.require_int("QiShiErTime");
    v.SpiritTime = r.require_int("SpiritTime");
    v.DailyTaskTime = r.require_int("DailyTaskTime");
    v.DailySignGoods = r.require_string("DailySignGoods");
    return v;
}

const KzDataModuleRegistrar<KzPropVip> reg("prop_vip", {}, [](const KzDataRecord& doc) {
    auto table = KzPropVip::parse(doc, parse_row);
    // Readers index the next level's row directly below the top level.
    for (int lv = 0; lv <= MAX_VIP_LV; ++lv)
        if (!table->has(lv)) doc.fail("missing VIP level " + std::to_string(lv));
    // The loop above shows that the wanted levels are there; the count shows that there are no
    // others, such as a negative level.
    if (table->size() != MAX_VIP_LV + 1)
        doc.fail("expected the VIP levels 0 to " + std::to_string(MAX_VIP_LV) + " only");
    // Starting at -1 lets level 0 need 0 gold but refuses a negative amount. Comparing neighbours
    // this way relies on the table being walked in ascending level order.
    int64_t previous = -1;
    for (const auto& [lv, row] : *table) {
        if (row.NeedYB <= previous) doc.field(std::to_string(lv)).fail("NeedYB must ascend with the level");
        previous = row.NeedYB;
    }
    return table;
});

// A level without a row is the caller's mistake. The dereference at the end counts on assertFail
// not returning.
const KzPropVipRow& row_of(const KzPropVip& vip, int64_t level) {
    const KzPropVipRow* row = vip.get(level);
    if (!row) korin::assertFail("VIP level " + std::to_string(level) + " out of range");
    return *row;
}

}  // namespace

const KzPropVip& propVip() {
    return KzDataModule::require<KzPropVip>("prop_vip");
}

int64_t vip_gold_needed(const KzPropVip& vip, int64_t level, int64_t pay_gold) {
    // Tested before the lookup because the top level has no row above it.
    if (level >= MAX_VIP_LV) return 0;
    return row_of(vip, level + 1).NeedYB - pay_gold;
}

double vip_progress_percent(const KzPropVip& vip, int64_t level, int64_t pay_gold) {
    if (level >= MAX_VIP_LV) return 100.0;
    const int64_t own = row_of(vip, level).NeedYB;
    const int64_t next = row_of(vip, level + 1).NeedYB;
    // With 100 gold for the own level, 300 for the next and 150 paid, this is 50 / 200, or 25
    // percent. The result is not clamped: a payment outside the two bounds gives less than 0 or
    // more than 100.
    return static_cast<double>(pay_gold - own) / static_cast<double>(next - own) * 100.0;
}

int64_t vip_practice_cap_seconds(const KzPropVip& vip, int64_t level) {
    return row_of(vip, level).PracticeMaxTime * 3600;
}

std::optional<int64_t> vip_buy_cap(const KzPropVip& vip, int64_t level, int64_t stage_type) {
    // Looked up before the switch, so a level out of range asserts even for a stage kind without a
    // cap.
    const KzPropVipRow& row = row_of(vip, level);
    switch (stage_type) {
        case STAGE_TYPE_ELITE:
            return row.JingyingTime;
        case STAGE_TYPE_MOW:
            return row.MowangTime;
        case STAGE_TYPE_TANGSHENG:
            return row.TangShengTime;
        case STAGE_TYPE_QISHIER:
            return row.QiShiErTime;
        default:
            return std::nullopt;
    }
}
