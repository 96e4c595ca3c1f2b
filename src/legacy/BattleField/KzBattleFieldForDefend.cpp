/*
 * Moves the battle on by completing the flow's running wave-start step from two sides. tick() does
 * it for every wave but the last, by time or by an empty enemy team; check_end() does it for the
 * last wave and also detects the loss. The event listeners refresh the announcement after a wave
 * and prepare the defended figure when it is created.
 */
#include "src/legacy/BattleField/KzBattleFieldForDefend.hpp"

#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleType.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldModel.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFieldForDefend::KzBattleFieldForDefend(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    wave_end_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { wave_end(); });
    create_monster_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0); role && *role)
            on_create_monster(*role);
    });
    add_listener(KzBattleFieldEvent::WAVE_END, wave_end_);
    add_listener(KzBattleFieldEvent::ON_CREATE_MONSTER, create_monster_);
}

void KzBattleFieldForDefend::check_end(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (!role) return;
    // The fallen role leaves the manager before the counts below, and this is also what lets
    // tick() find an enemy team empty.
    collision_manager_->unregister_role(role);
    // The two sides carry opposite team ids, so negating one gives the other; without an owner
    // role the own side is taken as 1 and the enemy as -1.
    const int own = owner_role_ ? owner_role_->get_team_id() : 1;
    auto main_count = [this](int team) {
        size_t n = 0;
        for (const auto& r : collision_manager_->get_team(team)) {
            // Only living fighters of the player and monster types count, so partners cannot keep
            // a side going. An own side of player, figure and one partner counts 2; when the
            // figure falls it counts 1.
            const int t = r->get_partner_type();
            n += !r->is_dead() && (t == PARTNER_TYPE_PLAYER || t == PARTNER_TYPE_MONSTER);
        }
        return n;
    };
    // Tested before the own side, so an empty enemy side takes precedence over a loss.
    if (main_count(-own) == 0) {
        // Earlier waves give way at the next heartbeat.
        if (model_->is_final_wave()) complete_current_wave();
    } else if (main_count(own) <= 1) {
        // The player and the defended figure are the side's two main fighters: either one down loses.
        over_game();
    }
}

void KzBattleFieldForDefend::tick() {
    if (model_->is_final_wave()) return;
    const auto room = static_cast<size_t>(model_->current_room_ - 1);
    const auto next = static_cast<size_t>(model_->current_wave_);  // wave current + 1, from 0
    // The following wave's record supplies the interval: in wave 1 the index is 1, the second
    // record. A room number of 0 wraps to a huge index in the cast and is caught here as well.
    if (room >= model_->monsters_.size() || next >= model_->monsters_[room].size()) return;
    const double waited = KzBattleUtil::second() - model_->wave_start_time_;
    const int enemy = owner_role_ ? -owner_role_->get_team_id() : -1;
    // The comparison is strict: with an interval of 30 the wave holds at exactly 30 seconds and
    // ends at the first tick after that.
    if (waited > model_->monsters_[room][next].level_interval_ || collision_manager_->get_team(enemy).empty())
        complete_current_wave();
}

void KzBattleFieldForDefend::complete_current_wave() {
    // The flow may be in another step, such as a drama or the wave end; completing that one would
    // cut it short.
    if (task_flow_ && task_flow_->running_task_ &&
        task_flow_->running_task_->get_name() == KzBattleFieldTask::WAVE_START)
        task_flow_->running_task_->complete();
}

std::string KzBattleFieldForDefend::level_text(int64_t wave, int64_t waves) {
    if (wave == 1) return "第1波";
    if (wave >= waves) return "最终波";
    return "第" + std::to_string(wave - 1) + "波";
}

void KzBattleFieldForDefend::show_current_level() {
    auto label = layout_ ? layout_->field_as<UILabel>("level_label") : nullptr;
    if (!label) return;
    label->set_visible(true);
    label->set_string(level_text(model_->current_wave_, model_->max_wave_));
}

void KzBattleFieldForDefend::wave_end() {
    show_current_level();
}

void KzBattleFieldForDefend::on_create_monster(const std::shared_ptr<KzBattleRole>& role) {
    // The figure arrives through the monster event. Its role type changes below but its partner
    // type does not, and check_end() counts by partner type.
    if (role->get_kid() != DEFENDED_KID) return;
    // Left alone by the steps that pause and resume monster AIs and by the enemy panel.
    role->type_role_ = KzBattleRoleType::PLAYER;
    role->set_always_on_ground(true);
    role->set_protected(true);
    // Its own hp bar over its head; the field's refresh keeps it in step with its hits.
    role->add_hp_progress();
    role->update_hp_progress();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForDefend", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForDefend",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForDefend>(scene, std::move(b));
                                 });
    return std::any{};
});
