/*
 * Loads the fate-orb table and holds the rules the orb screens apply to its rows: experience to
 * the next level, the outcome of a merge, and whether an orb may be worn. The rule functions keep
 * no state and work on the rows the caller passes in. Grade 0, the experience orb, is the special
 * case in both merging and wearing.
 */
#include "src/legacy/Data/prop_destiny.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

std::optional<int64_t> destiny_up_exp(const KzPropDestinyRow& row, int64_t level) {
    if (level >= DESTINY_MAX_LEVEL || level < 1) return std::nullopt;
    // The range check keeps the shift between 0 and 8: with UpExp 10, level 1 needs 10 and level 9
    // needs 256 * 10 = 2560.
    return (int64_t{1} << (level - 1)) * row.UpExp;
}

std::string destiny_up_exp_text(const KzPropDestinyRow& row, int64_t level) {
    const auto need = destiny_up_exp(row, level);
    return need ? std::to_string(*need) : "???";
}

KzDestinyMerge destiny_merge(const KzDestinyOrb& dragged, const KzDestinyOrb& other) {
    KzDestinyMerge merge;
    if (dragged.level >= DESTINY_MAX_LEVEL || other.level >= DESTINY_MAX_LEVEL) {
        merge.refusal = "等级已达到最高级";
        return merge;
    }
    if (dragged.row->Color == 0 && other.row->Color == 0) {
        merge.refusal = "不能合并";
        return merge;
    }
    // Grade decides before experience: a grade 3 orb with 0 exp swallows a grade 2 orb with 500.
    // At equal grade and exp the dragged orb wins.
    if (dragged.row->Color != other.row->Color)
        merge.dragged_swallows = dragged.row->Color > other.row->Color;
    else
        merge.dragged_swallows = dragged.exp >= other.exp;
    const auto& winner = merge.dragged_swallows ? dragged : other;
    const auto& loser = merge.dragged_swallows ? other : dragged;
    merge.question = winner.row->Name + " 将吞噬 " + loser.row->Name + " ?";
    return merge;
}

std::optional<std::string> destiny_wear_refusal(const KzPropDestinyRow& orb,
                                                const std::vector<const KzPropDestinyRow*>& worn) {
    if (orb.Color == 0) return orb.Name + "不能装备";
    // Without a bonus there is no attribute to clash, and front() below needs a non-empty list.
    if (orb.DestParam.empty()) return std::nullopt;
    for (const auto* w : worn)
        if (w && !w->DestParam.empty() && w->DestParam.front().attr == orb.DestParam.front().attr)
            return "你已经装备了同种属性星魂";
    return std::nullopt;
}

namespace {

KzPropDestinyRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropDestinyRow row;
    row.ID = key;
    r.require_id("ID");
    row.Name = r.require_string("Name");
    row.Color = r.require_int("Color");
    r.field("DestParam").require_array(10);
    row.DestParam = KzDataForms::bonuses(r.field("DestParam"));
    row.UpExp = r.require_int("UpExp");
    row.SelfExp = r.require_int("SelfExp");
    row.ResID = r.require_int("ResID");
    return row;
}

const KzDataModuleRegistrar<KzPropDestiny> reg("prop_destiny", {"define_item"}, [](const KzDataRecord& d) {
    return KzPropDestiny::parse(d, parse);
});

}  // namespace

const KzPropDestiny& propDestiny() {
    return KzDataModule::require<KzPropDestiny>("prop_destiny");
}
