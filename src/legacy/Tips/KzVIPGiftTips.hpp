#pragma once
// The title of a gift: "首充奖励" for the first-recharge gift (0), else "VIP <n> 奖励".
#include <string>

#include "src/legacy/Misc/KzTipsView.hpp"

class KzVIPGiftTips : public KzTipsView {
public:
    static constexpr double TIPS_VIPGIFT_WIDTH = 400;
    static constexpr double TIPS_VIPGIFT_HEIGHT = 300;

    KzVIPGiftTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    void set_tips_position(const LegacyPoint& pos) override;
    void config_vip_gift(int gift = 0);
    static std::string title(int gift);

    int gift_ = 0;
};
