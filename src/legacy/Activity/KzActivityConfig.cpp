/*
 * Holds the fixed table of activity tabs, built on the first call and shared by reference
 * afterwards.
 */
#include "src/legacy/Activity/KzActivityConfig.hpp"

#include "src/legacy/ModuleRegistry.hpp"

namespace KzActivityConfig {

const std::vector<KzActivityTab>& tabs() {
    // Order matters: VIP_TREASURE is 5 and so means rows[4]; a row inserted earlier would shift
    // the tabs behind it.
    static const std::vector<KzActivityTab> rows{
        {"firstpay_button_", "首充奖励", "yyactivity_payreward_bg", "活动期间，充值任意金额可活动一下奖励"},
        {"cdkey_button_", "激活码", std::nullopt, std::nullopt},
        {"paygift_button_", "累积充值", std::nullopt, std::nullopt},
        {"levelup_button_", "升级好礼", std::nullopt, std::nullopt},
        {"viptreasure_button_", "寻宝", std::nullopt, std::nullopt},
    };
    return rows;
}

}  // namespace KzActivityConfig

static KzModuleRegistrar registrar("legacy.Activity.KzActivityConfig", [] { return std::any{}; });
