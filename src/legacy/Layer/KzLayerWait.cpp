/*
 * Assembles the whole overlay in its constructor and keeps no members of its own: a touch handler,
 * a dimming layer, a looping spinner and a caption. The children run their own actions from then
 * on, so whoever owns the layer need only add and remove it.
 */
#include "src/legacy/Layer/KzLayerWait.hpp"

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
// If all 11 frames are found, one loop of the spinner takes 11 * 0.15 = 1.65 s.
constexpr double kSpinnerFrameTime = 0.15;
constexpr int kSpinnerFrames = 11;
}  // namespace

KzLayerWait::KzLayerWait() {
    set_enable_touch(true);
    // Returning true for the began phase claims the touch. The lambda captures nothing, so unlike
    // a window's handler it needs no life token.
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_TOP);
    const double res = g_res;
    const LegacyPoint center = g_pos_center;

    auto dim = std::make_shared<KzLayerColor>(makeColor4(0, 0, 0, 0), g_screen_width + 100 * res,
                                              g_screen_height + 100 * res);
    dim->set_position(0, 0);
    add_child(dim);
    dim->run_action(engine::FadeTo::create(0.1, 50));

    auto spinner = std::make_shared<KzSprite>();
    spinner->set_sprite_from_frame_name(KzResourceName::WAIT_SPINNER);
    spinner->set_scale(0.4);
    spinner->set_position(center.x, center.y + 50 * res);
    add_child(spinner);
    auto frames = KzUtil::numbered_frames("topeffec_tips_", kSpinnerFrames);
    // With no frames in the cache the spinner stays a still picture, and no empty animation is
    // built.
    if (!frames.empty()) {
        auto animation = engine::Animation::createWithSpriteFrames(frames, kSpinnerFrameTime);
        spinner->run_action(engine::RepeatForever::create(engine::Animate::create(animation)));
    }

    auto label = std::make_shared<KzLabelTTF>("请等待", "Arial", 20);
    label->set_color(KzColor::create(KzColor::NORMAL));
    label->set_position(center.x, center.y);
    add_child(label);

    // Both are made invisible before FadeIn so they do not flash at full opacity first. On the
    // spinner the fade runs alongside the endless frame loop.
    spinner->set_opacity(0);
    label->set_opacity(0);
    spinner->run_action(engine::FadeIn::create(0.2));
    label->run_action(engine::FadeIn::create(0.2));
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerWait", [] { return std::any{}; });
