/*
 * Builds a portal from one exit entry and tests whether a point lies in its trigger area. The
 * entry's tile becomes map pixels, which are kept and also place the sprite before its looping
 * animation starts. The hit test reads the node's current world position, so its points must be
 * world points, not map pixels.
 */
#include "src/legacy/Player/KzMapExit.hpp"

#include <string>
#include <vector>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

std::shared_ptr<KzMapExit> KzMapExit::create(const KzSceneExit& entry, const KzSceneRecord& record) {
    auto exit = std::make_shared<KzMapExit>();
    exit->enter_id_ = static_cast<int>(entry.id);
    exit->x_ = KzTileUtil::changeX_to_pixs(static_cast<double>(entry.x));
    exit->y_ = KzTileUtil::changeY_to_pixs(static_cast<double>(entry.y), static_cast<double>(record.height));
    // The sheet is loaded when its first frame is not found, so further exits reuse the frames
    // already there.
    if (!KzUtil::get_sprite_frame_by_name("act_exit_0000")) KzUtil::add_sprite_frames_with_file("exit/act_exit.plist");
    exit->set_sprite_from_frame_name("act_exit_0000");
    exit->set_anchor_point(0.5, 0.5);
    exit->set_position(exit->x_, exit->y_);
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (int i = 0; i < 16; ++i) {
        auto frame = KzUtil::get_sprite_frame_by_name("act_exit_000" + std::to_string(i));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    if (!frames.empty())
        exit->run_action(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.15))));
    return exit;
}

bool KzMapExit::is_in_pos(double x, double y) {
    auto size = get_content_size();
    auto anchor = get_anchor_point();
    auto p = convert_to_world_space({0, 0});
    if (!size || !anchor || !p) return false;
    // convert_to_world_space answers the anchor point's world position.
    const double w = size->width, h = size->height, ax = anchor->x, ay = anchor->y;
    // A 160 by 160 sprite with a centred anchor at (300, 200) accepts x between 280 and 320 and y
    // between 160 and 220.
    return p->x - (w / 4) * ax < x && x < p->x + (w / 4) * (1 - ax) && p->y - (h / 2) * ay < y &&
           y < p->y + (h / 4) * (1 - ay);
}
