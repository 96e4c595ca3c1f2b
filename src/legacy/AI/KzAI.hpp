#pragma once
// One battle role's behaviour-tree AI. It holds the role's tree, the blackboard of facts
// the role reports back, the held target and chosen skill, the move destination and its
// own random generator, and runs the tree pass after pass in a resumable task that a
// heartbeat of AI_HEART_BEAT seconds on its scheduler (the battle scheduler once the role
// attaches it) wakes. A pass never moves the role: every decision leaves as a command
// through the role's sender (move_to, turn_face, normal_attack, launch_skill).
//
// Times: "ms" fields are battle-clock milliseconds (KzBattleUtil::millisecond), "s" fields
// battle-clock seconds. Every random draw of the AI comes from math_random_, seeded with
// the role's object id, so equal battles give equal command streams.
#include <coroutine>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src/korin/Random.hpp"
#include "src/legacy/AI/KzAIConfig.hpp"
#include "src/legacy/AI/KzAIRole.hpp"
#include "src/legacy/AI/KzAITask.hpp"
#include "src/legacy/Battle/MathRandom.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"

class KzAIBaseNode;
class KzBattleSender;

// A blackboard value: a flag, or a whole number (skill state, battle ms, skill symbol).
using KzAIValue = std::variant<bool, int64_t>;

struct KzAIPoint {
    double x = 0;
    double z = 0;
};

class KzAI : public KzEventDispatcher {
public:
    static constexpr double AI_HEART_BEAT = 0.1;  // s
    static constexpr int AI_MAX_X_OFFSET_DISTANCE = 20;
    static constexpr int AI_MAX_Z_OFFSET_DISTANCE = 10;
    static constexpr int AI_RANDOM_BROADWISE_DISTANCE = 500;
    static constexpr int64_t SKILL_SELECT_INTERVAL = 1000;           // ms
    static constexpr int64_t TARGET_SELECT_INTERVAL = 4000;          // ms
    static constexpr int64_t SELECT_INTERVAL_WHEN_NO_TARGET = 1000;  // ms
    static constexpr int64_t MAX_SKILL_MILLISECOND = 10000;          // ms
    static constexpr int64_t SKILL_STATE_USE_READY = 1;
    static constexpr int64_t SKILL_STATE_SENDED = 2;
    static constexpr int64_t SKILL_STATE_USE_FINISH = 3;
    static constexpr int64_t SKILL_STATE_NOT_READY = 4;
    static constexpr int PRIOR_STATE_INDEX = 1;
    static constexpr int PRIOR_STATE_RATE = 2;
    static constexpr int CAN_NOT_USE_SKILL = 0, CAN_USE_SKILL = 1;
    static constexpr int CAN_NOT_MOVE = 0, CAN_MOVE = 1;
    static constexpr int TAG_ATK_RM = 1;

    // Tree id (AITreeId) -> tree module, in id order.
    static const std::vector<std::pair<int, std::string>>& ai_tree();

    // Builds the AI for `slave` (its unit must have propMonPartner and propPartnerData rows
    // and a known AITreeId; asserted). Sends and schedules nothing.
    explicit KzAI(const std::shared_ptr<KzAIRole>& slave);
    ~KzAI() override;

    void set_slave(const std::shared_ptr<KzAIRole>& slave) { slave_ = slave; }
    std::shared_ptr<KzAIRole> get_slave() const { return slave_.lock(); }
    // The role owns its sender; the role hands the AI a new one whenever it changes.
    void set_sender(KzBattleSender* sender) { sender_ = sender; }
    KzBattleSender* get_sender() const { return sender_; }
    // On a running AI: stop, swap, start (with a new start offset).
    void set_scheduler(std::shared_ptr<engine::Scheduler> scheduler);
    std::shared_ptr<engine::Scheduler> get_scheduler() const { return scheduler_; }
    // Replaces the configuration (a battle rule does, before the role attaches the AI).
    void set_ai_config(std::shared_ptr<const KzAIConfig> config) { ai_config_ = std::move(config); }
    const KzAIConfig& get_ai_config() const { return *ai_config_; }

    void start();
    void stop();
    bool is_running() const { return running_; }
    // One heartbeat: resumes the task where it waits (or begins it). Nothing once the task
    // has ended or the role is gone.
    void heart_beat();
    // Whether the task ended (an error inside a pass ends it for good).
    bool is_task_ended() const { return ai_co_.done() && started_; }

