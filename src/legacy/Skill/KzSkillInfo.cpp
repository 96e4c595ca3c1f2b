/*
 * Fills a skill record from the row for its kind, id and level, and puts the ratio into the
 * description. The record keeps plain copies of the row's values, so a new level needs another
 * init_by_prop call.
 */
#include "src/legacy/Skill/KzSkillInfo.hpp"

#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

bool KzSkillInfo::init_by_prop(std::optional<int64_t> kind, int64_t skill_id, std::optional<int64_t> level) {
    kid_ = kind.value_or(1);
    skill_id_ = skill_id;
    skill_level_ = level.value_or(0);
    const auto prop = KzUtil::get_skill_prop(kid_, skill_id_, skill_level_);
    // has_row_ stays false on a fresh record here, which is what makes can_upgrade refuse it.
    if (!prop) return false;
    has_row_ = true;
    skill_name_ = prop->SkillName;
    skill_level_name_ = prop->LevelName;
    need_gold_ = prop->Silver;
    need_xiuwei_ = prop->XiuWei;
    desc_ = prop->Desc;
    ratio_ = prop->Ratio;
    mp_reply_1_ = prop->MpReply_1;
    mp_reply_2_ = prop->MpReply_2;
    mp_reply_3_ = prop->MpReply_3;
    mp_reply_4_ = prop->MpReply_4;
    fight_level_ = prop->FightLevel;
    // The row holds no level, so there is always a next one.
    if (const auto next = KzUtil::get_skill_prop(kid_, skill_id_, skill_level_ + 1))
        next_ratio_ = next->Ratio;
    return true;
}

std::string KzSkillInfo::get_desc() const {
    const std::string percent = kz_number_text(ratio_.value_or(0) * 100);
    std::string out = desc_;
    // The search goes on behind the inserted text, so that text is never scanned again. A missing
    // ratio counts as 0.
    for (size_t at = out.find("xxx"); at != std::string::npos; at = out.find("xxx", at + percent.size()))
        out.replace(at, 3, percent);
    return out;
}

static KzModuleRegistrar registrar("legacy.Skill.KzSkillInfo", [] { return std::any{}; });
