/*
 * Turns behaviour-tree leaves into changes on the shared KzAI object and into commands for the
 * role. A leaf finishes within its call and waits for nothing, so its result says that the step
 * was taken, not that the role has moved or struck. Walking goes through ai_move_to, which keeps
 * the move flags, the command and the recorded destination in step, and skills go through
 * use_skill. Leaves hold no state of their own: what one leaves for another, such as the skill
 * state, the held skill or the path index, lives in the KzAI.
 */
#include "src/legacy/AI/KzAIActions.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "src/korin/Random.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// Side moves of the scripted bosses stay between these x values.
constexpr double kLeftLimit = 100;
constexpr double kRightLimit = 1920;

// With `rate` percent, gives the tagged root the priority list that `pair` names.
void maybe_switch_prior(KzAI& ai, const KzAIChangeRate& pair) {
    // The draw is taken before the rate is looked at, so even a rate of 0 uses up one number of
    // the AI's random sequence. With rate 30, results 0 to 29 switch the list and 30 to 99 leave
    // it alone.
    const int64_t r = ai.math_random_.random(0, 99);
    if (r >= pair.rate) return;
    auto* root = dynamic_cast<KzAIPriorSelectNode*>(ai.get_tag(KzAI::TAG_ATK_RM));
    korin::kzAssert(root != nullptr, "ai tree node not exist");
    const auto& lists = ai.get_ai_config().get_prior_state_list();
    // Indexes count from 1: with three lists, 1 to 3 pass and 3 reads lists[2]. The check must
    // come before the cast to size_t, where 0 minus 1 would wrap to a huge index.
    if (pair.index < 1 || pair.index > static_cast<int64_t>(lists.size()))
        korin::assertFail("prior state list " + std::to_string(pair.index) + " not exist");
    root->set_child_prior(lists[static_cast<size_t>(pair.index - 1)]);
}

// Leftward moves stop at kLeftLimit, rightward ones at kRightLimit.
void side_move(KzAI& ai, KzAIRole& slave, double dx) {
    // From x 250.7 a step of -200 gives 50, which is raised to 100; from x 1800 a step of 400
    // gives 2200, which is cut to 1920.
    const double x = std::floor(slave.get_x()) + dx;
    ai_move_to(ai, slave, dx < 0 ? std::max(x, kLeftLimit) : std::min(x, kRightLimit),
               std::floor(slave.get_z()));
}

}  // namespace

void ai_move_to(KzAI& ai, KzAIRole&, double x, double z) {
    // Both flags are cleared before the send, so a value set while the command goes out is not
    // wiped afterwards.
    ai.set_blackboard("has_move", KzAIValue{false});
    ai.set_blackboard("has_under_attack", KzAIValue{false});
    ai.send("move_to", {KzBattleCommandMng::arg(std::ceil(x)), KzBattleCommandMng::arg(std::ceil(z))});
    ai.set_destination_pos(x, z);
}

KzAITask KzIdel::run(KzAI&, KzAIRole&) {
    return SUCCESS;
}

KzAITask KzUseSkill::run(KzAI& ai, KzAIRole&) {
    // The trees test KzHaveSelectSkill first; without a choice nothing can be sent.
    if (const std::optional<int64_t> skill = ai.get_skill()) ai.use_skill(*skill);
    return SUCCESS;
}

KzAITask KzUseLayDownSkill::run(KzAI& ai, KzAIRole&) {
    // Uses the choice already held and makes no new one here. With none held, nothing is sent and
    // the leaf still succeeds.
    if (ai.lay_down_skill_) ai.use_skill(*ai.lay_down_skill_);
    return SUCCESS;
}

KzAITask KzPostLayDownSkill::run(KzAI& ai, KzAIRole&) {
    ai.set_blackboard("lay_down", KzAIValue{false});
    ai.lay_down_skill_.reset();
    ai.set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_NOT_READY});
    return SUCCESS;
}

KzAITask KzTurnFace::run(KzAI& ai, KzAIRole& slave) {
    // The face is only read here, so a second run before the role has turned sends the same
    // direction again. Any face other than 1 asks for "1".
    ai.send("turn_face", {slave.get_face() == 1 ? "-1" : "1"});
    return SUCCESS;
}

