#pragma once
// The own character's skills of the last skill list: one record per listed skill, by id.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Skill/KzSkillInfo.hpp"

class KzSkillInfoModel {
public:
    // The skill at a position of the skill window and the upgrade test: 210 first, then
    // 310, 320, ... (300 + (position - 1) x 10).
    static int64_t id_at(int position) { return position <= 1 ? 210 : 300 + (position - 1) * 10; }

    // Replaces every record by one per listed skill (kept also when its row is missing).
    void init_data(int64_t kind, const std::map<int64_t, int64_t>& levels);
    int get_skill_num() const { return skill_num_; }
    const std::map<int64_t, std::shared_ptr<KzSkillInfo>>& get_skill_info_list() const {
        return skill_info_list_;
    }
    std::shared_ptr<KzSkillInfo> get_skill(int64_t skill_id) const;
    std::shared_ptr<KzSkillInfo> get_skill_by_id(int64_t skill_id) const { return get_skill(skill_id); }
    // Fills the existing record again at the new level; nothing without a record.
    void set_level(int64_t skill_id, int64_t level);
    // A fresh level-0 record of another kind, nothing without a row; the model is not touched.
    std::shared_ptr<KzSkillInfo> get_mon_skill_by_id(int64_t kind, int64_t skill_id) const;
    std::vector<std::string> get_magics() const;
    void set_cur_idx(int index) { cur_idx_ = index; }

    int64_t kid_ = 1;
    std::map<int64_t, std::shared_ptr<KzSkillInfo>> skill_info_list_;
    int skill_num_ = 0;
    int cur_idx_ = 0;
};
