#pragma once
// What the behaviour-tree AI reads of a battle role. The battle role implements it next
// to KzBattleRoleRef; the AI never moves a role itself (it sends commands through the
// role's sender) and learns what became of them from the role's blackboard writes
// (KzAI::set_blackboard, called by the role's set_ai_data) and from what it reads here.
//
// Floor coordinates: x across, z depth, in floor units (pixels). Times in battle-clock ms.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KzAttackerModel;
class KzBattleSender;
struct KzAttackerSkill;

// The attack reach of one of a role's skills (floor units); a target is in reach while
// |dx| and |dz| are both strictly below these.
struct KzAISkillRange {
    double x = 0;
    double z = 0;
};

class KzAIRole {
public:
    // Role state numbers the AI tests (the role's full set has ten).
    static constexpr int STATE_IDLE = 1;
    static constexpr int STATE_WALK = 3;
    static constexpr int STATE_ATTACKING = 7;
    static constexpr int STATE_MAGIC_ATTACKING = 8;
    // Control codes of a running skill that let its fighter steer.
    static constexpr int CONTROL_X = 2;
    static constexpr int CONTROL_ALL = 3;

    virtual ~KzAIRole() = default;

    virtual int64_t get_oid() const = 0;
    virtual double get_x() const = 0;
    virtual double get_z() const = 0;
    // 1 facing right, -1 facing left.
    virtual double get_face() const = 0;
    virtual int get_state() const = 0;
    virtual KzBattleSender* get_sender() const = 0;

    // The fighter model: unit id (sn_), skill costs, attack path, HP, is_player_.
    virtual const KzAttackerModel& get_model() const = 0;
    // The model's record (MP cost, cooldown end) of a skill symbol, nullptr when none.
    virtual const KzAttackerSkill* get_skill_record(int64_t symbol) const = 0;
    virtual double get_current_mp() const = 0;
    // The reach of the role's skill under `symbol`; nothing when the role has no such skill.
    virtual std::optional<KzAISkillRange> get_skill_range(int64_t symbol) const = 0;
    virtual const std::vector<int64_t>& get_skill_symbols() const = 0;
    // Walking speed (units per second) and depth speed factor.
    virtual double get_default_vel() const = 0;
    virtual double get_z_scale() const = 0;
    // Battle ms of the last hit taken, 0 before any.
    virtual int64_t get_under_attack_time() const = 0;
    // Length of the normal-attack chain (max_attack_).
    virtual int get_max_attack() const = 0;
    // Whether a skill is queued (next_skill_).
    virtual bool has_next_skill() const = 0;
    // The control code of the skill under way (releasing_skill_); nothing when none.
    virtual std::optional<int> get_releasing_skill_control() const = 0;

    // Roles of the own and the opposing team, in the collision manager's order.
    virtual std::vector<std::shared_ptr<KzAIRole>> get_team() const = 0;
    virtual std::vector<std::shared_ptr<KzAIRole>> get_enemy_team() const = 0;
    // Whether the collision manager of this role's battle field still finds a role under
    // this role's object id.
    virtual bool is_in_battle() const = 0;
    virtual bool is_monster() const = 0;  // monster or boss
    virtual bool is_player() const = 0;

    // The battle field's stage exit on the floor (x, depth), while one is shown.
    virtual std::optional<std::pair<double, double>> get_stage_exiter_pos() const = 0;
    // Whether the role's position, in world space, lies in the exit's hot area.
    virtual bool is_in_stage_exiter() const = 0;
};