KzAITask KzBeforePrepareAttack::run(KzAI& ai, KzAIRole&) {
    // Opens a new wind-up: the start time is stamped, an earlier has_under_attack no longer
    // counts, and the range exemption granted by KzSetUseSkillPassRange ends.
    ai.prepare_attack_time_ = KzBattleUtil::millisecond();
    ai.set_blackboard("has_under_attack", KzAIValue{false});
    ai.use_skill_pass_range_condition_ = false;
    return SUCCESS;
}

KzAITask KzPrepareAttack::run(KzAI& ai, KzAIRole&) {
    ai.set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_USE_READY});
    return SUCCESS;
}

KzAITask KzPostAttack::run(KzAI& ai, KzAIRole&) {
    ai.skill_.reset();
    ai.set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_NOT_READY});
    maybe_switch_prior(ai, ai.get_ai_config().get_change_rate_after_attack());
    return SUCCESS;
}

// Same reset as KzPostAttack but without the priority roll. It therefore takes no number from
// math_random_, and swapping the two leaves in a tree shifts the later draws.
KzAITask KzPostAttackWithoutStateChange::run(KzAI& ai, KzAIRole&) {
    ai.skill_.reset();
    ai.set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_NOT_READY});
    return SUCCESS;
}

KzAITask KzChase::run(KzAI& ai, KzAIRole& slave) {
    if (std::shared_ptr<KzAIRole> target = ai.get_target()) {
        const KzAIPoint p = ai.get_destination_pos_by_target(*target);
        ai_move_to(ai, slave, p.x, p.z);
        // Keeps where the target stood when the walk was ordered, not the point walked to. Without
        // a target, the earlier values stay and no move is sent.
        ai.last_target_x_ = target->get_x();
        ai.last_target_z_ = target->get_z();
    }
    return SUCCESS;
}

KzAITask KzPostChase::run(KzAI& ai, KzAIRole&) {
    ai.set_destination_pos();
    return SUCCESS;
}

KzAITask KzRandomMove::run(KzAI& ai, KzAIRole& slave) {
    const auto [x, z] = ai.get_random_move_pos();
    ai_move_to(ai, slave, x, z);
    return SUCCESS;
}

KzAITask KzRoundMove::run(KzAI& ai, KzAIRole& slave) {
    // Two separate statements fix the order of the draws, x before z. As arguments of one call
    // their order would be up to the compiler, and equal battles could then differ.
    const double dx = static_cast<double>(ai.math_random_.random(-5, 5));
    const double dz = static_cast<double>(ai.math_random_.random(-5, 5));
    ai_move_to(ai, slave, slave.get_x() + dx, slave.get_z() + dz);
    return SUCCESS;
}

KzAITask KzPostRandomMove::run(KzAI& ai, KzAIRole&) {
    maybe_switch_prior(ai, ai.get_ai_config().get_change_rate_after_random_move());
    ai.set_destination_pos();
    return SUCCESS;
}

KzAITask KzSetUseSkillPassRange::run(KzAI& ai, KzAIRole&) {
    ai.use_skill_pass_range_condition_ = true;
    return SUCCESS;
}

KzAITask KzFalse::run(KzAI&, KzAIRole&) {
    return FAILURE;
}

KzAITask KzSetBossAITime::run(KzAI& ai, KzAIRole&) {
    ai.last_boss_ai_time_ = KzBattleUtil::second();
    return SUCCESS;
}

KzAITask KzSetNextRunTime::run(KzAI& ai, KzAIRole&) {
    // The battle clock is in seconds here, so a run at 12.5 sets 15.5.
    ai.next_run_time_ = KzBattleUtil::second() + 3;
    return SUCCESS;
}

KzAITask KzMoveLittleLeft::run(KzAI& ai, KzAIRole& slave) {
    side_move(ai, slave, -200);
    return SUCCESS;
}

KzAITask KzMoveLittleRight::run(KzAI& ai, KzAIRole& slave) {
    side_move(ai, slave, 200);
    return SUCCESS;
}

KzAITask KzMoveLeft::run(KzAI& ai, KzAIRole& slave) {
    side_move(ai, slave, -400);
    return SUCCESS;
}

KzAITask KzMoveRight::run(KzAI& ai, KzAIRole& slave) {
    side_move(ai, slave, 400);
    return SUCCESS;
}

