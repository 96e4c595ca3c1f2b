/*
 * Builds endlessly repeating effects: numbered makes the frame names, looping_sprite turns such
 * names into an animated sprite, and pulse animates a node's scale.
 */
#include "src/legacy/NewGuide/KzFrameLoop.hpp"

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace KzFrameLoop {

std::vector<std::string> numbered(const char* prefix, int first, int last, int digits) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        std::string number = std::to_string(i);
        // With digits 2, 7 becomes "07" and 12 stays as it is; longer numbers are never cut.
        if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
        names.push_back(prefix + number);
    }
    return names;
}

std::shared_ptr<KzSprite> looping_sprite(const std::vector<std::string>& names, double delay) {
    auto sprite = std::make_shared<KzSprite>();
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (const auto& name : names) {
        auto frame = KzUtil::get_sprite_frame_by_name(name);
        // If names 1 to 3 are loaded and 4 is not, the loop has three frames even when 5 exists.
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) return sprite;
    sprite->set_frame(frames.front());
    auto animation = engine::Animation::createWithSpriteFrames(frames, delay);
    sprite->run_action(engine::RepeatForever::create(engine::Animate::create(animation)));
    return sprite;
}

void pulse(KzNode& node) {
    // ScaleTo ends each cycle at exactly 1, so the ScaleBy steps do not accumulate; a node given
    // another scale loses it in the first cycle.
    node.run_action(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleBy::create(0.05, 0.95), engine::ScaleTo::create(0.125, 1)})));
}

}  // namespace KzFrameLoop
