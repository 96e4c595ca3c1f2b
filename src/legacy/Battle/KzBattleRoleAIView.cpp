/*
 * Answers the behaviour tree's questions by locking the weak role pointer on each call and reading
 * the live role, so no value here can go stale. The lock keeps the role alive until the getter
 * returns. When the role is gone, the getters other than get_model return a neutral value: zero,
 * false, null, an empty list or the dead state. Questions about the stage and the collision list
 * go on through the role's world pointer, which may be null.
 */
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"

#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleWorld.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"

namespace {

// Keeps the team's order but can return fewer entries than the team has: null members, fighters
// that are not KzBattleRole and roles without an AI view are left out. Indexes in the two lists
// therefore need not match.
std::vector<std::shared_ptr<KzAIRole>> views(const std::vector<std::shared_ptr<KzBattleRoleRef>>& team) {
    std::vector<std::shared_ptr<KzAIRole>> out;
    out.reserve(team.size());
    for (const auto& r : team)
        if (auto* role = dynamic_cast<KzBattleRole*>(r.get()); role && role->get_ai_view())
            out.push_back(role->get_ai_view());
    return out;
}

}  // namespace

// Zero stands both for a role that is gone and for one that has no object id yet.
int64_t KzBattleRoleAIView::get_oid() const {
    auto r = role_.lock();
    return r ? r->get_oid().value_or(0) : 0;
}

double KzBattleRoleAIView::get_x() const {
    auto r = role_.lock();
    return r ? r->get_x() : 0;
}

double KzBattleRoleAIView::get_z() const {
    auto r = role_.lock();
    return r ? r->get_z() : 0;
}

// The fallback is 1 and not 0, so a caller that multiplies by the face still gets a usable
// direction.
double KzBattleRoleAIView::get_face() const {
    auto r = role_.lock();
    return r ? r->get_face() : 1;
}

// A role that is gone reads as DEAD, so a state test covers both cases.
int KzBattleRoleAIView::get_state() const {
    auto r = role_.lock();
    return r ? r->get_state() : KzBattleRoleState::DEAD;
}

KzBattleSender* KzBattleRoleAIView::get_sender() const {
    auto r = role_.lock();
    return r ? r->get_sender() : nullptr;
}

const KzAttackerModel& KzBattleRoleAIView::get_model() const {
    // The model is the battle field's and outlives both the role and this view.
    return *role_.lock()->get_model();
}

// The result points into the model's own skill_list_, so it must not be kept beyond that model
// entry. Null means that the role is gone or that its model has no such symbol.
const KzAttackerSkill* KzBattleRoleAIView::get_skill_record(int64_t symbol) const {
    auto r = role_.lock();
    if (!r) return nullptr;
    auto it = r->get_model()->skill_list_.find(symbol);
    return it == r->get_model()->skill_list_.end() ? nullptr : &it->second;
}

double KzBattleRoleAIView::get_current_mp() const {
    auto r = role_.lock();
    return r ? r->current_mp_ : 0;
}

// Looks among the skills built for the role, not in the model's records, so a symbol can have a
// record and still give nothing here.
std::optional<KzAISkillRange> KzBattleRoleAIView::get_skill_range(int64_t symbol) const {
    auto r = role_.lock();
    if (!r) return std::nullopt;
    auto it = r->get_skills().find(static_cast<int>(symbol));
    if (it == r->get_skills().end()) return std::nullopt;
    return KzAISkillRange{it->second->get_attack_x_range(), it->second->get_attack_z_range()};
}

double KzBattleRoleAIView::get_default_vel() const {
    auto r = role_.lock();
    return r ? r->default_vel_ : 0;
}

double KzBattleRoleAIView::get_z_scale() const {
    auto r = role_.lock();
    return r ? r->z_scale_ : 0;
}

int64_t KzBattleRoleAIView::get_under_attack_time() const {
    auto r = role_.lock();
    return r ? r->under_attack_time_ : 0;
}

int KzBattleRoleAIView::get_max_attack() const {
    auto r = role_.lock();
    return r ? r->max_attack_ : 0;
}

bool KzBattleRoleAIView::has_next_skill() const {
    auto r = role_.lock();
    return r && r->next_skill_.has_value();
}

// Nothing means that no skill is being released, which differs from a released skill whose control
// is CONTROL_NONE.
std::optional<int> KzBattleRoleAIView::get_releasing_skill_control() const {
    auto r = role_.lock();
    if (!r || !r->releasing_skill_) return std::nullopt;
    return r->releasing_skill_->get_config().control;
}

std::vector<std::shared_ptr<KzAIRole>> KzBattleRoleAIView::get_team() const {
    auto r = role_.lock();
    return r ? views(r->get_team()) : std::vector<std::shared_ptr<KzAIRole>>{};
}

std::vector<std::shared_ptr<KzAIRole>> KzBattleRoleAIView::get_enemy_team() const {
    auto r = role_.lock();
    return r ? views(r->get_enemy_team()) : std::vector<std::shared_ptr<KzAIRole>>{};
}

// True only while the collision manager finds the role under its object id. A role without a
// world, a collision manager or an id counts as outside the battle.
bool KzBattleRoleAIView::is_in_battle() const {
    auto r = role_.lock();
    if (!r || !r->world_ || !r->world_->get_collision_manager() || !r->get_oid()) return false;
    return r->world_->get_collision_manager()->find(*r->get_oid()) != nullptr;
}

bool KzBattleRoleAIView::is_monster() const {
    auto r = role_.lock();
    return r && r->is_monster();
}

bool KzBattleRoleAIView::is_player() const {
    auto r = role_.lock();
    return r && r->is_player();
}

// The stage questions belong to KzBattleRoleWorld, a second interface that a context may lack. The
// cast then gives null and the answer is nothing.
std::optional<std::pair<double, double>> KzBattleRoleAIView::get_stage_exiter_pos() const {
    auto r = role_.lock();
    auto* w = r ? dynamic_cast<KzBattleRoleWorld*>(r->world_) : nullptr;
    return w ? w->get_stage_exiter_pos() : std::nullopt;
}

bool KzBattleRoleAIView::is_in_stage_exiter() const {
    auto r = role_.lock();
    auto* w = r ? dynamic_cast<KzBattleRoleWorld*>(r->world_) : nullptr;
    return w && w->is_in_stage_exiter(*r);
}
