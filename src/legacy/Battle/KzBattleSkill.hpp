#pragma once
// One attack or skill of one fighter, driven by the skill configuration of its clip.
//
// Bound skills (config `binding`) play on the fighter's body player and move the fighter
// (host = the fighter); free skills are elements of their own on the floor (host = the
// skill). A launch: launch -> (wait for its launch entry's timestamp) -> setup -> running
// -> end condition -> SKILL_COMPLETE -> cleanup and the completion callback. cleanup alone
// is the stop: it leaves no velocity override, listener, hover or protection behind.
// Times are battle seconds; every delay runs on the battle scheduler.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleKeyFrameOwner.hpp"
#include "src/legacy/Data/actions/KzActionModel.hpp"

class KzBattleRole;
namespace engine {
class Speed;
}

class KzBattleSkill : public KzBattleElement, public KzBattleKeyFrameOwner {
public:
    // endCondition
    static constexpr int END_NATURE = 0, END_FLY_DOWN = 1, END_GROUND = 2, END_COUNT = 3, END_TIME = 4,
                         END_OFF_WORLD = 5, END_ATTACK = 6;
    // control
    static constexpr int CONTROL_NONE = 0, CONTROL_X_ONCE = 1, CONTROL_X = 2, CONTROL_ALL = 3;
    // displacementXZ / displacementY
    static constexpr int DISPLACEMENT_KEEP = 0, DISPLACEMENT_OFFSET = 1, DISPLACEMENT_VEL = 2,
                         DISPLACEMENT_DIS = 3, DISPLACEMENT_FOLLOW = 4;
    static constexpr int DIRECTION_ONE = 0, DIRECTION_BOTH = 1;
    static constexpr int USAGE_GROUND = 0, USAGE_UNLIMITED = 1;
    // Axis carried by FOLLOW_CHANGE.
    static constexpr int X_FOLLOW_CHANGE = 1, Y_FOLLOW_CHANGE = 2;

    using DidSkill = std::function<void()>;

    KzBattleSkill(int symbol, KzBattleRole* owner, KzBattleAnimationPtr animate);
    ~KzBattleSkill() override;

    // Overridden by the repeat skill.
    virtual void init();
    virtual void launch(DidSkill did_skill, std::shared_ptr<KzBattleRole> target, KzBattleSkill* parent);

    bool attack(const std::shared_ptr<KzBattleRoleRef>& victim) override;
    void cleanup();
    void reset();
    void destroy() override;

    void set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) override;
    void set_action_manager(std::shared_ptr<engine::ActionManager> manager);
    void set_world(KzBattleContext* world) override;

    // ---- KzBattleSkillRef / queries ----
    const KzBattleBodyRef& get_host() const override;
    KzBattleRoleRef& get_owner() const override;
    KzBattleRole* get_owner_role() const { return owner_; }
    KzBattleElement* get_host_element() const { return host_; }
    double get_attack_z_range() const override { return attack_z_range_; }
    KzBattleCollisionMng* get_collision_manager() const override;
    double get_attack_x_range() const { return attack_x_range_; }
    double get_cost_mp() const { return cost_mp_; }
    bool is_last_shot() const { return last_shot_; }
    const KzSkillConfig& get_config() const { return config_; }
    bool is_main_magic_skill() const { return is_main_magic_skill_; }
    int get_type() const { return skill_type_; }
    int get_symbol() const { return symbol_; }
    bool is_running() const { return !finish_cleanup_; }
    int64_t get_attack_id() const { return attack_id_; }
    bool full_attack(KzBattleRole& victim) const;

    // The module-wide launch counter (tests reset it between battles).
    static int64_t& launch_counter();

    // ---- fields ----
    int symbol_;
    KzBattleRole* owner_;  // the fighter outlives its skills
    int skill_type_;
    KzBattleAnimationPtr animate_;
    KzSkillConfig config_;
    double duration_ = 0;
    KzBattleElement* host_ = nullptr;
    std::shared_ptr<KzBattlePlayer> skill_player_;  // free skills: own player; bound: the fighter's
    std::shared_ptr<engine::Speed> action_;         // the clip wrapped for its end, in a speed control
    KzActionRepeat launch_config_;
    double attack_x_range_ = 0, attack_z_range_ = 0;
    bool is_main_magic_skill_ = false;
    double cost_mp_ = 0;
    int64_t attack_id_ = 0;
    bool end_ = true;
    bool finish_cleanup_ = true;
    std::weak_ptr<KzBattleRole> target_;
    int start_face_ = 1;
    bool animation_damping_ = false, vel_damping_ = false;
    double action_speed_ = 1;
    std::vector<std::shared_ptr<KzBattleRoleRef>> victims_;
    std::map<KzBattleRole*, KzHandler> x_follow_listeners_, y_follow_listeners_;
    std::map<int, std::shared_ptr<KzBattleSkill>> subskills_;
    std::vector<std::shared_ptr<KzBattleSkill>> ordered_subskills_;
    KzBattleAnimationCollector subskill_animates_;
    KzBattleAnimationSet subskill_set_;
    // Repeat skills: the clip set and the factory map of each copy, freed with the skill.
    std::vector<KzBattleAnimationSet> copy_sets_;
    std::vector<std::map<int, std::shared_ptr<KzBattleSkill>>> copy_maps_;
    double default_gravity_ = KzBattleElement::DEFAULT_GRAVITY;

protected:
    void setup(DidSkill did_skill);
    void setup_start();
    void setup_process();
    void setup_special();
    void setup_end(DidSkill did_skill);
    void setup_subskill();
    void setup_attacker_displacement(const KzActionAttacker& entry, bool first);
    void change_direction_handler();
    void normal_shot(KzBattleRole& victim);
    void push_direction(bool use_start_face, double& dx, double& dz) const;
    void attack_complete_handler(KzBattleRole* victim);
    void victim_dead_handler(KzBattleRole* victim);
    void follow_change_handler(KzBattleRole* victim, int axis);
    void add_follow(KzBattleRole& victim, int axis);
    void end_skill();
    // A distance move on the victim, reset after `duration`; the reset carries the victim as tag.
    void run_victim_reset(KzBattleRole& victim, double duration, bool vertical);

    static constexpr const char* TAG_ATTACKER = "attacker_displacement";

    DidSkill pending_did_skill_;
    KzHandler end_listener_;       // host event end (FLY_DOWN / FALL_ON_GROUND / OFF_WORLD)
    KzHandler complete_listener_;  // the one-shot SKILL_COMPLETE listener of the launch
    KzHandler parent_listener_;    // on the parent's SKILL_COMPLETE for timestamp -1
    KzBattleSkill* parent_ = nullptr;
    KzHandler move_change_listener_, move_end_listener_;
    KzHandler adjust_listener_, hover_frame_listener_, hover_down_listener_;
    KzHandler follow_listener_;
    KzHandler victim_dead_listener_, victim_complete_listener_, victim_follow_change_listener_;
    KzDelayFn end_delay_, launch_delay_;
    bool control_once_done_ = false;
    bool destroyed_skill_ = false;
    bool completing_ = false;
};

using KzBattleSkillPtr = std::shared_ptr<KzBattleSkill>;
