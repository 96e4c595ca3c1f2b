/*
 * Answers the yes/no questions of a behaviour tree from the AI's config, blackboard and timers,
 * the role's state, and the positions of targets, mates and path. Each run computes its result at
 * once and never suspends the pass. Most only read, but KzHaveEnemyInSkillRange also sets the
 * target, so its place in a sequence matters to the leaves after it. Reaction pauses are measured
 * in milliseconds through now_ms(), boss and deadlock times in seconds through now_s(); the two
 * must not be mixed.
 */
#include "src/legacy/AI/KzAIConditions.hpp"

#include <cmath>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

int64_t now_ms() {
    return KzBattleUtil::millisecond();
}
double now_s() {
    return KzBattleUtil::second();
}

// Tests a rectangle on x and z, not a circle, with both limits excluded: for a range of 100 by 30,
// offsets of 99 and 29 are in reach, while 100 and 0 are not.
bool in_reach(const KzAIRole& self, const KzAIRole& other, const KzAISkillRange& range) {
    return std::abs(other.get_x() - self.get_x()) < range.x &&
           std::abs(other.get_z() - self.get_z()) < range.z;
}

// The reach of the chosen skill (choosing one when none is held).
std::optional<KzAISkillRange> chosen_range(KzAI& ai, const KzAIRole& slave) {
    const std::optional<int64_t> skill = ai.get_skill();
    if (!skill) return std::nullopt;
    return slave.get_skill_range(*skill);
}

}  // namespace

KzAITask KzCanRunAIState::run(KzAI&, KzAIRole& slave) {
    const int s = slave.get_state();
    return result(s == KzAIRole::STATE_IDLE || s == KzAIRole::STATE_WALK);
}

KzAITask KzUnderAttacking::run(KzAI& ai, KzAIRole& slave) {
    const int64_t t = slave.get_under_attack_time();
    // A time of 0 stands for no hit and fails whatever the clock says. With a hit at 5000 and an
    // underattack time of 300, the test holds up to 5299 and fails from 5300.
    return result(t != 0 && now_ms() - t < ai.get_ai_config().get_underattack_time());
}

KzAITask KzCanUseSkill::run(KzAI& ai, KzAIRole&) {
    return result(ai.get_ai_config().get_can_use_skill() == KzAI::CAN_USE_SKILL);
}

KzAITask KzCanMove::run(KzAI& ai, KzAIRole&) {
    return result(ai.get_ai_config().get_can_move() == KzAI::CAN_MOVE);
}

KzAITask KzSkillUseReady::run(KzAI& ai, KzAIRole&) {
    return result(ai.blackboard_int("skill_state") == KzAI::SKILL_STATE_USE_READY);
}

KzAITask KzSkillUseFinish::run(KzAI& ai, KzAIRole&) {
    // A skill also counts as finished once its lock is older than MAX_SKILL_MILLISECOND, so a
    // skill_state that never reaches the finish value can't hold the tree up for good. A lock time
    // of 0 means no lock and skips the timeout.
    return result(ai.blackboard_int("skill_state") == KzAI::SKILL_STATE_USE_FINISH ||
                  (ai.skill_lock_time_ != 0 && now_ms() - ai.skill_lock_time_ > KzAI::MAX_SKILL_MILLISECOND));
}

KzAITask KzPostAttacking::run(KzAI& ai, KzAIRole&) {
    const int64_t pause = ai.get_ai_config().get_post_attack_time();
    const int64_t now = now_ms();
    // Either attack alone keeps the pause going: with a pause of 500, a normal attack 800 ms ago
    // and a skill 200 ms ago still answer SUCCESS.
    return result(now - ai.blackboard_int("last_normal_attack_time") < pause ||
                  now - ai.blackboard_int("last_run_skill_time") < pause);
}

KzAITask KzPrepareAttacking::run(KzAI& ai, KzAIRole&) {
    return result(now_ms() - ai.prepare_attack_time_ < ai.get_ai_config().get_pre_attack_time());
}

KzAITask KzHaveSelectSkill::run(KzAI& ai, KzAIRole&) {
    return result(ai.get_skill().has_value());
}

KzAITask KzHaveLayDownSkill::run(KzAI& ai, KzAIRole&) {
    return result(ai.get_lay_down_skill().has_value());
}

