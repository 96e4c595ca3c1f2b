/*
 * Draws a gift card that consists of a centred title chosen by the gift number.
 */
#include "src/legacy/Tips/KzVIPGiftTips.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

KzVIPGiftTips::KzVIPGiftTips(double width, double height, int priority)
    : KzTipsView(width, height, priority) {
    name_ = "KzVIPGiftTips";
    config_tips();
}

void KzVIPGiftTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

std::string KzVIPGiftTips::title(int gift) {
    return gift == 0 ? "首充奖励" : "VIP " + std::to_string(gift) + " 奖励";
}

// Call it once per card: each call adds another title label and leaves an earlier one in place.
void KzVIPGiftTips::config_vip_gift(int gift) {
    gift_ = gift;
    auto label = std::make_shared<KzLabelTTF>(title(gift), "Arial", 26.0);
    label->set_color(KzColor::create(KzColor::TITLE));
    label->set_position(width_ / 2, height_ - 30);
    add_child(label, 2);
}
