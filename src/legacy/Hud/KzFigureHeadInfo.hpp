#pragma once
// The player header in the top-left corner of the town HUD: the own portrait (a tap slides
// the HUD's bottom bar away and back), the main partner's combat power, the own level and VIP
// level (a tap on the VIP mark opens the VIP window). It follows its numbers through attribute-change callbacks.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;
class KzSprite;

class KzFigureHeadInfo : public KzLayer {
public:
    static std::shared_ptr<KzFigureHeadInfo> create();
    KzFigureHeadInfo();

    // "<level>级".
    void set_level(int level);
    // Replaces the VIP digits beside the logo.
    void set_vip(int vip);
    // The VIP digits of a level: "vip_level_<n>" below 10, the tens digit's picture with the
    // units digit's attached to its right from 10.
    static std::shared_ptr<KzSprite> config_vip_level(int vip);

    std::shared_ptr<KzButton> portrait_;
    std::shared_ptr<KzLabelTTF> gs_num_;
    std::shared_ptr<KzLabelTTF> level_num_;
    std::shared_ptr<KzSprite> viplogo_;
    // Over the VIP mark and its digits: opens the VIP window.
    std::shared_ptr<KzButton> vip_button_;
    std::shared_ptr<KzSprite> vip_level_1_;

private:
    void build();
};