KzAITask KzUnderAttack::run(KzAI& ai, KzAIRole&) {
    // STOP ends a select as well as a sequence, so a hit breaks off the pass instead of moving on
    // to the next sibling. A KzAISuccess or KzAIFailure above this leaf would swallow that STOP.
    return ai.blackboard_flag("has_under_attack") ? STOP : FAILURE;
}

KzAITask KzHaveEnemy::run(KzAI& ai, KzAIRole&) {
    return result(ai.get_target() != nullptr);
}

KzAITask KzFaceEnemy::run(KzAI& ai, KzAIRole& slave) {
    std::shared_ptr<KzAIRole> target = ai.get_target();
    if (!target) return FAILURE;
    const double face = slave.get_face();
    // Face 1 points towards larger x and -1 towards smaller. A role at 100 with its target at 300
    // looks away when its face is -1. At equal x either direction counts as facing.
    const bool looks_away =
        (slave.get_x() < target->get_x() && face == -1) || (slave.get_x() > target->get_x() && face == 1);
    return result(!looks_away);
}

KzAITask KzInSkillRange::run(KzAI& ai, KzAIRole& slave) {
    const std::optional<KzAISkillRange> range = chosen_range(ai, slave);
    // Leaving here keeps get_target() uncalled, so no target is chosen while there is no range to
    // test it against.
    if (!range) return FAILURE;
    std::shared_ptr<KzAIRole> target = ai.get_target();
    return result(target && in_reach(slave, *target, *range));
}

KzAITask KzUseSkillPassRangeCondition::run(KzAI& ai, KzAIRole&) {
    return result(ai.use_skill_pass_range_condition_);
}

KzAITask KzTargetPosChange::run(KzAI& ai, KzAIRole&) {
    std::shared_ptr<KzAIRole> target = ai.get_target();
    if (!target || !ai.last_target_x_ || !ai.last_target_z_) return FAILURE;
    // More than 10 units on either axis is enough. From a remembered x of 200, a target at 210 has
    // not moved but one at 211 has. The remembered position is left as it is, so small steps add
    // up across passes.
    return result(std::abs(target->get_x() - *ai.last_target_x_) > 10 ||
                  std::abs(target->get_z() - *ai.last_target_z_) > 10);
}

KzAITask KzReachDestination::run(KzAI& ai, KzAIRole& slave) {
    if (!ai.destination_x_ || !ai.destination_z_) return FAILURE;
    // Both axes must be within 20 units, the same margin KzReachFinalDestination adds around its
    // area.
    return result(std::abs(slave.get_x() - *ai.destination_x_) < 20 &&
                  std::abs(slave.get_z() - *ai.destination_z_) < 20);
}

KzAITask KzHaveReachedDestination::run(KzAI& ai, KzAIRole&) {
    // Reads a remembered flag, unlike KzReachDestination, which compares the current position.
    return result(ai.have_reached_destination_);
}

KzAITask KzHasDestination::run(KzAI& ai, KzAIRole&) {
    return result(ai.destination_x_ && ai.destination_z_);
}

KzAITask KzInIdleState::run(KzAI&, KzAIRole& slave) {
    return result(slave.get_state() == KzAIRole::STATE_IDLE);
}

KzAITask KzLayDownFlag::run(KzAI& ai, KzAIRole&) {
    return result(ai.blackboard_flag("lay_down"));
}

KzAITask KzReachEdge::run(KzAI&, KzAIRole& slave) {
    // Only the low end of x is tested; the far side of the map does not count here.
    return result(slave.get_x() < 5);
}

KzAITask KzHasMove::run(KzAI& ai, KzAIRole&) {
    return result(ai.blackboard_flag("has_move"));
}

KzAITask KzBossAIHp::run(KzAI& ai, KzAIRole& slave) {
    const KzAttackerModel& model = slave.get_model();
    // A maximum of 0 or less must leave before the division below.
    if (model.get_max_hp() <= 0) return FAILURE;
    return result(model.get_hp() / model.get_max_hp() * 100 <= ai.boss_ai_hp_);
}

KzAITask KzBossAIInterval::run(KzAI& ai, KzAIRole&) {
    // SUCCESS means the interval is still running: with a last time of 40 and an interval of 15,
    // it holds until just before 55.
    return result(now_s() < ai.last_boss_ai_time_ + ai.boss_ai_interval_);
}

KzAITask KzOverDeadlock::run(KzAI& ai, KzAIRole&) {
    return result(now_s() > ai.next_run_time_);
}

