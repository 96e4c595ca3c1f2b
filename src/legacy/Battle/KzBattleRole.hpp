#pragma once
// One fighter on the battle floor and its ten states (KzBattleRoleState).
//
// Only the battle timeline drives a role: every action arrives as a command whose call
// name is the role operation of the same name (find_command), with text arguments. Hits
// arrive from the skills' hit tests (under_attack). Every delayed step runs on the battle
// scheduler (set_scheduler), so nothing here follows real time.
//
// set_state runs (and clears) the interrupt callback before storing the new state: that is
// how a hit, a death or another command stops a running attack, skill or scripted walk.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleRoleType.hpp"

class KzAttackerModel;
class KzBattleSender;
class KzBattleSkill;
class KzAI;
class KzBattleRoleAIView;
class KzBattleRoleWorld;
class KzBattleCollisionMng;
class KzLabelTTF;
struct KzBattleStatePanel;
class UIControl;

class KzBattleRole : public KzBattleElement, public KzBattleRoleRef {
public:
    static const std::vector<int>& DEFAULT_SYMBOLS();
    static const std::vector<int>& NORMAL_ATTACKS();
    static constexpr int64_t ATTACKING_PROTECTED_TIME = 80;  // battle ms
    static constexpr const char* TAG_DID_MOVE_BY = "TAG_DID_MOVE_BY";
    static constexpr const char* TAG_TRY_WALK = "TAG_TRY_WALK";
    static constexpr const char* TAG_DID_UNDER_ATTACK = "TAG_DID_UNDER_ATTACK";

    // The model is shared with the battle field and outlives the role.
    KzBattleRole(int64_t oid, KzAttackerModel* model);
    ~KzBattleRole() override;
    // Builds the body player, the clips and the skills (they need shared ownership of the role).
    static std::shared_ptr<KzBattleRole> create(int64_t oid, KzAttackerModel* model);

    // ---- commands (text arguments) ----
    void move_start(const std::string& code, const std::string& angle);
    void move_change(const std::string& code, const std::string& angle);
    void move_end();
    void move_by(double dx, double dz);
    void move_to(double x, double z);
    void jump();
    void turn_face(double face);
    void launch_skill(const std::string& symbol, const std::string& target_oid);
    void normal_attack();
    void update_hp(const std::string& hurt);

    // ---- states ----
    void set_state(int state);
    int get_state() const override { return state_; }
    bool try_walk();
    bool try_idle();
    void reset();
    void destroy() override;

    // ---- fighting ----
    void jump_attack();
    bool under_attack(KzBattleSkill& skill, int reaction);
    bool is_can_be_attacked() const override;
    bool try_launch_skill();
    void cleanup();
    void did_under_attack();
    void did_lay_down();
    void did_dead();
    void update_mp(double delta);
    void use_mp(double amount);
    void mark_ai_skill_used();
    void mark_ai_attack_use();
    void clean_accumulated_values();
    void run_effect_action(int state);
    // Panels: `animated` moves the MP bar over 0.1 s instead of setting it.
    void update_mp_progress(bool animated);
    void update_hp_progress();
    void set_state_layout(std::shared_ptr<KzBattleStatePanel> panel) { state_layout_ = std::move(panel); }
    // A small hp bar of its own over the head (at the header offset), made the role's panel:
    // every hp refresh then shows on it. Once per role.
    void add_hp_progress();
    // The name over the head, once per role.
    void add_name();

