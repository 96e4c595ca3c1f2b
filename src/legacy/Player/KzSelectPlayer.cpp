/*
 * Builds the role-selection figure, its hit test and the looping ring under it, using a frame-loop
 * helper that other code can call too.
 */
#include "src/legacy/Player/KzSelectPlayer.hpp"

#include <set>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

std::shared_ptr<KzSprite> kz_looping_frames(const std::string& prefix, int first, int last,
                                            double per_frame) {
    // Static, so a missing frame is logged once for the whole run and not again on each call.
    static std::set<std::string> reported;
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (int i = first; i <= last; ++i) {
        const std::string name = prefix + std::to_string(i);
        if (auto f = KzUtil::get_sprite_frame_by_name(name))
            frames.push_back(std::move(f));
        else if (reported.insert(name).second)
            engine::log("[ERR] [KzSprite] no sprite frame \"" + name + "\": the animation goes without it");
    }
    auto sprite = std::make_shared<KzSprite>();
    // With no frames, front() would be undefined, so the sprite is returned without picture or
    // action.
    if (frames.empty()) return sprite;
    sprite->set_frame(frames.front());
    sprite->run_action(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, per_frame))));
    return sprite;
}

std::shared_ptr<KzSelectPlayer> KzSelectPlayer::create(int oid, std::shared_ptr<KzPlayerModel> model) {
    std::shared_ptr<KzSelectPlayer> figure(new KzSelectPlayer(oid, std::move(model)));
    // The name is set after init, so it replaces any name given there.
    figure->init();
    figure->name_ = "KzSelectPlayer";
    return figure;
}

bool KzSelectPlayer::is_in_pos(double x, double y) {
    const LegacyPoint o = world_origin();
    // The bounds are exclusive: with the origin at (400, 200), x must lie between 300 and 500 and
    // y between 120 and 500.
    return o.x - 100 < x && x < o.x + 100 && o.y - 80 < y && y < o.y + 300;
}

void KzSelectPlayer::show_select_role_effect() {
    // Four frames at 0.15 seconds make one turn of 0.6 seconds.
    auto ring = kz_looping_frames("select_role_effec_tips_", 0, 3, 0.15);
    ring->set_position(0, -50);
    add_child(ring);
}
