/*
 * Lets battle tests run commands and collisions against roles that only hold values and record
 * what they were told to do. A test builds the context and adds roles through it, which registers
 * each one with both managers. A command then reaches a role through the function its lookup
 * returns, which logs the command and the battle clock before calling the test's own hook. The
 * battle clock is static state shared by all contexts, so building a context resets it.
 */
#pragma once
// A battle kernel without a battle field: a context that owns a battle scheduler (whose
// one callback moves the battle clock, as the field's per-frame callback does), the
// timeline, the command manager and the collision manager, plus scriptable roles.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"

class FakeRole : public KzBattleRoleRef {
public:
    explicit FakeRole(std::optional<int64_t> oid, int team = 1) : oid(oid), team(team) {}

    std::optional<int64_t> get_oid() const override { return oid; }
    // An unlisted name yields an empty function, so a test can erase a name from known to make the
    // role lack that command. The returned function holds a plain pointer to the role and must not
    // outlive it.
    KzBattleCommandFn find_command(const std::string& name) override {
        if (!known.count(name)) return {};
        return [this, name](const std::vector<std::string>& args) {
            // Arguments are joined with spaces, so launch_skill with the argument 311 is logged as
            // "launch_skill 311".
            std::string line = name;
            for (const auto& a : args) line += " " + a;
            ran.push_back(line);
            clock_at_run.push_back(KzBattleUtil::millisecond());
            // The hook runs last, so it already finds its own command at the back of ran and
            // clock_at_run.
            if (on_command) on_command(name, args);
        };
    }
    bool is_dead() const override { return dead; }
    int get_state() const override { return state; }
    int64_t get_kid() const override { return kid; }
    int get_team_id() const override { return team; }
    int get_update_idx() const override { return update_idx; }
    int get_partner_type() const override { return partner_type; }
    const std::vector<double>& get_body_points() const override { return body; }
    bool is_can_be_attacked() const override { return attackable; }
    std::function<void()> get_did_attack() const override { return did_attack; }
    double get_x() const override { return x; }
    double get_y() const override { return y; }
    double get_z() const override { return z; }
    double get_face() const override { return face; }
    double get_scale() const override { return scale; }

    std::optional<int64_t> oid;
    int team;
    std::set<std::string> known{"move_start", "move_change", "move_end",     "move_by",       "move_to",
                                "jump",       "turn_face",   "launch_skill", "normal_attack", "update_hp"};
    // Grows in step with clock_at_run: entry i of one belongs to entry i of the other.
    std::vector<std::string> ran;
    std::vector<int64_t> clock_at_run;
    std::function<void(const std::string&, const std::vector<std::string>&)> on_command;
    bool dead = false;
    int state = 0;
    int64_t kid = 1;
    int update_idx = 0;
    int partner_type = 1;
    std::vector<double> body{0, 0};
    bool attackable = true;
    std::function<void()> did_attack;
    double x = 0, y = 0, z = 0, face = 1, scale = 1;
};

class FakeContext : public KzBattleContext {
public:
    FakeContext() {
        scheduler->schedule([](double dt) { KzBattleUtil::update(dt); }, 0);
        KzBattleUtil::reset();
    }
    ~FakeContext() override {
        // Torn down by hand while the scheduler and the driver still exist, since members are
        // destroyed only after this body ends.
        collision.destroy();
        commands.destroy();
        timeline.destroy();
    }
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return scheduler; }
    KzBattleTimeline* get_battle_timeline() const override { return &timeline; }
    KzBattleCommandMng* get_command_manager() const override { return &commands; }
    KzBattleCollisionMng* get_collision_manager() const override { return &collision; }
    // Compares addresses, not ids; no role is local until a test inserts its pointer into locals.
    bool is_local_role(const KzBattleRoleRef& role) const override { return locals.count(&role) != 0; }
    void set_net_response_time(int64_t ms) override { net_response_time = ms; }

    std::shared_ptr<FakeRole> add_role(int64_t oid, int team = 1) {
        auto role = std::make_shared<FakeRole>(oid, team);
        commands.register_role(role);
        collision.register_role(role);
        return role;
    }

    engine::TestDriver driver;  // a clean director: the drivers' frame callbacks run there
    std::shared_ptr<engine::Scheduler> scheduler = std::make_shared<engine::Scheduler>();
    // Mutable because the const getters hand out non-const pointers to these three.
    mutable KzBattleTimeline timeline{this};
    mutable KzBattleCommandMng commands{this};
    mutable KzBattleCollisionMng collision{this};
    std::set<const KzBattleRoleRef*> locals;
    // Stays at -1 until a response time is reported.
    int64_t net_response_time = -1;
};
