#pragma once
// A scripted role, a sender that records command texts, and a battle-scheduler stand-in for
// the AI tests. The role's fields are plain members the tests set directly.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/AI/KzAIBaseNode.hpp"
#include "src/legacy/AI/KzAIRole.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"

namespace aitest {

// The scheduler lookup answers null, so a test that needs timers gives the AI its own scheduler
// through set_scheduler.
class Context : public KzBattleContext {
public:
    Context() : commands_(this) {}
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return nullptr; }
    KzBattleTimeline* get_battle_timeline() const override { return nullptr; }
    KzBattleCommandMng* get_command_manager() const override { return &commands_; }
    bool is_local_role(const KzBattleRoleRef&) const override { return true; }
    // Mutable because get_command_manager is const yet hands out a pointer to a non-const manager.
    mutable KzBattleCommandMng commands_;
};

// Keeps every text in order, with the call name decoded ("move_to 101 50").
class RecordingSender : public KzBattleSender {
public:
    explicit RecordingSender(Context* context) : KzBattleSender(context) {}
    // Nothing removes a text here, so a test clears the vector itself or keeps an index of the
    // texts it has handled.
    void send_command(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class FakeRole : public KzAIRole {
public:
    FakeRole(int64_t oid, int64_t unit_id, KzBattleSender* sender)
        : oid_(oid), sender_(sender), model_(nullptr, nullptr) {
        model_.sn_ = unit_id;
        model_.hp_ = 100;
        model_.max_hp_ = 100;
    }
    int64_t get_oid() const override { return oid_; }
    double get_x() const override { return x_; }
    double get_z() const override { return z_; }
    double get_face() const override { return face_; }
    int get_state() const override { return state_; }
    KzBattleSender* get_sender() const override { return sender_; }
    const KzAttackerModel& get_model() const override { return model_; }
    // Returns a pointer into the model's own map, valid until that entry is erased; a symbol
    // without a record gives null.
    const KzAttackerSkill* get_skill_record(int64_t symbol) const override {
        auto it = model_.skill_list_.find(symbol);
        return it == model_.skill_list_.end() ? nullptr : &it->second;
    }
    double get_current_mp() const override { return current_mp_; }
    // Ranges live in skills_, apart from the records in model_.skill_list_, so a skill can have a
    // range without a record or the reverse.
    std::optional<KzAISkillRange> get_skill_range(int64_t symbol) const override {
        auto it = skills_.find(symbol);
        if (it == skills_.end()) return std::nullopt;
        return it->second;
    }
    const std::vector<int64_t>& get_skill_symbols() const override { return skill_symbols_; }
    double get_default_vel() const override { return default_vel_; }
    double get_z_scale() const override { return z_scale_; }
    int64_t get_under_attack_time() const override { return under_attack_time_; }
    int get_max_attack() const override { return max_attack_; }
    bool has_next_skill() const override { return next_skill_; }
    std::optional<int> get_releasing_skill_control() const override { return releasing_control_; }
    std::vector<std::shared_ptr<KzAIRole>> get_team() const override { return team_; }
    std::vector<std::shared_ptr<KzAIRole>> get_enemy_team() const override { return enemies_; }
    bool is_in_battle() const override { return in_battle_; }
    bool is_monster() const override { return monster_; }
    bool is_player() const override { return !monster_; }
    std::optional<std::pair<double, double>> get_stage_exiter_pos() const override { return exiter_; }
    bool is_in_stage_exiter() const override { return in_exiter_; }

    int64_t oid_;
    KzBattleSender* sender_;
    KzAttackerModel model_;
    double x_ = 0, z_ = 0, face_ = 1;
    int state_ = KzAIRole::STATE_IDLE;
    double current_mp_ = 200;
    std::map<int64_t, KzAISkillRange> skills_;
    std::vector<int64_t> skill_symbols_;
    double default_vel_ = 200, z_scale_ = 0.5;
    int64_t under_attack_time_ = 0;
    int max_attack_ = 3;
    bool next_skill_ = false;
    std::optional<int> releasing_control_;
    std::vector<std::shared_ptr<KzAIRole>> team_, enemies_;
    bool in_battle_ = true;
    bool monster_ = true;
    std::optional<std::pair<double, double>> exiter_;
    bool in_exiter_ = false;
};

// A role at (x, z) on its own, for targets.
inline std::shared_ptr<FakeRole> target_at(int64_t oid, double x, double z, bool monster = false) {
    // A null sender is enough for a role that is looked at and not driven.
    auto t = std::make_shared<FakeRole>(oid, 1, nullptr);
    t->x_ = x;
    t->z_ = z;
    t->monster_ = monster;
    return t;
}

// "oid&code&args..." -> "call_name args..." through the command manager's code table.
inline std::string decode(const Context& context, const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t amp = text.find('&', start);
        // At the last field amp is npos, and substr cuts the oversized length to the end of the
        // text. Empty fields are kept.
        fields.push_back(text.substr(start, amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    // The oid in fields[0] is dropped. An unknown code, or a text with no '&', gives "?". An empty
    // argument still adds its space, so the arguments 310, empty and 42 read "launch_skill 310
    // 42" with two spaces.
    std::string out = fields.size() > 1 ? context.commands_.get_call_name(fields[1]).value_or("?") : "?";
    for (size_t i = 2; i < fields.size(); ++i) out += " " + fields[i];
    return out;
}

// A leaf that answers a scripted list of results (the last one repeats) and counts its runs.
class Scripted : public KzAIConditionNode {
public:
    explicit Scripted(std::vector<int> results) : results_(std::move(results)) {}
    KzAITask run(KzAI&, KzAIRole&) override {
        // The list must hold at least one entry, since size() - 1 would wrap round on an empty
        // one. With {FAILURE, STOP} the first two runs give FAILURE and STOP, and later runs stay
        // at index 1.
        const size_t i = std::min(runs, results_.size() - 1);
        ++runs;
        return results_[i];
    }
    std::vector<int> results_;
    size_t runs = 0;
};

}  // namespace aitest
