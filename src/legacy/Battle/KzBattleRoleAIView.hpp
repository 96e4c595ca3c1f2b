#pragma once
// The battle role as its behaviour-tree AI sees it. A separate object because the AI's
// view and the battle kernel's both name the object id get_oid, with different types;
// everything else reads through to the role. Holds the role weakly: an AI that outlives
// its role reads a role that is gone as "not in the battle".
#include <memory>

#include "src/legacy/AI/KzAIRole.hpp"

class KzBattleRole;

class KzBattleRoleAIView : public KzAIRole {
public:
    explicit KzBattleRoleAIView(std::weak_ptr<KzBattleRole> role) : role_(std::move(role)) {}

    int64_t get_oid() const override;
    double get_x() const override;
    double get_z() const override;
    double get_face() const override;
    int get_state() const override;
    KzBattleSender* get_sender() const override;
    const KzAttackerModel& get_model() const override;
    const KzAttackerSkill* get_skill_record(int64_t symbol) const override;
    double get_current_mp() const override;
    std::optional<KzAISkillRange> get_skill_range(int64_t symbol) const override;
    const std::vector<int64_t>& get_skill_symbols() const override { return symbols_; }
    double get_default_vel() const override;
    double get_z_scale() const override;
    int64_t get_under_attack_time() const override;
    int get_max_attack() const override;
    bool has_next_skill() const override;
    std::optional<int> get_releasing_skill_control() const override;
    std::vector<std::shared_ptr<KzAIRole>> get_team() const override;
    std::vector<std::shared_ptr<KzAIRole>> get_enemy_team() const override;
    bool is_in_battle() const override;
    bool is_monster() const override;
    bool is_player() const override;
    std::optional<std::pair<double, double>> get_stage_exiter_pos() const override;
    bool is_in_stage_exiter() const override;

    // The role's skill symbols as the AI counts them (set by the role once built).
    std::vector<int64_t> symbols_;

private:
    std::weak_ptr<KzBattleRole> role_;
};
