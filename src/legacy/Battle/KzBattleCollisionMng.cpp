#include "src/legacy/Battle/KzBattleCollisionMng.hpp"

#include <cmath>

#include "src/legacy/Battle/KzBattleBodyRef.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleSkillRef.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
const utility::Trace trace_ = utility::wrap_trace("[KzBattleCollisionMng]");
}  // namespace

KzBattleCollisionMng::KzBattleCollisionMng(KzBattleContext* context) : context_(context) {
    teams_[-1];
    teams_[0];
    teams_[1];
}

void KzBattleCollisionMng::register_role(const RolePtr& role) {
    if (is_destroyed() || !role) return;
    const int64_t oid = role->get_oid().value_or(-1);
    Log::writelinef("register: %lld %lld %d", static_cast<long long>(oid),
                    static_cast<long long>(role->get_kid()), role->get_update_idx());
    change_register(role->get_team_id(), oid, role);
}

void KzBattleCollisionMng::unregister_role(const RolePtr& role) {
    if (is_destroyed() || !role) return;
    change_register(role->get_team_id(), role->get_oid().value_or(-1), nullptr);
}

void KzBattleCollisionMng::change_register(int team_id, int64_t oid, const RolePtr& role) {
    if (is_destroyed() || !verify_team_id(team_id)) return;
    Team& team = teams_[team_id];
    if (role) {
        if (!roles_.count(oid)) team.push_back(role);
        roles_[oid] = role;
        return;
    }
    auto it = roles_.find(oid);
    if (it == roles_.end()) return;
    for (auto t = team.begin(); t != team.end(); ++t) {
        if (*t == it->second) {
            team.erase(t);
            break;
        }
    }
    roles_.erase(it);
}

std::vector<double> KzBattleCollisionMng::convert_coordinates(const KzBattleBodyRef& body,
                                                              const std::vector<double>& points) {
    std::vector<double> out;
    out.reserve(points.size());
    const double f = body.get_face(), s = body.get_scale(), x = body.get_x(), y = body.get_y();
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        out.push_back(points[i] * f * s + x);
        out.push_back(points[i + 1] * s + y);
    }
    return out;
}

bool KzBattleCollisionMng::check_collision(const KzBattleSkillRef& skill, const std::vector<double>& points,
                                           const std::vector<double>& bounds,
                                           const KzBattleRoleRef& target) const {
    const double depth = std::fabs(skill.get_host().get_z() - target.get_z());
    if (skill.get_attack_z_range() <= depth) return false;
    if (bounds.size() < 4) return false;
    const double left = bounds[0], bottom = bounds[1], right = bounds[2], top = bounds[3];
    const size_t vertices = points.size() / 2;
    if (vertices < 2) return false;

    const std::vector<double> body = convert_coordinates(target, target.get_body_points());
    for (size_t b = 0; b + 1 < body.size(); b += 2) {
        const double bx = body[b], by = body[b + 1];
        if (!(left < bx && bx < right && bottom < by && by < top)) continue;
        double reference = 0;
        bool inside = true;
        for (size_t i = 0; i < vertices; ++i) {
            const double vx = points[2 * i], vy = points[2 * i + 1];
            const size_t n = (i + 1) % vertices;
            const double wx = points[2 * n], wy = points[2 * n + 1];
            const double c = (bx - vx) * (wy - vy) - (by - vy) * (wx - vx);
            if (i == 0) {
                reference = c;  // 0 (on the first edge's line) fails every later edge
            } else if (c * reference <= 0) {
                inside = false;
                break;
            }
        }
        if (inside) return true;
    }
    return false;
}

void KzBattleCollisionMng::push(KzBattleSkillRef& skill, const std::vector<double>& points,
                                const std::vector<double>& bounds) {
    if (is_destroyed() || bounds.size() < 4) return;
    const KzBattleBodyRef& host = skill.get_host();
    KzBattleRoleRef& owner = skill.get_owner();
    const std::vector<double> quad = convert_coordinates(host, points);
    std::vector<double> box = convert_coordinates(host, {bounds[0], bounds[1], bounds[2], bounds[3]});
    if (box[0] > box[2]) std::swap(box[0], box[2]);  // a left-facing host mirrors the box

    // The list is copied: a struck role's reaction must not change the walk.
    const Team enemies = get_enemy_team(owner.get_team_id());
    bool last_answer = false;
    for (const RolePtr& role : enemies) {
        if (!role->is_can_be_attacked() || !check_collision(skill, quad, box, *role)) continue;
        Log::writelinef("attack: time=%lld my=%lld emeny=%lld %d", static_cast<long long>(logic_elapse()),
                        static_cast<long long>(owner.get_kid()),
                        static_cast<long long>(role->get_oid().value_or(-1)), role->get_update_idx());
        last_answer = skill.attack(role);
    }
    if (last_answer) {
        if (auto did_attack = owner.get_did_attack()) did_attack();
    }
}

bool KzBattleCollisionMng::verify_team_id(int team_id) const {
    if (team_id == -1 || team_id == 0 || team_id == 1) return true;
    trace_("Invalid team id[" + std::to_string(team_id) + "].");
    return false;
}

const KzBattleCollisionMng::Team* KzBattleCollisionMng::team_list(int team_id) const {
    if (!verify_team_id(team_id)) return nullptr;
    auto it = teams_.find(team_id);
    return it == teams_.end() ? nullptr : &it->second;
}

KzBattleCollisionMng::Team KzBattleCollisionMng::get_team(int team_id) const {
    const Team* team = team_list(team_id);
    return team ? *team : Team{};
}

size_t KzBattleCollisionMng::get_team_count(int team_id) const {
    const Team* team = team_list(team_id);
    return team ? team->size() : 0;
}

size_t KzBattleCollisionMng::main_partner_count(int team_id) const {
    const Team* team = team_list(team_id);
    if (!team) return 0;
    size_t n = 0;
    for (const RolePtr& r : *team) {
        const int type = r->get_partner_type();
        if (type == PARTNER_TYPE_PLAYER || type == PARTNER_TYPE_MONSTER) ++n;
    }
    return n;
}

size_t KzBattleCollisionMng::get_team_main_partner_count(const KzBattleRoleRef& role) const {
    return main_partner_count(role.get_team_id());
}

size_t KzBattleCollisionMng::get_enemy_team_main_partner_count(const KzBattleRoleRef& role) const {
    return main_partner_count(-role.get_team_id());
}

KzBattleCollisionMng::RolePtr KzBattleCollisionMng::find(int64_t oid) const {
    auto it = roles_.find(oid);
    return it == roles_.end() ? nullptr : it->second;
}

KzBattleCollisionMng::RolePtr KzBattleCollisionMng::find_by_field(int64_t value,
                                                                  const std::string& field) const {
    for (const auto& [oid, role] : roles_)
        if (role->get_field(field) == value) return role;
    return nullptr;
}

int64_t KzBattleCollisionMng::logic_elapse() const {
    KzBattleTimeline* timeline = context_ ? context_->get_battle_timeline() : nullptr;
    const auto& driver = timeline ? timeline->get_driver() : nullptr;
    return driver ? static_cast<int64_t>(driver->logic_elapse_) : 0;
}

void KzBattleCollisionMng::destroy() {
    if (is_destroyed()) return;
    roles_.clear();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleCollisionMng", [] { return std::any{}; });
