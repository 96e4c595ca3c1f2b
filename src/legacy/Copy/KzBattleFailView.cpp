/*
 * Plays the defeat screen as timed actions on two pictures and ends it through close(), reached by
 * a tap or by the end of the zoom. Two flags guard that one exit: loading_ holds it shut at the
 * start, and closing_ lets it through once. The end callback runs last, after the screen has left
 * its parent.
 */
#include "src/legacy/Copy/KzBattleFailView.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFailView::KzBattleFailView(std::function<void()> end_callback)
    : end_callback_(std::move(end_callback)) {
    register_touch_handler(
        [this](const std::string& phase, double, double, int) {
            // The touch is claimed even when close() ignores it, so an early tap does not reach
            // what lies beneath.
            if (phase != "began") return false;
            close();
            return true;
        },
        TOUCH_LAYER_TIPS);
    set_enable_touch(true);

    const LegacyPoint centre = VisibleRect::center();
    bg_ = std::make_shared<KzSprite>();
    bg_->set_sprite_from_file(std::string(RESOURCE_PATH) + "battle/fail_bg.png");
    bg_->set_position(centre.x, centre.y);
    bg_->set_scale(1.2);
    bg_->set_opacity(0);
    add_child(bg_);
    text_ = std::make_shared<KzSprite>();
    text_->set_sprite_from_file(std::string(RESOURCE_PATH) + "battle/fail_text.png");
    text_->set_position(centre.x, centre.y);
    text_->set_scale(2.5);
    text_->set_opacity(0);
    add_child(text_);

    const auto life = life_token();
    bg_->run_action(engine::FadeIn::create(0.1));
    // The zoom runs beside the fade-in and doubles as the timeout. ZOOM_TIME must stay above
    // LOADING_TIME, or close() would refuse this call and only a tap could end the screen.
    bg_->run_action(engine::Sequence::create(
        {engine::ScaleTo::create(ZOOM_TIME, 1.4), engine::CallFunction::create([this, life] {
             if (!life.expired()) close();
         })}));
    text_->run_action(engine::ScaleTo::create(0.15, 1.0));
    text_->run_action(engine::FadeIn::create(0.2));
    run_action(engine::Sequence::create(
        {engine::Delay::create(LOADING_TIME), engine::CallFunction::create([this, life] {
             if (!life.expired()) loading_ = false;
         })}));

    if (auto battle = kz_battle_controller()) battle->set_fail_flag(true);
}

// Without a scene the view is still made and the fail flag set, but nothing except the returned
// pointer holds it.
std::shared_ptr<KzBattleFailView> KzBattleFailView::open(KzBattleScene* scene, std::function<void()> closed) {
    auto view = std::make_shared<KzBattleFailView>(std::move(closed));
    // Above the battle screen, which stands at its own order in the scene.
    if (scene) scene->add_child(view, KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_TOP);
    return view;
}

void KzBattleFailView::close() {
    if (closing_ || loading_) return;
    closing_ = true;
    // Stopping comes before the fade-outs are started, since it would cancel them too; it also
    // drops the pending zoom callback and any unfinished entry action.
    bg_->stop_all_actions();
    text_->stop_all_actions();
    bg_->run_action(engine::FadeOut::create(FADE_TIME));
    const auto life = life_token();
    text_->run_action(engine::Sequence::create(
        {engine::FadeOut::create(FADE_TIME), engine::CallFunction::create([this, life] {
             if (life.expired()) return;
             // The callback may leave the scene: this screen is kept alive until it returns.
             auto keep = self();
             auto callback = std::move(end_callback_);
             // Emptying the member ensures the callback cannot run twice and frees what it
             // captured once the local copy goes.
             end_callback_ = nullptr;
             remove_from_parent();
             if (callback) callback();
         })}));
}

static KzModuleRegistrar registrar("legacy.Copy.KzBattleFailView", [] { return std::any{}; });
