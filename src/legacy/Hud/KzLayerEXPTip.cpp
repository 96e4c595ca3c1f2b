/*
 * Fills the experience dialog from a fixed table of captions, pictures and functions to open,
 * which the constructor hands by address to the inherited config_view.
 */
#include "src/legacy/Hud/KzLayerEXPTip.hpp"

#include "src/legacy/Assist/KzAssistConfig.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"

const KzUpgradeTipTable& prop_exp_tip() {
    // Being static, the table is built on the first call and lives until the program ends, so the
    // pointer given to a dialog stays valid.
    static const KzUpgradeTipTable rows{
        {"SYS_LEAVE_REWARD", "修炼经验", "frame_ui_tip_pratice", open_practice},
        {"SYS_DAILY_TASK", "日常任务", "frame_ui_tip_daily", open_daily_quest},
        {std::nullopt, "副本挂机", "frame_ui_tip_hook", KzLayerUpgradeTips::open_hook},
        {"SYS_XINMO", "心魔试炼", "frame_ui_tip_pratice", KzLayerUpgradeTips::open_xinmo},
        {"SYS_ELITE_ECTYPE", "精英魔王", "frame_ui_tip_pratice", open_normal_activity},
    };
    return rows;
}

KzLayerEXPTip::KzLayerEXPTip() {
    name_ = "KzLayerEXPTip";
    config_view("经验提升", "通过以来方法来获取经验！", &prop_exp_tip());
}
