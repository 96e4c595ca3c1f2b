#pragma once
// The battle's registry of roles by team and by object id, and its hit test.
//
// Teams: exactly -1, 0 and 1; the enemy team of t is -t, so team 0 strikes itself.
// Geometry lists are x1, y1, x2, y2 ... in pixels relative to an element's anchor, drawn
// facing right at scale 1; a point (px, py) of an element at (x, y) with face f and scale
// s lies on the floor plane at (px × f × s + x, py × s + y). Depth is tested apart: a hit
// needs |z of host - z of victim| strictly below the skill's depth range. A body point
// hits when it lies strictly inside both the box and the convex quad (either winding);
// points on an edge never hit.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleBodyRef;
class KzBattleContext;
class KzBattleRoleRef;
class KzBattleSkillRef;

class KzBattleCollisionMng : public KzEventDispatcher {
public:
    using RolePtr = std::shared_ptr<KzBattleRoleRef>;
    using Team = std::vector<RolePtr>;

    explicit KzBattleCollisionMng(KzBattleContext* context);

    // (`register` is a C++ keyword, hence the suffix.)
    void register_role(const RolePtr& role);
    void unregister_role(const RolePtr& role);
    // A role of nullptr removes whatever is registered under the object id.
    void change_register(int team_id, int64_t oid, const RolePtr& role);

    // One key frame's hit test: `points` is the frame's attack quad, `bounds` its box
    // (left, bottom, right, top), both in the coordinates of the skill's host.
    void push(KzBattleSkillRef& skill, const std::vector<double>& points, const std::vector<double>& bounds);
    // Points and bounds already on the floor plane.
    bool check_collision(const KzBattleSkillRef& skill, const std::vector<double>& points,
                         const std::vector<double>& bounds, const KzBattleRoleRef& target) const;
    static std::vector<double> convert_coordinates(const KzBattleBodyRef& body,
                                                   const std::vector<double>& points);

    bool verify_team_id(int team_id) const;
    // A copy; an invalid id answers an empty team (and traces).
    Team get_team(int team_id) const;
    Team get_enemy_team(int team_id) const { return get_team(-team_id); }
    size_t get_team_count(int team_id) const;
    size_t get_enemy_team_count(int team_id) const { return get_team_count(-team_id); }
    // Players and monsters of the role's team (hired companions do not count).
    size_t get_team_main_partner_count(const KzBattleRoleRef& role) const;
    size_t get_enemy_team_main_partner_count(const KzBattleRoleRef& role) const;
    RolePtr find(int64_t oid) const;
    // The registered role of lowest object id whose field holds the value.
    RolePtr find_by_field(int64_t value, const std::string& field) const;
    void destroy() override;

    KzBattleContext* context_;
    std::map<int, Team> teams_;
    std::map<int64_t, RolePtr> roles_;
    // The room push walks its copy of the struck team in, kept between hits.
    Team walk_;

private:
    const Team* team_list(int team_id) const;
    size_t main_partner_count(int team_id) const;
    int64_t logic_elapse() const;
};
