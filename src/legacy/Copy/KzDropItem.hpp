#pragma once
// A touchable picture of a stage's drop: a touch that begins on it opens an item tip at the
// touch point, as the second tip, so the tip shown before stays open.
#include <memory>
#include <string>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

class KzLayer;

class KzDropItem : public KzSprite {
public:
    static constexpr double TIP_WIDTH = 200, TIP_HEIGHT = 200;

    // frame_type "png": pic1 is a picture file; any other kind: the name of a sprite frame.
    KzDropItem(const std::string& frame_type, const std::string& pic1, KzItemVoPtr item,
               int priority = TOUCH_LAYER_VIEW);

    // Opens the item tip with its top-right corner at the point.
    void show_tip(double x, double y);

    KzItemVoPtr item_;  // kept; the tip opens without it
    std::shared_ptr<KzLayer> layer_;
};
