/*
 * Builds a skill record by copying name, mana cost and cooldown from the skill-table row of a
 * model, symbol and level, and registers the module.
 */
#include "src/legacy/Model/KzSkillModel.hpp"

#include <any>

#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::optional<KzSkillModel> KzSkillModel::from_table(int64_t res_id, int64_t symbol, int64_t level) {
    const auto prop = KzUtil::get_skill_prop(res_id, symbol, level);
    if (!prop) return std::nullopt;
    KzSkillModel skill;
    skill.res_id_ = res_id;
    skill.symbol_ = symbol;
    skill.level_ = level;
    skill.name_ = prop->SkillName;
    skill.cost_mp_ = prop->Mp;
    skill.cooldown_ = prop->CD;
    // cooldown_end_ keeps its default of 0.
    return skill;
}

static KzModuleRegistrar registrar(KzSkillModel::MODULE, [] { return std::any{}; });
