#pragma once
// The experience dialog ("经验提升"): ways to gain experience; opened from the quest tracker
// while no quest is there to follow.
#include "src/legacy/Hud/KzLayerUpgradeTips.hpp"

const KzUpgradeTipTable& prop_exp_tip();

class KzLayerEXPTip : public KzLayerUpgradeTips {
public:
    KzLayerEXPTip();
};
