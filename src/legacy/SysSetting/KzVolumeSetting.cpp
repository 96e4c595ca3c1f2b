/*
 * Draws a horizontal slider and turns dragging of its knob into a fraction. The constructor stacks
 * a stretched bar, the fill, two end caps, the knob and the label, then registers the touch
 * handler. A drag runs from that handler through update_volume, which stores the fraction, moves
 * fill and knob and calls the registered function. begin_point_ holds the last touch position
 * while a drag is on and is empty otherwise.
 */
#include "src/legacy/SysSetting/KzVolumeSetting.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

LegacySize size_of(const KzNode& node) {
    // A node without a content size counts as 0 by 0. The callers test the width before they
    // divide by it or hit-test with it.
    return node.get_content_size().value_or(LegacySize{0, 0});
}

}  // namespace

KzVolumeSetting::KzVolumeSetting(double width, std::string desc) : width_(width), desc_(std::move(desc)) {
    bg_ = frame_sprite(KzLoginFrames::SETTING_VOLUME_CENTER);
    const LegacySize bar = size_of(*bg_);
    height_ = bar.height;
    // The picture is stretched to the asked width: 200 over a picture 50 wide gives a scale of 4.
    if (bar.width > 0) bg_->set_scaleX(width_ / bar.width);
    bg_->set_anchor_point(0, 0.5);
    bg_->set_position(0, 0);
    add_child(bg_);

    proce_ =
        kz_make_progress(KzLoginFrames::SETTING_VOLUME_NR_CENTER, KzProgressType::BAR, 0, {0, 0.5}, {1, 0});
    // The progress timer is an engine node, so it is wrapped in a KzNode to be scaled and placed
    // like the rest. proce_ is kept as well, for setPercentage.
    proce_node_ = std::make_shared<KzNode>();
    proce_node_->set_core(proce_);
    const double fill_w = proce_->getContentSize().width;
    if (fill_w > 0) proce_node_->set_scaleX(width_ / fill_w);
    proce_node_->set_anchor_point(0, 0.5);
    proce_node_->set_position(0, 0);
    add_child(proce_node_, 1);

    top1_ = frame_sprite(KzLoginFrames::SETTING_VOLUME_LR);
    top1_->set_flipX(true);
    top1_->set_anchor_point(1, 0.5);
    top1_->set_position(0, 0);
    add_child(top1_, 2);
    top2_ = frame_sprite(KzLoginFrames::SETTING_VOLUME_LR);
    top2_->set_anchor_point(0, 0.5);
    top2_->set_position(width_, 0);
    add_child(top2_, 2);

    header_ = frame_sprite(KzLoginFrames::SETTING_VOLUME_HEADER);
    header_->set_position(0, 0);
    add_child(header_, 3);

    label_ = std::make_shared<KzLabelTTF>(desc_, "Arial", 20);
    label_->set_color(KzColor::create(KzColor::TITLE));
    label_->set_anchor_point(1, 0.5);
    label_->set_position(-10 - size_of(*top1_).width, 0);
    add_child(label_, 2);

    const auto alive = life_token();
    register_touch_handler([this, alive](const std::string& phase, double x, double y, int) {
        if (alive.expired()) return false;
        if (phase == PHASE_BEGAN) {
            if (!in_knob(x, y)) return false;
            begin_point_ = LegacyPoint{x, y};
            return true;
        }
        if (phase == PHASE_MOVED && begin_point_) {
            // The knob follows the finger's movement since the last event, so it does not jump to
            // the finger when grabbed off centre. With width_ 200 and the knob at 100, a move of
            // 30 gives 130, 65 percent and a fraction of 0.65.
            const double knob_x = header_->get_point_position().x + (x - begin_point_->x);
            const double percent = std::clamp(width_ > 0 ? knob_x / width_ * 100 : 0.0, 0.0, 100.0);
            update_volume(percent / 100);
            begin_point_ = LegacyPoint{x, y};
        } else if (phase == PHASE_ENDED || phase == PHASE_CANCELLED) {
            begin_point_.reset();
        }
        return false;
    });
    set_enable_touch(true);
}

bool KzVolumeSetting::in_knob(double x, double y) const {
    const LegacySize knob = size_of(*header_);
    // The knob is anchored at its centre.
    const auto centre = header_->convert_to_world_space({0, 0});
    if (!centre || knob.width <= 0) return false;
    // A knob 40 wide and 30 high is hit less than 100 to either side and less than 15 above or
    // below its centre.
    return std::abs(x - centre->x) < knob.width * 5 / 2 && std::abs(y - centre->y) < knob.height / 2;
}

void KzVolumeSetting::update_volume(double fraction) {
    volume_ = fraction;
    if (proce_) proce_->setPercentage(fraction * 100);
    header_->set_position(width_ * fraction, 0);
    if (volume_func_) {
        // A copy is called, so the function may register another one while it runs without
        // destroying itself.
        auto func = volume_func_;
        func(fraction);
    }
}

static KzModuleRegistrar registrar("legacy.SysSetting.KzVolumeSetting", [] { return std::any{}; });
