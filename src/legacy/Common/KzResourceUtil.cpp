#include "src/legacy/Common/KzResourceUtil.hpp"

#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzResourceUtil {
namespace {

// A sprite of the frame; an empty sprite (and an "[ERR]" line) when the frame cache
// lacks it, so a missing sheet shows nothing instead of breaking the window.
std::shared_ptr<engine::Sprite> frame_sprite(const std::string& name) {
    auto sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (sprite) return sprite;
    trace("[ERR][KzResourceUtil] sprite frame not found: " + name);
    return engine::Sprite::create();
}

// Vertical stretch of a sprite to `height`; 1 for a sprite without height.
double stretch(const engine::Sprite& sprite, double height) {
    const double natural = sprite.getContentSize().height;
    return natural > 0 ? height / natural : 1.0;
}

struct BadgeLayout {
    const char* frame;
    double digit_x;  // x of digit 0; digit i (from 1) is at digit_x * res + 10 * i
    double digit_y;
};

std::shared_ptr<engine::Sprite> create_badge(int level, double res, const BadgeLayout& layout) {
    std::vector<int> digits;
    if (level >= 10) {
        digits = {level / 10, level % 10};
    } else {
        digits = {level};
    }
    auto badge = frame_sprite(layout.frame);
    badge->setPosition((digits.size() == 2 ? 17 : 21) * res, 28 * res);
    for (size_t i = 0; i < digits.size(); ++i) {
        auto digit = frame_sprite("vip_level_" + std::to_string(digits[i]));
        digit->setPosition(layout.digit_x * res + 10.0 * static_cast<double>(i + 1), layout.digit_y * res);
        badge->addChild(digit);
    }
    return badge;
}

}  // namespace

void config_frame_by_three_part_1(engine::Node& layer, const KzStripPieces& pieces, double width,
                                  double height, const engine::Vec2& centre) {
    const std::string right_name = pieces.right ? *pieces.right : pieces.left;
    auto left = engine::Sprite::createWithSpriteFrameName(pieces.left);
    auto right = engine::Sprite::createWithSpriteFrameName(right_name);
    auto middle = engine::Sprite::createWithSpriteFrameName(pieces.centre);
    if (!left || !right || !middle) {
        // Half a strip would be drawn wrong: a strip with a missing piece draws nothing.
        trace("[ERR][KzResourceUtil] config_frame_by_three_part_1, sprite frame not found among: " +
              pieces.left + ", " + pieces.centre + ", " + right_name);
        return;
    }
    const double w = left->getContentSize().width;
    left->setPosition(centre.x - (width - w) / 2, centre.y);
    left->setScaleY(stretch(*left, height));

    if (!pieces.right) right->setFlippedX(true);
    right->setPosition(centre.x + (width - w) / 2, centre.y);
    right->setScaleY(stretch(*left, height));

    const double c = middle->getContentSize().width;
    const double scale_x = c > 0 ? width / c - 2 : -1;
    korin::kzAssert(scale_x >= 0, "frame's width too small");
    middle->setPosition(centre);
    middle->setScaleX(scale_x);
    middle->setScaleY(stretch(*middle, height));

    layer.addChild(left);
    layer.addChild(right);
    layer.addChild(middle);
}

std::shared_ptr<engine::Sprite> create_level_sprite(int level, double res) {
    return create_badge(level, res, {"frameui_lv", 22, 8});
}

std::shared_ptr<engine::Sprite> create_vip_level_sprite(int level, double res) {
    return create_badge(level, res, {"vip_level_logo", 44, 9});
}

}  // namespace KzResourceUtil

static KzModuleRegistrar registrar("legacy.Common.KzResourceUtil", [] { return std::any{}; });
