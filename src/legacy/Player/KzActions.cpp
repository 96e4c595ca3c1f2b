/*
 * Turns an action kind into a clip name, and the clip's cached frames into an action a sprite can
 * run. get_player_action asks clip_name for the clip and frame_name for each cache key, loads the
 * sheet if needed, then chains callbacks, flip and animation. It keeps no state of its own; loaded
 * frames live in the shared frame cache.
 */
#include "src/legacy/Player/KzActions.hpp"

#include <cstdio>
#include <vector>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzActions {

namespace {

bool has_own_skill_clips(int res_id) {
    for (int id : {1, 10, 17, 46, 47, 48})
        if (id == res_id) return true;
    return false;
}

}  // namespace

std::string clip_name(int res_id, int kind) {
    switch (kind) {
        case ACTION_FIGHT_BREATH:
        case ACTION_FIGHT_BREATH_2:
            return "fightbreath";
        case ACTION_ATTACK:
            return "attack";
        case ACTION_BEHIT:
            return "behit";
        case ACTION_WALK:
            return "walk";
        case ACTION_SKILL:
            return has_own_skill_clips(res_id) ? "skill" : "attack";
        case ACTION_SIT:
            return has_own_skill_clips(res_id) ? "sit" : "fightbreath";
        case ACTION_BREATH:
            return "breath";
        default:
            return "";
    }
}

// Frame 3 of "walk" for resource 10 gives "act_10_walk_0003"; these strings must match the frame
// names inside the sheets.
std::string frame_name(int res_id, const std::string& clip, int frame) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", frame);
    return "act_" + std::to_string(res_id) + "_" + clip + "_" + number;
}

engine::ActionPtr get_player_action(int res_id, int kind, bool flip, std::function<void()> begin,
                                    std::function<void()> end) {
    const std::string clip = clip_name(res_id, kind);
    if (clip.empty()) return nullptr;
    auto& frames_cache = engine::SpriteFrameCache::instance();
    // Frame 0 stands for the whole sheet: when it is cached, nothing is loaded or marked for
    // release again.
    if (!frames_cache.getSpriteFrameByName(frame_name(res_id, clip, 0))) {
        const std::string sheet =
            std::string(RESOURCE_PATH) + "partner/" + std::to_string(res_id) + "_" + clip;
        frames_cache.addSpriteFramesWithFile(sheet + ".plist");
        KzCache::add_cache(sheet + ".plist");
        KzCache::add_cache(sheet + ".png");
    }
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    // Frames must be numbered without gaps, because the first miss ends the clip. With 0000 to
    // 0005 present it has six frames and lasts 0.6 s.
    for (int i = 0; i < MAX_FRAMES; ++i) {
        auto frame = frames_cache.getSpriteFrameByName(frame_name(res_id, clip, i));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }

    std::vector<engine::FiniteActionPtr> steps;
    if (begin) steps.push_back(engine::CallFunction::create(std::move(begin)));
    // The flip is a step of the sequence because the sprite is known only once the action runs; a
    // target that is not a Sprite stays as it is.
    steps.push_back(engine::CallFunction::create([flip](engine::Node* target) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(target)) sprite->setFlippedX(flip);
    }));
    steps.push_back(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, FRAME_SECONDS)));
    if (end) steps.push_back(engine::CallFunction::create(std::move(end)));
    auto sequence = engine::Sequence::create(std::move(steps));
    // The clip name decides, not the kind: a skill that falls back to "attack" plays once, while a
    // real "skill" clip loops, and its begin and end callbacks run again in every round.
    if (clip == "attack" || clip == "behit") return sequence;
    return engine::RepeatForever::create(sequence);
}

}  // namespace KzActions

static KzModuleRegistrar registrar(KzActions::MODULE, [] { return std::any{}; });
