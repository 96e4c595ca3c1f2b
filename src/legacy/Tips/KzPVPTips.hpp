#pragma once
// The rules of cross-server fights: the title "跨服玩法" and the five rule lines, the n-th
// centred 80 x n points below the top.
#include <string>
#include <vector>

#include "src/legacy/Misc/KzTipsView.hpp"

// The five rule lines of cross-server fights, in the order shown.
struct KzCrossServerFightDesc {
    std::string desc;
};
const std::vector<KzCrossServerFightDesc>& CROSS_SERVER_FIGHT_DESC();

class KzPVPTips : public KzTipsView {
public:
    static constexpr double TIPS_PVP_WIDTH = 400;
    static constexpr double TIPS_PVP_HEIGHT = 300;
    // The size the rules button of the cross-server window shows it at.
    static constexpr double SHOWN_WIDTH = 600;
    static constexpr double SHOWN_HEIGHT = 480;

    KzPVPTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    void set_tips_position(const LegacyPoint& pos) override;
    void config_pvp_gift();

    // The rules button ("玩法说明") of the cross-server window: the tip centred across the
    // screen, shown in the tip layer.
    static std::shared_ptr<KzPVPTips> open();

    std::vector<std::shared_ptr<KzNode>> lines_;
};
