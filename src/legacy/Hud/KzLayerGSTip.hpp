#pragma once
// The combat-power dialog ("战斗力提升"): ways to grow stronger; opened by itself in the first
// town after a lost battle.
#include "src/legacy/Hud/KzLayerUpgradeTips.hpp"

const KzUpgradeTipTable& prop_gs_tip();

class KzLayerGSTip : public KzLayerUpgradeTips {
public:
    KzLayerGSTip();
};
