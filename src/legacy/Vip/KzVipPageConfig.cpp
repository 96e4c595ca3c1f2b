/*
 * Builds the privilege texts from the VIP table on the first call of vip_page_config and answers
 * that same list by reference from then on, so it keeps whatever the table gave at that moment.
 */
#include "src/legacy/Vip/KzVipPageConfig.hpp"

#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

std::vector<KzVipPrivilegeLines> make_pages() {
    std::vector<KzVipPrivilegeLines> pages;
    const auto& vip = propVip();
    for (int level = 1; level <= MAX_VIP_LV; ++level) {
        const auto* row = vip.get(level);
        // Stopping here, not skipping, keeps index v - 1 equal to level v: without a row for level
        // 6 the list ends after five pages, even if level 7 has one.
        if (!row) break;
        auto n = [](int64_t v) { return std::to_string(v); };
        KzVipPrivilegeLines lines{
            "可领取VIP" + n(level) + "礼包",
            "离线修炼时间上限" + n(row->PracticeMaxTime) + "小时",
            "每日摇钱树" + n(row->GoldTreesTime) + "次",
            "每日元宝兑换金币" + n(row->BuyGoldTime) + "次",
            "每日蟠桃宴" + n(row->BanquetTime) + "次",
            "每日可购买精英副本" + n(row->JingyingTime) + "次",
            "每日可购买魔王副本" + n(row->MowangTime) + "次",
            "每日可购买保护唐僧" + n(row->TangShengTime) + "次",
            "每日可购买七十二变" + n(row->QiShiErTime) + "次",
            "每日心魔挑战额外" + n(row->SpiritTime) + "次",
            "每日日常任务额外" + n(row->DailyTaskTime) + "次",
            "可使用VIP" + n(level) + "寻宝符寻宝",
        };
        // An empty or "0" entry adds no sign-in line, so a page has twelve lines or thirteen.
        if (!row->DailySignGoods.empty() && row->DailySignGoods != "0")
            lines.push_back("每日签到可领" + row->DailySignGoods);
        pages.push_back(std::move(lines));
    }
    return pages;
}

}  // namespace

const std::vector<KzVipPrivilegeLines>& vip_page_config() {
    static const std::vector<KzVipPrivilegeLines> pages = make_pages();
    return pages;
}

static KzModuleRegistrar registrar("legacy.Vip.KzVipPageConfig", [] { return std::any{}; });
