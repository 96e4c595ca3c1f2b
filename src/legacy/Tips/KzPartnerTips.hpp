#pragma once
// The tip of an item a partner wears: the bag tip's item block (name, description, the
// equipment's levels, attributes, jobs, gems and engraving, the price) without any button.
// Another player's partner gets the same content.
#include "src/legacy/Tips/KzBagTips.hpp"

class KzPartnerTips : public KzBagTips {
public:
    static constexpr double TIPS_PARTNER_WIDTH = 400;
    static constexpr double TIPS_PARTNER_HEIGHT = 420;
    static constexpr int TIPS_PARTNER_TYPE_OWNER = 1;
    static constexpr int TIPS_PARTNER_TYPE_OTHER = 2;

    KzPartnerTips(double width, double height, int priority = TOUCH_LAYER_TIPS,
                  int tips_type = TIPS_PARTNER_TYPE_OWNER);

    void config_partner_tips(int partner_id, const KzItemVoPtr& item);

    int tips_type_;
};
