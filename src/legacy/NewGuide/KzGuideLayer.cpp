/*
 * Covers the screen with a translucent layer that lets touches through only inside a target
 * circle, and shows a sparkle note at a given point. The circle lives in the clip node and
 * set_guide_position moves it together with the ring, so the touch test matches what the player
 * sees. The note follows the tutorial controller's lock to show or hide itself. Both layers are
 * made through create, because build calls shared_from_this and so needs an object already owned
 * by a shared_ptr.
 */
#include "src/legacy/NewGuide/KzGuideLayer.hpp"

#include <cmath>

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/NewGuide/KzFrameLoop.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"

namespace {

constexpr double kFrameDelay = 0.15;
constexpr double kRingScale = 0.8;
constexpr double kSparkleScale = 0.6;

}  // namespace

// ---- the target ----

KzGuideClipNode::KzGuideClipNode() {
    name_ = "KzGuideClipNode";
}

// The edge counts as inside: with the centre at (100, 100) and a radius of 50, the point (130,
// 140) lies exactly 50 away and is accepted.
bool KzGuideClipNode::is_in_pos(double x, double y) {
    return std::hypot(x - stencil_.x, y - stencil_.y) <= fradius_;
}

// ---- the guide layer ----

std::shared_ptr<KzGuideLayer> KzGuideLayer::create() {
    auto layer = std::make_shared<KzGuideLayer>();
    layer->build();
    return layer;
}

KzGuideLayer::KzGuideLayer() {
    name_ = "KzGuideLayer";
}

void KzGuideLayer::build() {
    auto cover =
        std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 80}, g_screen_width, g_screen_height + 100);
    cover->set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    add_child(cover);
    clipnode_ = std::make_shared<KzGuideClipNode>();
    add_child(clipnode_);
    show_guide_effect();
    // Runs after show_guide_effect so that the new ring is moved onto the clip node's starting
    // point.
    set_guide_position(clipnode_->get_stencil_position());

    // A shared pointer captured here would let the handler keep its own layer alive.
    const std::weak_ptr<KzGuideLayer> weak = std::static_pointer_cast<KzGuideLayer>(shared_from_this());
    set_enable_touch(true);
    register_touch_handler(
        [weak](const std::string& phase, double x, double y, int) {
            auto layer = weak.lock();
            // True claims the touch, so a tap outside the circle stops here; inside it, false lets
            // the control below receive it.
            return layer && phase == PHASE_BEGAN && layer->on_touch_begin(x, y);
        },
        TOUCH_LAYER_GUIDE);
}

void KzGuideLayer::show_guide_effect() {
    KzUtil::add_sprite_frames_with_file(std::string(RESOURCE_PATH) + "topeffect/guide_effect.plist");
    KzCache::add_cache(std::string(RESOURCE_PATH) + "topeffect/guide_effect.png");
    guidebg_ = KzFrameLoop::looping_sprite(KzFrameLoop::numbered("guide_effect", 1, 15, 1), kFrameDelay);
    guidebg_->set_scale(kRingScale);
    add_child(guidebg_, 1);
    hand_ = std::make_shared<KzSprite>();
    hand_->set_sprite_from_frame_name("frameui_guide_hand");
    hand_->set_anchor_point(0, 1);
    // The hand is the ring's child, so it is placed in the ring's own coordinates and moves and
    // scales with it: a ring of 200 by 100 puts it at (100, 50).
    const auto ring = guidebg_->get_content_size().value_or(LegacySize{});
    hand_->set_position(ring.width / 2, ring.height / 2);
    guidebg_->add_child(hand_);
    KzFrameLoop::pulse(*hand_);
}

void KzGuideLayer::set_guide_position(const LegacyPoint& pos) {
    clipnode_->set_stencil_position(pos);
    if (guidebg_) guidebg_->set_position(pos.x, pos.y);
}

bool KzGuideLayer::on_touch_begin(double x, double y) {
    return !clipnode_->is_in_pos(x, y);
}

// ---- the note layer ----

std::shared_ptr<KzNoteLayer> KzNoteLayer::create(const LegacyPoint& pos) {
    auto layer = std::make_shared<KzNoteLayer>(pos);
    layer->build();
    return layer;
}

KzNoteLayer::KzNoteLayer(const LegacyPoint& pos) : note_pos_(pos) {
    name_ = "KzNoteLayer";
}

void KzNoteLayer::build() {
    guidebg_ = KzFrameLoop::looping_sprite(KzFrameLoop::numbered("topeffec_tips_", 1, 11, 1), kFrameDelay);
    guidebg_->set_scale(kSparkleScale);
    guidebg_->set_position(note_pos_.x, note_pos_.y);
    add_child(guidebg_);
    const std::weak_ptr<KzNoteLayer> weak = std::static_pointer_cast<KzNoteLayer>(shared_from_this());
    schedule_update_with_priority([weak](double) {
        if (auto layer = weak.lock()) layer->update_visibility();
    });
}

void KzNoteLayer::update_visibility() {
    auto guide = kz_new_guide();
    // Hidden only while a guide exists and its lock is on; with no guide the note shows.
    set_visible(!(guide && guide->get_uilock()));
}
