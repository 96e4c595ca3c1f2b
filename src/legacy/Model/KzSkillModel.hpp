#pragma once
// One skill of a model at a level as the skill table gives it: its MP cost and cooldown, and
// the battle time at which it is ready again. The fighter model keeps its skills in records
// of its own (KzAttackerSkill); nothing in a battle builds this one.
#include <cstdint>
#include <optional>
#include <string>

class KzSkillModel {
public:
    static constexpr const char* MODULE = "legacy.Model.KzSkillModel";

    // The skill of the model (the skill table's model id: a job, a costume or a monster
    // model) with the symbol (define_skill) at the level; nothing when the table has no row.
    static std::optional<KzSkillModel> from_table(int64_t res_id, int64_t symbol, int64_t level);

    int64_t res_id_ = 0;
    int64_t symbol_ = 0;
    int64_t level_ = 0;
    std::string name_;         // the skill table's SkillName
    double cost_mp_ = 0;       // the skill table's Mp
    double cooldown_ = 0;      // seconds, the skill table's CD
    double cooldown_end_ = 0;  // battle time in seconds at which the skill is ready again
};
