#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzExiter.hpp"

std::optional<bool> KzBattleFieldForPass::walk_out() {
    if (!stage_exiter_ || pass_standing_) return std::nullopt;
    for (const auto& role : my_team_) {
        if (!role) continue;
        const auto at = role->convert_to_world_space({0, 0});
        if (!at || !stage_exiter_->is_in_pos(at->x, at->y)) continue;
        if (role->get_ai()) {
            role->get_ai()->stop();
            role->set_ai(nullptr);
            role->try_idle();
            role->run_idle_action();
        }
        pass_standing_ = true;
        const auto& effect = KzResourceName::ENTER_EXITER_EFFECT;
        KzUtil::play_animation(*role, KzFrameList{effect.frames, effect.offset_z}, EXIT_EFFECT_TIME, 0, 100);
        KzAudioMng::play_effect("audios/turn_city.mp3");
        // The pad lets go, and nothing is pressed until the next room.
        if (stage_) stage_->untouch();
        if (layout_) layout_->set_touch_children(false);
        role->set_position(stage_exiter_->x_, stage_exiter_->z_);
        if (auto cover = layout_field("cover")) {
            cover->set_visible(true);
            cover->stop_all_actions();
            cover->run_action(engine::FadeTo::create(WALK_OUT_FADE, 255));
        }
        if (layout_) {
            // Real time, on the layout: the room-end step that waits for the walk-out completes.
            std::weak_ptr<KzBattleFieldTaskFlow> flow = task_flow_;
            layout_->run_action(engine::Sequence::create(
                {engine::Delay::create(WALK_OUT_FADE), engine::CallFunction::create([flow] {
                     auto main = flow.lock();
                     if (main && main->running_task_ &&
                         main->running_task_->get_name() == KzBattleFieldTask::ROOM_END)
                         main->running_task_->complete();
                 })}));
        }
        return true;
    }
    return false;
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForPass", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForPass",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForPass>(scene, std::move(b));
                                 });
    return std::any{};
});
