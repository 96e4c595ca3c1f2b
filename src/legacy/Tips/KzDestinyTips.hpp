#pragma once
// The tip of a fate orb: its name; for an orb that can be worn its level, its experience
// against the next level's ("???" at the top level) and the attribute of its level; for an
// experience orb the experience it gives when devoured and its description.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Misc/KzTipsView.hpp"

class KzDestinyTips : public KzTipsView {
public:
    static constexpr double TIPS_DESTINY_WIDTH = 250;
    static constexpr double TIPS_DESTINY_HEIGHT = 200;

    KzDestinyTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    void set_tips_position(const LegacyPoint& pos) override;
    void config_destiny_tips(const KzDestinyOrb& orb);

    // The lines under the name: label and value, in order.
    static std::vector<std::pair<std::string, std::string>> lines(const KzDestinyOrb& orb);
    // The star chart's tap on an orb: the tip at the orb, shown in the tip layer.
    static std::shared_ptr<KzDestinyTips> open(const KzDestinyOrb& orb, const LegacyPoint& at);
};
