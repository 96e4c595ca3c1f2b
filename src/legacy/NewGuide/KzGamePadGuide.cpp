/*
 * Builds the ring and the hand as children of one layer and keeps both on guide_pos_. create
 * registers the touch handler; config_guide then adds ring and hand and places them, while a
 * caller using do_click_guide alone must follow it with move_to.
 */
#include "src/legacy/NewGuide/KzGamePadGuide.hpp"

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/NewGuide/KzFrameLoop.hpp"

namespace {

constexpr double kFrameDelay = 0.15;

}  // namespace

std::shared_ptr<KzGamePadGuide> KzGamePadGuide::create(const LegacyPoint& pos) {
    auto guide = std::make_shared<KzGamePadGuide>(pos);
    guide->listen();
    return guide;
}

KzGamePadGuide::KzGamePadGuide(const LegacyPoint& pos) : guide_pos_(pos) {
    name_ = "KzGamePadGuide";
}

void KzGamePadGuide::listen() {
    // Registered above the gamepad, and never claiming: every touch reaches the control below.
    set_enable_touch(true);
    register_touch_handler([](const std::string&, double, double, int) { return false; }, TOUCH_LAYER_GUIDE);
}

void KzGamePadGuide::config_guide() {
    // The plist has to be loaded before the ring is built, since looping_sprite looks its frames
    // up by name.
    KzUtil::add_sprite_frames_with_file(std::string(RESOURCE_PATH) + "topeffect/guide_effect.plist");
    KzCache::add_cache(std::string(RESOURCE_PATH) + "topeffect/guide_effect.plist");
    KzCache::add_cache(std::string(RESOURCE_PATH) + "topeffect/guide_effect.png");
    guidebg_ = KzFrameLoop::looping_sprite(KzFrameLoop::numbered("guide_effect", 1, 15, 1), kFrameDelay);
    add_child(guidebg_);
    do_click_guide();
    move_to(guide_pos_);
}

void KzGamePadGuide::do_click_guide() {
    // A repeated call replaces the old hand, so two never show together.
    if (guidesprite_) guidesprite_->remove_from_parent();
    guidesprite_ = std::make_shared<KzSprite>();
    guidesprite_->set_sprite_from_frame_name("frameui_guide_hand");
    // This anchor puts a corner of the picture, not its centre, on the guide's point.
    guidesprite_->set_anchor_point(0, 1);
    add_child(guidesprite_, 1);
    KzFrameLoop::pulse(*guidesprite_);
}

void KzGamePadGuide::move_to(const LegacyPoint& pos) {
    // Stored even when neither sprite exists, so a later config_guide starts from the newest
    // point.
    guide_pos_ = pos;
    if (guidebg_) guidebg_->set_position(pos.x, pos.y);
    if (guidesprite_) guidesprite_->set_position(pos.x, pos.y);
}