    // ---- element hooks ----
    void update(double delta) override;
    double validate_increment_x(double dx) override;
    double validate_increment_z(double dz) override;
    void did_fly_down() override;
    void did_fall_on_ground() override;
    void set_face(double face) override;
    void set_position(double x, double z) override;
    void set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) override;
    void set_action_manager(std::shared_ptr<engine::ActionManager> manager);
    void set_world(KzBattleContext* world) override;

    // ---- clip players ----
    void run_idle_action();
    void run_walk_action();
    void run_under_attack_action();
    void run_hit_fly_action();
    void run_lay_down_action();
    void run_jump_action();
    void run_jump_down_action();

    // ---- AI and sender ----
    void set_ai(std::shared_ptr<KzAI> ai);
    const std::shared_ptr<KzAI>& get_ai() const { return ai_; }
    // What the AI reads of this role.
    const std::shared_ptr<KzBattleRoleAIView>& get_ai_view() const { return ai_view_; }
    void set_sender(KzBattleSender* sender);
    KzBattleSender* get_sender() const { return sender_; }
    // `value` is a flag or a whole number.
    void set_ai_data(const std::string& name, std::variant<bool, int64_t> value);

    // ---- queries ----
    int64_t get_kind() const { return kid_; }
    int64_t get_kid() const override { return kid_; }
    int get_team_id() const override { return team_id_; }
    int get_update_idx() const override { return static_cast<int>(update_idx_); }  // the model's
    int get_partner_type() const override;
    std::optional<int64_t> get_oid() const override { return oid_; }
    bool is_dead() const override { return dead_; }
    KzBattleCommandFn find_command(const std::string& call_name) override;
    std::function<void()> get_did_attack() const override { return did_attack; }
    std::vector<std::shared_ptr<KzBattleRoleRef>> get_team() const;
    std::vector<std::shared_ptr<KzBattleRoleRef>> get_enemy_team() const;
    int64_t get_index() const { return index_; }
    const std::vector<double>& get_body_points() const override { return body_points_; }
    const std::map<int, std::shared_ptr<KzBattleSkill>>& get_skills() const { return skills_; }
    bool is_locked() const { return locked_; }
    bool is_jumpable() const;
    bool is_can_attack() const;
    bool is_monster() const;
    bool is_player() const;
    bool is_current_player() const;
    double get_protect_time() const;
    bool need_angle(int symbol) const;
    KzAttackerModel* get_model() const { return model_; }
    double get_gamepad_vel_x() const { return gamepad_vel_x_; }
    double get_gamepad_vel_z() const { return gamepad_vel_z_; }

    void set_protected(bool flag) { protected_ = flag; }
    bool is_protected() const { return protected_; }
    void set_always_on_ground(bool flag) { always_on_ground_ = flag; }
    bool is_always_on_ground() const { return always_on_ground_; }
    void set_interruptible(bool flag) { interruptible_ = flag; }
    bool is_interruptible() const { return interruptible_; }
    void set_default_speed(double speed);
    int64_t obtain_update_idx() { return ++skill_update_idx_; }
    int calculate_max_attack(const std::vector<int>& symbols) const;

    // body face / position: answered once for both bases
    double get_x() const override { return x_; }
    double get_y() const override { return y_; }
    double get_z() const override { return z_; }
    double get_face() const override { return face_; }
    double get_scale() const override { return scale_; }

    // The pad velocity of (direction code, angle in degrees; -1: the code alone counts).
    static void pad_velocity(int code, double angle, double vel, double z_scale, double& vx, double& vz);

    // ---- fields ----
    KzAttackerModel* model_;
    std::string name_;
    int type_role_ = KzBattleRoleType::PLAYER;  // type_ of the element is the element kind
    int64_t kid_ = 0;
    int team_id_ = 1;
    int64_t index_ = 0;
    KzBattleAnimationSet animates_;
    KzBattleAnimationCollector rawanimates_;
    std::vector<double> body_points_;
    KzActionPoint header_offset_, death_offset_, normal_effect_pos_, hit_fly_effect_pos_;
    double jump_vel_ = 0;
    double laytime_ = 0;
    double under_attack_duration_ = 0;
    double lay_down_duration_ = 0;
    bool always_on_ground_ = false;
    std::shared_ptr<KzBattlePlayer> effect_player_;
    std::vector<int> skill_symbols_;
    std::map<int, std::shared_ptr<KzBattleSkill>> skills_;
    int64_t skill_update_idx_ = 0;
    int max_attack_ = 0;
    double gamepad_vel_x_ = 0, gamepad_vel_z_ = 0;
    int state_ = KzBattleRoleState::IDLE;
    bool dead_ = false;
    // A role that stays standing where it falls (the money tree): at its death it turns idle
    // and still, and is never knocked away or removed.
    bool stand_at_death_ = false;
    int jump_count_ = 0;
    std::function<void(int)> interrupt_callback_;
    KzBattleSkill* releasing_skill_ = nullptr;
    int current_attack_ = 0;
    bool next_attack_ = false;
    std::optional<int> next_skill_;
    std::weak_ptr<KzBattleRole> attack_target_;
    bool locked_ = false;
    KzBattleSkill* lock_owner_ = nullptr;
    bool protected_ = false;
    bool interruptible_ = false;
    int64_t under_attack_time_ = 0;
    int current_mp_ = 200, max_mp_ = 200;
    double mp_time_limit_ = 1, mp_time_count_ = 0;
    int accumulated_attacks_ = 0, accumulated_jump_attacks_ = 0;
    double accumulated_time_count_ = 0;
    int64_t last_attack_id_ = -1, last_jump_attack_id_ = -1;
    KzBattleSender* sender_ = nullptr;
    std::shared_ptr<KzAI> ai_;
    std::shared_ptr<KzBattleRoleAIView> ai_view_;
    std::shared_ptr<KzBattleStatePanel> state_layout_;
    std::shared_ptr<UIControl> hp_bar_;  // the bar of add_hp_progress, when it has one
    std::shared_ptr<KzLabelTTF> name_label_;
    std::function<void()> did_attack;
    std::function<void(int)> flush_launch_skill;

private:
    void build();
    KzBattleRoleWorld* role_world() const;
    KzBattleCollisionMng* collision() const;
    void play_body(int symbol, bool loop);
    double clip_duration(int symbol) const;
    void schedule(const char* tag, double delay, const KzDelayFn& fn);
    void on_normal_attack_end();
    void on_jump_attack_end();
    void on_skill_end();
    void launch_skill_by_symbol(int symbol, std::shared_ptr<KzBattleRole> target);
    void move_start_by(int code, double angle);
    void move_change_by(int code, double angle);
    // Ends a move_by walk early: its delayed end goes, the role stands.
    void stop_move_by();
    std::shared_ptr<KzBattleSkill> find_skill(int symbol) const;
    void hide_effect();

    bool hit_once_ = false;  // under_attack_time_ is meaningful only after a first hit
    bool destroyed_role_ = false;
    bool landing_after_death_pending_ = false;
    KzDelayFn did_move_by_fn_, try_walk_fn_, did_under_attack_fn_, chain_unlock_fn_, did_lay_down_fn_,
        unprotect_fn_, death_effect_fn_, remove_fn_;
};
