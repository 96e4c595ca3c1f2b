/*
 * Places a scene exit on the map as a looping portal picture, with a label naming the destination
 * in normal scenes. Both create forms take the scene now on screen and leave position, picture and
 * label to build. The form without a record looks up the one on screen; if there is none, the exit
 * carries its destination id and nothing else. Two separate hit tests follow: a wide one for taps
 * and a narrow one around the anchor point.
 */
#include "src/legacy/Scene/KzExiter.hpp"

#include <string>
#include <vector>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"

namespace {
// A full loop of 16 frames lasts 2.4 seconds.
constexpr double kFrameSeconds = 0.15;
constexpr int kMostFrames = 16;
}  // namespace

std::shared_ptr<KzExiter> KzExiter::create(const KzSceneExit& entry) {
    auto exit = std::make_shared<KzExiter>();
    exit->scene_ = KzSceneOnScreen::node();
    if (const KzSceneRecord* record = KzSceneOnScreen::record()) {
        exit->build(entry, *record);
    } else {
        engine::log("[ERR] [KzExiter] no scene record on screen for the exit to " + std::to_string(entry.id));
        // Without a record there is no map height to place the exit by, so build is skipped.
        exit->enter_id_ = static_cast<int>(entry.id);
    }
    return exit;
}

std::shared_ptr<KzExiter> KzExiter::create(const KzSceneExit& entry, const KzSceneRecord& record) {
    auto exit = std::make_shared<KzExiter>();
    exit->scene_ = KzSceneOnScreen::node();
    exit->build(entry, record);
    return exit;
}

void KzExiter::build(const KzSceneExit& entry, const KzSceneRecord& record) {
    enter_id_ = static_cast<int>(entry.id);
    // Only the address is kept, so the record must outlive the exit.
    prop_scene_ = &record;
    const double height = static_cast<double>(record.height);
    x_ = KzTileUtil::changeX_to_pixs(static_cast<double>(entry.x));
    y_ = KzTileUtil::changeY_to_pixs(static_cast<double>(entry.y), height);
    // A smaller y gives a larger z_: on a map 1000 high, y 300 gives 700 and y 100 gives 900.
    z_ = height - y_;

    // The first frame stands for the whole sheet: if it is already loaded, the file is not read
    // again.
    const std::string& first = KzResourceName::EXITER_LOOP.frames.front();
    if (!KzUtil::get_sprite_frame_by_name(first))
        KzUtil::add_sprite_frames_with_file(std::string(RESOURCE_PATH) + "exit/act_exit.plist");
    // Without its sheet the portal shows a stand-in of its own and still works as an exit: a
    // missing picture must not end the town.
    if (!KzUtil::get_sprite_frame_by_name(first)) engine::log("[ERR] [KzExiter] no exiter resource");
    set_sprite_from_frame_name(first);
    set_anchor_point(0.5, 0.5);
    set_position(x_, y_);

    // Frame i is "act_exit_000" + i; the first missing name ends the loop.
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    // The number is appended without padding, so 0 gives "act_exit_0000" and 12 gives
    // "act_exit_00012".
    for (int i = 0; i < kMostFrames; ++i) {
        auto frame = KzUtil::get_sprite_frame_by_name("act_exit_000" + std::to_string(i));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    // With no frames found there is nothing to animate, and the exit keeps the picture set above.
    if (!frames.empty())
        run_action(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kFrameSeconds))));

    if (record.scene_type == SCENE_TYPE_NORMAL) add_label();
}

void KzExiter::add_label() {
    // A destination missing from the table is shown by its number, so id 12 reads "通往 12".
    const auto* row = prop_scene_overview().get(enter_id_);
    const std::string name = row ? row->name : std::to_string(enter_id_);
    name_ttf_ = std::make_shared<KzLabelTTF>("通往 " + name, std::string("Arial"), 20.0);
    name_ttf_->set_color(KzColor::create(KzColor::TITLE));
    const LegacyPoint centre = get_center();
    name_ttf_->set_position(centre.x, centre.y + 150 * g_res);
    add_child(name_ttf_);
}

// Tests a box three times as wide as the picture but no taller: 100 by 160 is tested as 300 by
// 160. Without a known size no tap hits.
bool KzExiter::tap_target_contains(double x, double y) const {
    const auto size = get_content_size();
    return size && box_contains(x, y, LegacySize{3 * size->width, size->height});
}

bool KzExiter::is_in_pos(double x, double y) {
    auto size = get_content_size();
    auto anchor = get_anchor_point();
    auto p = convert_to_world_space({0, 0});
    if (!size || !anchor || !p) return false;
    // convert_to_world_space answers the anchor point's world position.
    const double w = size->width, h = size->height, ax = anchor->x, ay = anchor->y;
    return p->x - (w / 4) * ax < x && x < p->x + (w / 4) * (1 - ax) && p->y - (h / 2) * ay < y &&
           y < p->y + (h / 4) * (1 - ay);
}

static KzModuleRegistrar registrar("legacy.Scene.KzExiter", [] { return std::any{}; });
