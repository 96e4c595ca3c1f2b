/*
 * Keeps the roles of a battle twice, in lists by team and in a map by object id, and decides which
 * enemies a skill's key frame strikes. change_register is the single writer of both containers;
 * register_role and unregister_role feed it with the role's own ids. push moves the attack
 * geometry to the floor plane, copies the enemy team and runs collides on its members, calling the
 * skill's attack for those hit. The counting methods read the team lists through team_list, while
 * find and find_by_field read the id map. After destruction, registering and pushing do nothing.
 */
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"

#include <cmath>
#include <memory>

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

// The three teams get their empty lists here because the const team_list looks up without
// inserting.
KzBattleCollisionMng::KzBattleCollisionMng(KzBattleContext* context) : context_(context) {
    teams_[-1];
    teams_[0];
    teams_[1];
}

void KzBattleCollisionMng::register_role(const RolePtr& role) {
    if (is_destroyed() || !role) return;
    // A role without an object id is filed under -1, the same key unregister_role falls back to.
    const int64_t oid = role->get_oid().value_or(-1);
    Log::writelinef("register: %lld %lld %d", static_cast<long long>(oid),
                    static_cast<long long>(role->get_kid()), role->get_update_idx());
    change_register(role->get_team_id(), oid, role);
}

void KzBattleCollisionMng::unregister_role(const RolePtr& role) {
    if (is_destroyed() || !role) return;
    // The null role selects the removal branch. Removal searches the list of the team the role
    // reports now, so its team id must still be the one it was registered with.
    change_register(role->get_team_id(), role->get_oid().value_or(-1), nullptr);
}

void KzBattleCollisionMng::change_register(int team_id, int64_t oid, const RolePtr& role) {
    if (is_destroyed() || !verify_team_id(team_id)) return;
    Team& team = teams_[team_id];
    if (role) {
        // This test has to precede the write to roles_ below: once the id is in the map, the role
        // would no longer count as new and would never enter its team list.
        if (!roles_.count(oid)) team.push_back(role);
        roles_[oid] = role;
        return;
    }
    auto it = roles_.find(oid);
    if (it == roles_.end()) return;
    // The map entry tells which object to take out of the team, compared by pointer, so the entry
    // may only be erased after this walk. The remaining members keep their order, which is the
    // order push strikes them in.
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
    // A trailing x without its y is dropped. With face -1, scale 2 and the body at (100, 50), the
    // point (10, 5) becomes 10 × -1 × 2 + 100 = 80 and 5 × 2 + 50 = 60; the face mirrors x only.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        out.push_back(points[i] * f * s + x);
        out.push_back(points[i + 1] * s + y);
    }
    return out;
}

namespace {

// A host's geometry list on the floor plane, kept on the stack for the usual few points.
class FloorPoints {
public:
    // Same transformation as convert_coordinates, but without a heap allocation for lists of up to
    // 16 values (8 points), as it runs at each push. data_ may point into local_ of this very
    // object, so an instance has to stay where it was built.
    FloorPoints(const KzBattleBodyRef& body, const double* points, size_t count) {
        // An odd count is rounded down before the storage is chosen: 17 values become 16 and still
        // fit local_.
        size_ = count - count % 2;
        data_ = size_ <= LOCAL ? local_ : (heap_ = std::make_unique<double[]>(size_)).get();
        const double f = body.get_face(), s = body.get_scale(), x = body.get_x(), y = body.get_y();
        for (size_t i = 0; i < size_; i += 2) {
            data_[i] = points[i] * f * s + x;
            data_[i + 1] = points[i + 1] * s + y;
        }
    }
    const double* data() const { return data_; }
    double* data() { return data_; }
    size_t size() const { return size_; }

private:
    static constexpr size_t LOCAL = 16;
    double local_[LOCAL];
    std::unique_ptr<double[]> heap_;
    double* data_;
    size_t size_;
};

// Whether a body point on the floor plane lies strictly inside the box and the convex quad.
bool strictly_inside(double bx, double by, const double* points, size_t vertices, double left, double bottom,
                     double right, double top) {
    // The box is a cheap first rejection before the walk along the edges.
    if (!(left < bx && bx < right && bottom < by && by < top)) return false;
    // The cross product of an edge and the line to the point tells by its sign on which side the
    // point lies; inside a convex shape the sign is the same for all edges. For the corners (0,0),
    // (10,0), (10,10), (0,10) and the point (5,5) it is -50 at each edge, and +50 with the corners
    // in reverse order, so only a change of sign against the first edge counts as outside.
    double reference = 0;
    for (size_t i = 0; i < vertices; ++i) {
        const double vx = points[2 * i], vy = points[2 * i + 1];
        const size_t n = (i + 1) % vertices;
        const double wx = points[2 * n], wy = points[2 * n + 1];
        const double c = (bx - vx) * (wy - vy) - (by - vy) * (wx - vx);
        if (i == 0) {
            reference = c;  // 0 (on the first edge's line) fails every later edge
        } else if (c * reference <= 0) {
            return false;
        }
    }
    return true;
}

// The hit test on floor-plane geometry: `points` holds `vertices` quad corners, `box` the
// box (left, bottom, right, top).
bool collides(double attack_z_range, double host_z, const double* points, size_t vertices, const double* box,
              const KzBattleRoleRef& target) {
    const double depth = std::fabs(host_z - target.get_z());
    // The range is exclusive: with a range of 30, a depth distance of 30 misses and 29 goes on to
    // the body points.
    if (attack_z_range <= depth) return false;
    if (vertices < 2) return false;
    const std::vector<double>& body = target.get_body_points();
    const double f = target.get_face(), s = target.get_scale(), x = target.get_x(), y = target.get_y();
    // One body point inside is enough. The points are converted one at a time, so an early hit
    // saves the rest and nothing is allocated.
    for (size_t b = 0; b + 1 < body.size(); b += 2) {
        if (strictly_inside(body[b] * f * s + x, body[b + 1] * s + y, points, vertices, box[0], box[1], box[2],
                            box[3]))
            return true;
    }
    return false;
}

}  // namespace

