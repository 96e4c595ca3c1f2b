/*
 * Keeps the skill records by id. init_data replaces them all from a server list, and set_level
 * later refills a single one in place, so holders of its pointer see the new level.
 */
#include "src/legacy/Skill/KzSkillInfoModel.hpp"

#include "src/legacy/ModuleRegistry.hpp"

void KzSkillInfoModel::init_data(int64_t kind, const std::map<int64_t, int64_t>& levels) {
    kid_ = kind;
    skill_info_list_.clear();
    for (const auto& [id, level] : levels) {
        auto info = std::make_shared<KzSkillInfo>();
        // The result is ignored on purpose: a skill without a row keeps its place and its level.
        info->init_by_prop(kind, id, level);
        skill_info_list_[id] = std::move(info);
    }
    // Equals the number of records, as ids in the map are unique.
    skill_num_ = static_cast<int>(levels.size());
}

std::shared_ptr<KzSkillInfo> KzSkillInfoModel::get_skill(int64_t skill_id) const {
    auto it = skill_info_list_.find(skill_id);
    return it == skill_info_list_.end() ? nullptr : it->second;
}

void KzSkillInfoModel::set_level(int64_t skill_id, int64_t level) {
    if (auto info = get_skill(skill_id)) info->init_by_prop(info->get_kid(), skill_id, level);
}

std::shared_ptr<KzSkillInfo> KzSkillInfoModel::get_mon_skill_by_id(int64_t kind, int64_t skill_id) const {
    auto info = std::make_shared<KzSkillInfo>();
    return info->init_by_prop(kind, skill_id, 0) ? info : nullptr;
}

std::vector<std::string> KzSkillInfoModel::get_magics() const {
    std::vector<std::string> ids;
    // The map is ordered, so the ids come out in ascending numeric order.
    for (const auto& [id, info] : skill_info_list_) ids.push_back(std::to_string(id));
    return ids;
}

static KzModuleRegistrar registrar("legacy.Skill.KzSkillInfoModel", [] { return std::any{}; });
