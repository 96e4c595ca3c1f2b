/*
 * Eases the battle floor towards the focused element and shows or hides the exit arrow.
 * update_map() deals with the arrow and the arrival at the exit first, so both still happen when
 * there is no focus; only then does it move the camera. The arrow sprite is made when first
 * needed, on the top layer rather than on the floor, and is afterwards only switched on and off.
 */
#include "src/legacy/Battle/KzBattleMap.hpp"

#include <algorithm>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleHudContext.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleMap::KzBattleMap(UIRecord data) : UILayer(std::move(data)) {
    set_touch_children(false);
}

void KzBattleMap::set_focus(std::shared_ptr<KzBattleElement> element) {
    focus_ = std::move(element);
}

void KzBattleMap::update_map(double delta) {
    check_go();
    KzBattleHudContext* context = KzBattleHudContext::from(context_);
    if (context && context->has_arrive_at_exit()) context->arrive_at_exit();
    auto parent = get_parent();
    if (!focus_ || !parent) return;

    const double screen = parent->get_width();
    // With screen 960, focus 1000, scroll -400 and delta 0.1 the focus stands at 600, 120 right of
    // the centre, so the scroll goes by -120 * 0.6 to -472.
    const double scroll = get_x() - offset_x_;
    const double focus = focus_->get_x();
    // Not limited to the distance: a long frame overshoots, and the limits below apply.
    double next = scroll + (screen / 2 - (focus + scroll)) * delta * 6;
    // Scroll stays between screen - width_ and 0. The lower limit comes last and so wins on a
    // floor narrower than the screen: width 800 on 960 gives 160.
    next = std::min(next, 0.0);
    next = std::max(next, -(width_ - screen));
    set_x(next + offset_x_);
}

bool KzBattleMap::in_battle_screen_x(double x) {
    KzBattleHudContext* context = KzBattleHudContext::from(context_);
    auto stage = context ? context->get_stage() : nullptr;
    if (!stage) return false;
    const UIBounds& bounds = stage->get_solution_bounds();
    const double on_screen = get_x() + x;
    return on_screen >= bounds.left && on_screen <= bounds.right;
}

void KzBattleMap::show_next_room_arrows() {
    is_showing_tips_ = true;
}

// Hides the sprite only; while is_showing_tips_ stays set, the next check_go() may show it again.
void KzBattleMap::hide_arrows_direction() {
    if (arrows_sprite_) arrows_sprite_->set_visible(false);
}

void KzBattleMap::check_go() {
    if (is_showing_tips_) show_arrows_direction();
}

void KzBattleMap::show_arrows_direction() {
    KzBattleHudContext* context = KzBattleHudContext::from(context_);
    auto exiter = context ? context->get_stage_exiter() : nullptr;
    if (!exiter) return;
    if (!arrows_sprite_) {
        auto mng = kz_layer_mng();
        auto top = mng ? mng->get_layer(SHOW_LAYER_TOP) : nullptr;
        if (!top) return;
        const auto size = top->get_content_size().value_or(LegacySize{});
        arrows_sprite_ =
            play_animation(*top, KzResourceName::ARROWS_EFFECT, 0.6, size.width - 150, size.height / 2 + 150);
        if (!arrows_sprite_) return;
    }
    // A visibility that was never set counts as hidden. The sprite is touched only when its state
    // has to change.
    const bool shown = arrows_sprite_->get_is_visible().value_or(false);
    const bool exit_on_screen = in_battle_screen_x(exiter->get_point_positionX());
    if (!shown && !exit_on_screen)
        arrows_sprite_->set_visible(true);
    else if (shown && exit_on_screen)
        arrows_sprite_->set_visible(false);
}

std::shared_ptr<KzSprite> KzBattleMap::play_animation(KzNode& parent, const KzAnimationFrames& frames,
                                                      double time, double x, double z) {
    std::vector<std::shared_ptr<engine::SpriteFrame>> found;
    for (const auto& name : frames.frames)
        if (auto frame = kz_sprite_frame(name)) found.push_back(std::move(frame));
    if (found.empty()) return nullptr;
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_frame(found.front());
    sprite->set_position(x, z + frames.offset_z.value_or(0));
    parent.add_child(sprite);
    // The time is shared by the frames found, not the names listed: 0.6 s with 3 of 4 frames
    // loaded shows each for 0.2 s.
    auto animation = engine::Animation::createWithSpriteFrames(found, time / double(found.size()));
    sprite->run_action(engine::RepeatForever::create(engine::Animate::create(animation)));
    return sprite;
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleMap", [] { return std::any{}; });
