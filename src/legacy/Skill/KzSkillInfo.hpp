#pragma once
// One skill of one kind of fighter at one level, filled from the skill table: its name, level
// text, description, damage ratio at this level and the next, the costs of the upgrade from
// this level and the MP-reply values. The battle fills a fresh one for every hit to read the
// ratio, so a record works without the skill controller.
#include <cstdint>
#include <optional>
#include <string>

class KzSkillInfo {
public:
    KzSkillInfo() = default;

    // Kind (a fighter's model id; the job for the own character, 1 when none), skill id and
    // level (0 when none). False when the table has no row: only kind, id and level are set.
    bool init_by_prop(std::optional<int64_t> kind, int64_t skill_id, std::optional<int64_t> level);

    int64_t get_id() const { return skill_id_; }
    int64_t get_kid() const { return kid_; }
    void set_kid(int64_t kid) { kid_ = kid; }
    int64_t get_level() const { return skill_level_; }
    const std::string& get_level_name() const { return skill_level_name_; }
    const std::string& get_name() const { return skill_name_; }
    double get_need_gold() const { return need_gold_; }
    double get_need_xiuwei() const { return need_xiuwei_; }
    // Whether the record was filled from a table row: a skill without one has no costs and
    // cannot be upgraded.
    bool has_row() const { return has_row_; }
    // Nothing while the record was never filled from a row.
    std::optional<double> get_ratio() const { return ratio_; }
    std::optional<double> get_next_ratio() const { return next_ratio_; }
    double get_mp_reply_1() const { return mp_reply_1_; }
    double get_mp_reply_2() const { return mp_reply_2_; }
    double get_mp_reply_3() const { return mp_reply_3_; }
    double get_mp_reply_4() const { return mp_reply_4_; }
    double get_fight_level() const { return fight_level_; }
    // The description with every "xxx" replaced by the ratio times 100.
    std::string get_desc() const;

    int64_t kid_ = 1;
    int64_t skill_id_ = 0;
    bool has_row_ = false;
    int64_t skill_level_ = 0;
    std::string skill_name_;
    std::string skill_level_name_;
    double need_gold_ = 0;
    double need_xiuwei_ = 0;
    std::string desc_;
    std::optional<double> ratio_;
    double mp_reply_1_ = 0, mp_reply_2_ = 0, mp_reply_3_ = 0, mp_reply_4_ = 0;
    double fight_level_ = 0;
    std::optional<double> next_ratio_;
};
