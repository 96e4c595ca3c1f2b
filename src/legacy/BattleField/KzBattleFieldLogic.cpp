/*
 * Carries out its work directly on the members of the field it was given. Adding and removing
 * touch the same managers, role list and floor, so a change to one needs its counterpart in the
 * other.
 */
#include "src/legacy/BattleField/KzBattleFieldLogic.hpp"

#include <algorithm>

#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzBattleFieldLogic::add_role(const std::shared_ptr<KzBattleRole>& role) {
    auto& f = *context_;
    if (!role) return;
    // Scheduler and action manager are set before the role goes on the floor, so actions started
    // afterwards run on the battle's own clock.
    role->set_scheduler(f.battle_scheduler_);
    role->set_action_manager(f.battle_action_manager_);
    role->set_world(&f);
    // A role added twice is listed once.
    if (std::find(f.roles_.begin(), f.roles_.end(), role) == f.roles_.end()) f.roles_.push_back(role);
    f.collision_manager_->register_role(role);
    f.command_manager_->register_role(role);
    f.add_element(role);
}

void KzBattleFieldLogic::remove_role(const std::shared_ptr<KzBattleRole>& role) {
    auto& f = *context_;
    if (!role) return;
    // Both managers let go of the role before it is destroyed, so neither keeps a destroyed role
    // registered.
    f.command_manager_->unregister_role(role);
    f.collision_manager_->unregister_role(role);
    role->destroy();
    std::erase(f.roles_, role);
    f.remove_element(role);
}

void KzBattleFieldLogic::send_hp(KzBattleRole& attacker, KzBattleRole& victim, int64_t hurt) {
    auto& f = *context_;
    // The command is addressed by object id, so a victim without one is not reported.
    if (!f.is_local_role(attacker) || f.playing_drama_ || !f.sender_ || !victim.get_oid()) return;
    f.sender_->send(*victim.get_oid(), "update_hp", {std::to_string(hurt)});
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldLogic", [] { return std::any{}; });