KzAITask KzHaveEnemyInSkillRange::run(KzAI& ai, KzAIRole& slave) {
    const std::optional<KzAISkillRange> range = chosen_range(ai, slave);
    if (!range) return FAILURE;
    for (const std::shared_ptr<KzAIRole>& enemy : slave.get_enemy_team())
        if (enemy && in_reach(slave, *enemy, *range)) {
            // The first enemy in team order that is in reach becomes the target, not the nearest
            // one, and it replaces whatever target was held before.
            ai.set_target(enemy);
            return SUCCESS;
        }
    return FAILURE;
}

KzAITask KzPosSuperpose::run(KzAI&, KzAIRole& slave) {
    // The role is skipped both by address and by oid, so another object carrying its oid isn't
    // taken for an overlapping mate.
    for (const std::shared_ptr<KzAIRole>& mate : slave.get_team())
        if (mate && mate.get() != &slave && mate->get_oid() != slave.get_oid() &&
            std::abs(mate->get_x() - slave.get_x()) < 2 && std::abs(mate->get_z() - slave.get_z()) < 2)
            return SUCCESS;
    return FAILURE;
}

// The final element of every fixed path is an area: the role has reached it when it stands
// inside the rectangle of its corners (widened by the 20 units every arrival test allows).
KzAITask KzReachFinalDestination::run(KzAI& ai, KzAIRole& slave) {
    const auto& path = ai.get_ai_config().get_move_path();
    if (path.empty()) return FAILURE;
    const KzAIPathElement& last = path.back();
    const double x = slave.get_x(), z = slave.get_z();
    // The corners may come in either order, hence min and max. Path 2 ends in the area (300, 220)
    // to (160, 280), which accepts x between 140 and 320 and z between 200 and 300, limits
    // excluded.
    return result(x > std::min(last.x1, last.x2) - 20 && x < std::max(last.x1, last.x2) + 20 &&
                  z > std::min(last.z1, last.z2) - 20 && z < std::max(last.z1, last.z2) + 20);
}

KzAITask KzHavePath::run(KzAI& ai, KzAIRole&) {
    return result(!ai.get_ai_config().get_move_path().empty());
}

KzAITask KzHaveExiter::run(KzAI&, KzAIRole& slave) {
    return result(slave.get_stage_exiter_pos().has_value());
}

KzAITask KzIsCurrentPlayer::run(KzAI&, KzAIRole& slave) {
    return result(slave.get_model().is_player());
}

KzAITask KzInAttackingState::run(KzAI&, KzAIRole& slave) {
    return result(slave.get_state() == KzAIRole::STATE_ATTACKING);
}

KzAITask KzInMagicAttackingState::run(KzAI&, KzAIRole& slave) {
    return result(slave.get_state() == KzAIRole::STATE_MAGIC_ATTACKING);
}

KzAITask KzHaveNormalAtkList::run(KzAI&, KzAIRole& slave) {
    // Only a maximum of exactly 1 fails; any other value counts as a chain.
    return result(slave.get_max_attack() != 1);
}

KzAITask KzLastAtkIsFinalNormalAtk::run(KzAI& ai, KzAIRole&) {
    const std::optional<KzAIValue> last = ai.get_blackboard("last_skill");
    // get_if yields null when the entry holds another type, so a missing or differently typed
    // last_skill answers FAILURE instead of throwing.
    const int64_t* symbol = last ? std::get_if<int64_t>(&*last) : nullptr;
    return result(symbol && *symbol == KzBattleSymbol::ATTACK3);
}

KzAITask KzHaveNextSkill::run(KzAI&, KzAIRole& slave) {
    return result(slave.has_next_skill());
}

KzAITask KzCanControlWhenSkilling::run(KzAI&, KzAIRole& slave) {
    const std::optional<int> control = slave.get_releasing_skill_control();
    // With no control value the test fails before the optional is read.
    return result(control && (*control == KzAIRole::CONTROL_X || *control == KzAIRole::CONTROL_ALL));
}

KzAITask KzReachExiter::run(KzAI&, KzAIRole& slave) {
    // STOP, as in KzUnderAttack, ends the enclosing selects and sequences at once.
    return slave.is_in_stage_exiter() ? STOP : FAILURE;
}

static KzModuleRegistrar registrar("legacy.AI.KzAIConditionNode", [] { return std::any{}; });