    // --- blackboard and tags ---
    std::optional<KzAIValue> get_blackboard(std::string_view name) const;
    // Asserts "blackboard info not init!" for a key that is not one of the seven.
    void set_blackboard(std::string_view name, KzAIValue value);
    int64_t blackboard_int(std::string_view name) const;
    bool blackboard_flag(std::string_view name) const;
    void save_tag(int tag, KzAIBaseNode* node);
    KzAIBaseNode* get_tag(int tag) const;

    // --- choices ---
    std::shared_ptr<KzAIRole> get_target();
    void set_target(const std::shared_ptr<KzAIRole>& target);
    std::shared_ptr<KzAIRole> select_target();
    bool select_monster_target(const KzAIRole& candidate, const KzAIRole& chosen) const;
    bool select_player_target(const KzAIRole& candidate, const KzAIRole& chosen) const;
    bool is_target_in_alert(const KzAIRole& role) const;
    bool is_valid(const std::shared_ptr<KzAIRole>& role) const;

    struct Filtered {
        std::vector<std::pair<int64_t, int64_t>> entries;  // (symbol, running total)
        int64_t total = 0;
    };
    std::optional<int64_t> get_skill();
    std::optional<int64_t> select_skill();
    Filtered filter_skill(const std::vector<KzWeightedChoice>& pairs) const;
    std::optional<int64_t> get_lay_down_skill();
    std::optional<int64_t> select_lay_down_skill();

    void set_destination_pos(double x, double z);
    void set_destination_pos();
    KzAIPoint get_destination_pos_by_target(const KzAIRole& target);
    std::pair<double, double> get_random_move_pos();

    // --- sending ---
    void use_skill(int64_t skill);
    // Sends one command for the slave through the sender (nothing without a sender).
    void send(const std::string& call_name, std::initializer_list<std::string> args = {});

    // --- running ---
    KzAITask do_ai();
    // What KzAIUtilSuccess awaits between tries.
    KzAIHeartbeatWait wait_heartbeat() { return KzAIHeartbeatWait{&resume_point_}; }

    // --- fields ---
    std::weak_ptr<KzAIRole> slave_;
    KzBattleSender* sender_ = nullptr;
    MathRandom math_random_;
    // The fixed paths' final points: the battle's own generator, seeded from the slave's
    // object id and drawn by nothing else, so every client of a battle walks the same points
    // whatever its display code draws in between.
    korin::Random path_random_;
    std::shared_ptr<const KzAIConfig> ai_config_;
    std::vector<KzSkillBand> select_skill_list_;
    std::vector<KzWeightedChoice> lie_down_skill_;
    int64_t unit_id_ = 0;
    double boss_ai_hp_ = 0;        // percent, the unit's BossAIHp
    double boss_ai_interval_ = 0;  // s, the unit's BossAIInterval
    std::optional<int64_t> skill_;
    std::optional<int64_t> lay_down_skill_;
    int64_t last_select_skill_fail_time_ = 0;  // ms
    int64_t prepare_attack_time_ = 0;          // ms
    std::optional<double> last_target_x_, last_target_z_;
    std::optional<double> destination_x_, destination_z_;
    bool use_skill_pass_range_condition_ = false;
    std::weak_ptr<KzAIRole> current_target_;
    bool has_target_ = false;              // a target is held (it may since have left the battle)
    int64_t last_select_target_time_ = 0;  // ms
    double last_boss_ai_time_ = 0;         // s
    double next_run_time_ = 0;             // s
    bool have_reached_destination_ = false;
    int current_path_ = 1;
    int64_t skill_lock_time_ = 0;  // ms
    bool running_ = false;
    std::optional<int> timer_;
    std::vector<std::pair<std::string, KzAIValue>> blackboard_;
    std::map<int, KzAIBaseNode*> tag_to_node_;
    std::shared_ptr<KzAIBaseNode> ai_root_;

private:
    KzAITask ai_co_;
    bool started_ = false;
    // Where the task waits for the next heartbeat (initially its not-yet-begun body).
    std::coroutine_handle<> resume_point_;
    // The role the pass under way runs for; a suspended pass resumes only while it lives.
    std::weak_ptr<KzAIRole> pass_slave_;
    KzAIRole* pass_role_ = nullptr;  // pass_slave_'s role, valid while pass_slave_ lives
    KzDelayFn install_heart_beat_;
};