bool KzBattleCollisionMng::check_collision(const KzBattleSkillRef& skill, const std::vector<double>& points,
                                           const std::vector<double>& bounds,
                                           const KzBattleRoleRef& target) const {
    // The box is used as given, so left must already be below right and bottom below top; with
    // mirrored bounds no point can pass the box test.
    if (bounds.size() < 4) return false;
    return collides(skill.get_attack_z_range(), skill.get_host().get_z(), points.data(), points.size() / 2,
                    bounds.data(), target);
}

void KzBattleCollisionMng::push(KzBattleSkillRef& skill, const std::vector<double>& points,
                                const std::vector<double>& bounds) {
    if (is_destroyed() || bounds.size() < 4) return;
    // Geometry and depth come from the host, the team and the callback from the owner; the two may
    // be different objects.
    const KzBattleBodyRef& host = skill.get_host();
    KzBattleRoleRef& owner = skill.get_owner();
    const FloorPoints quad(host, points.data(), points.size());
    FloorPoints box(host, bounds.data(), 4);
    // Example: a host at x = 100 with face -1 and scale 1 turns left 10 and right 50 into 90 and
    // 50; unswapped, no x could lie between them.
    if (box.data()[0] > box.data()[2]) std::swap(box.data()[0], box.data()[2]);  // a left-facing host mirrors the box

    // The list is copied: a struck role's reaction must not change the walk. The copy's room
    // is kept (a push that a reaction starts walks in a room of its own).
    Team enemies;
    // The swap leaves walk_ empty, so a push started from within attack cannot touch the list
    // being walked here.
    enemies.swap(walk_);
    // The shared pointers in the copy also keep struck roles alive should a reaction unregister
    // them.
    if (const Team* team = team_list(-owner.get_team_id())) enemies.assign(team->begin(), team->end());
    bool last_answer = false;
    for (const RolePtr& role : enemies) {
        if (!role->is_can_be_attacked() ||
            !collides(skill.get_attack_z_range(), host.get_z(), quad.data(), quad.size() / 2, box.data(), *role))
            continue;
        Log::writelinef("attack: time=%lld my=%lld emeny=%lld %d", static_cast<long long>(logic_elapse()),
                        static_cast<long long>(owner.get_kid()),
                        static_cast<long long>(role->get_oid().value_or(-1)), role->get_update_idx());
        // Each hit overwrites the answer, so the owner's callback below depends on the last role
        // struck and runs at most once per push.
        last_answer = skill.attack(role);
    }
    // Clearing drops the role references but keeps the capacity. The larger of the two buffers
    // survives, since a nested push may already have left its own in walk_.
    enemies.clear();
    if (enemies.capacity() > walk_.capacity()) enemies.swap(walk_);
    if (last_answer) {
        if (auto did_attack = owner.get_did_attack()) did_attack();
    }
}

bool KzBattleCollisionMng::verify_team_id(int team_id) const {
    if (team_id == -1 || team_id == 0 || team_id == 1) return true;
    trace_("Invalid team id[" + std::to_string(team_id) + "].");
    return false;
}

// Shared lookup of the read methods. It hands out a pointer into teams_ to spare a copy, so
// callers must not hold it across a registration; an invalid id gives nullptr, which they turn
// into an empty list or 0.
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
        // Other partner types stay in the team list and can be struck, but are left out of this
        // count.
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
    // The map is ordered by object id, so the first match is the one with the lowest id.
    for (const auto& [oid, role] : roles_)
        if (role->get_field(field) == value) return role;
    return nullptr;
}

// Serves the log line in push: a missing context, timeline or driver gives 0 instead of failing,
// so hits can be tested without a running battle clock.
int64_t KzBattleCollisionMng::logic_elapse() const {
    KzBattleTimeline* timeline = context_ ? context_->get_battle_timeline() : nullptr;
    const auto& driver = timeline ? timeline->get_driver() : nullptr;
    return driver ? static_cast<int64_t>(driver->logic_elapse_) : 0;
}

void KzBattleCollisionMng::destroy() {
    if (is_destroyed()) return;
    // Releases the references held by the id map, after which find answers nullptr.
    roles_.clear();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleCollisionMng", [] { return std::any{}; });
