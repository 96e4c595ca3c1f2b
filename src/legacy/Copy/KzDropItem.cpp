/*
 * Builds a touchable drop picture and opens its tip. The touch callback tests the point, then
 * hands it to show_tip.
 */
#include "src/legacy/Copy/KzDropItem.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"

KzDropItem::KzDropItem(const std::string& frame_type, const std::string& pic1, KzItemVoPtr item, int priority)
    : item_(std::move(item)) {
    name_ = "KzDropItem";
    // A picture file is marked for the texture cache's next sweep as it loads.
    if (frame_type == "png")
        set_sprite_from_file(pic1);
    else
        set_sprite_from_frame_name(pic1);
    layer_ = KzLayer::add_touch_layer(
        *this,
        [this](const std::string& phase, double x, double y, int) {
            // Only a touch that begins inside the picture is claimed; every other phase or point
            // answers false and opens nothing.
            if (phase != PHASE_BEGAN || !is_in_pos(x, y)) return false;
            show_tip(x, y);
            return true;
        },
        priority);
}

void KzDropItem::show_tip(double x, double y) {
    auto tips = std::make_shared<KzBagTips>(TIP_WIDTH, TIP_HEIGHT, TOUCH_LAYER_TIPS);
    // The qualified call runs the base class's positioning, even where KzBagTips has its own.
    tips->KzTipsView::set_tips_position({x, y});
    if (auto layers = kz_layer_mng()) layers->add_tips_2(tips);
}