KzAITask KzNormalAttack::run(KzAI& ai, KzAIRole&) {
    // Asks for a fixed symbol without consulting get_skill, as KzSkill1 to KzSkill5 do.
    ai.use_skill(KzBattleSymbol::ATTACK1);
    return SUCCESS;
}

KzAITask KzSkill1::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::MAGIC1);
    return SUCCESS;
}

KzAITask KzSkill2::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::MAGIC2);
    return SUCCESS;
}

KzAITask KzSkill3::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::MAGIC3);
    return SUCCESS;
}

KzAITask KzSkill4::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::MAGIC4);
    return SUCCESS;
}

KzAITask KzSkill5::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::MAGIC5);
    return SUCCESS;
}

// A unit without a path has no point to walk to: its path counts as finished at once and
// the leaf fails, so the tree goes on to what follows the path (the boss tree's chase)
// instead of waiting for a move that was never sent.
KzAITask KzMoveByPath::run(KzAI& ai, KzAIRole& slave) {
    const auto& path = ai.get_ai_config().get_move_path();
    if (path.empty()) {
        ai.have_reached_destination_ = true;
        return FAILURE;
    }
    const int n = static_cast<int>(path.size());
    // Brings the 1-based index into the path: with three elements, 0 becomes 1 and 5 becomes 3.
    // std::clamp needs n to be at least 1, which the empty check above ensures.
    const int index = std::clamp(ai.current_path_, 1, n);
    const KzAIPathElement& e = path[static_cast<size_t>(index - 1)];
    // Elements before the last are plain points and use x1 and z1 alone; x2 and z2 matter only for
    // the last one.
    if (index != n) {
        ai_move_to(ai, slave, e.x1, e.z1);
        return SUCCESS;
    }
    // The final area: a fresh point each time, from the battle's own path generator.
    korin::Random& general = ai.path_random_;
    const auto whole = [](double v) { return static_cast<int64_t>(std::llround(v)); };
    // The corners may be given in either order: x1 300.4 and x2 120.6 give the bounds 121 and 300.
    // Drawing x before z is part of the repeatable sequence.
    const int64_t x = general.uniform(whole(std::min(e.x1, e.x2)), whole(std::max(e.x1, e.x2)));
    const int64_t z = general.uniform(whole(std::min(e.z1, e.z2)), whole(std::max(e.z1, e.z2)));
    ai_move_to(ai, slave, static_cast<double>(x), static_cast<double>(z));
    return SUCCESS;
}

KzAITask KzNextPath::run(KzAI& ai, KzAIRole&) {
    const int n = static_cast<int>(ai.get_ai_config().get_move_path().size());
    // With three elements, runs starting from 1 step to 2, then 3, and the third run sets the flag
    // while the index stays at 3. An empty path sets it at once.
    if (ai.current_path_ < n)
        ++ai.current_path_;
    else
        ai.have_reached_destination_ = true;
    return SUCCESS;
}

KzAITask KzSetReachedDestination::run(KzAI& ai, KzAIRole&) {
    ai.have_reached_destination_ = true;
    return SUCCESS;
}

KzAITask KzMoveToExiter::run(KzAI& ai, KzAIRole& slave) {
    // Without an exit position no move is sent, yet the leaf succeeds.
    if (const auto exit = slave.get_stage_exiter_pos()) ai_move_to(ai, slave, exit->first, exit->second);
    return SUCCESS;
}

KzAITask KzSendNextSkill::run(KzAI& ai, KzAIRole&) {
    ai.use_skill(KzBattleSymbol::ATTACK1);
    return SUCCESS;
}

KzAITask KzSkillChase::run(KzAI& ai, KzAIRole& slave) {
    if (std::shared_ptr<KzAIRole> target = ai.get_target()) {
        // Walks to the target's own position, where KzChase takes its point from
        // get_destination_pos_by_target.
        ai_move_to(ai, slave, target->get_x(), target->get_z());
        ai.last_target_x_ = target->get_x();
        ai.last_target_z_ = target->get_z();
    }
    return SUCCESS;
}

// Registers the module name when this static object is constructed. The factory returns an empty
// std::any, so the name carries no object.
static KzModuleRegistrar registrar("legacy.AI.KzAIActionNode", [] { return std::any{}; });
