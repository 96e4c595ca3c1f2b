/*
 * Fills the combat-power dialog in the constructor, passing two texts and a fixed table of rows to
 * the inherited config_view.
 */
#include "src/legacy/Hud/KzLayerGSTip.hpp"

#include "src/legacy/Hud/KzUIConfig.hpp"

const KzUpgradeTipTable& prop_gs_tip() {
    // Static because config_view receives its address, which must outlive the constructor call.
    static const KzUpgradeTipTable rows{
        {"SYS_STRENTHEN", "神兵强化", "frame_ui_tip_equip", open_stove},
        {std::nullopt, "技能升级", "frame_ui_tip_skill", open_skill},
        {"SYS_FATE", "星魂吞噬", "frame_ui_tip_destiny", open_destiny},
        {std::nullopt, "伙伴助战", "frameui/partner_btn.png", open_brother, true},
    };
    return rows;
}

KzLayerGSTip::KzLayerGSTip() {
    name_ = "KzLayerGSTip";
    config_view("战斗力提升", "又战败了吗？通过以来方法来提高战斗力吧！", &prop_gs_tip());
}
