/*
 * Loads the item table and derives from its rows what the item screens offer: whether an item can
 * be worn, which bag actions a stack gets, and the texts of the merge, sell and discard questions.
 * The bag actions and the merge question share merge_target, so the merge action and its question
 * appear under the same conditions. Box items get their own reading of DestParam1 in parse.
 */
#include "src/legacy/Data/prop_item.hpp"

#include <algorithm>

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzIdConst.hpp"

bool KzPropItemRow::can_wear_job(int64_t job) const {
    // An empty NeedJob matches no job, so nobody can wear the item; a list meant for everyone must
    // hold 0.
    return std::any_of(NeedJob.begin(), NeedJob.end(), [job](int64_t j) { return j == 0 || j == job; });
}

namespace {

bool is_kind(int64_t value, const char* name) {
    // A name that does not resolve gives false rather than matching some kind.
    const auto constant = KzIdConst::resolve(name);
    return constant && *constant == value;
}

// The next gem row of a stack that may be merged, or nullptr.
const KzPropItemRow* merge_target(const KzPropItem& items, const KzPropItemRow& row, int64_t count) {
    // Count is tested before the lookup, so stacks under three yield nullptr whether or not a next
    // level exists.
    if (!is_kind(row.ItemKind1, "IK1_STONE") || count < 3) return nullptr;
    // Gem 3004 looks for row 3005; the top level of a colour has no next row and so no merge.
    return items.get(gem_next_level(row.ID));
}

}  // namespace

std::optional<std::string> item_equip_refusal(const KzPropItemRow& row, int64_t job, int64_t level) {
    if (!row.can_wear_job(job)) return "该职业不能使用此装备";
    if (level < row.NeedLevel) return "角色等级不足，不能使用该装备";
    return std::nullopt;
}

std::vector<std::string> item_bag_actions(const KzPropItem& items, const KzPropItemRow& row, int64_t count) {
    std::vector<std::string> actions;
    // The first matching kind wins, so a stack gets the actions of one branch only; selling is
    // decided apart, after the chain.
    if (is_kind(row.ItemKind1, "IK1_EQUIP")) {
        actions.push_back("装备");
    } else if (is_kind(row.ItemKind2, "IK2_TREASURE")) {
        actions.push_back("使用");
    } else if (is_kind(row.ItemKind1, "IK1_STONE")) {
        actions.push_back("镶嵌");
        if (merge_target(items, row, count)) actions.push_back("合成");
    }
    if (row.CanTrade) actions.push_back("出售");
    return actions;
}

std::optional<std::string> item_merge_question(const KzPropItem& items, const KzPropItemRow& row,
                                               int64_t count) {
    const auto* next = merge_target(items, row, count);
    if (!next) return std::nullopt;
    // Integer division drops the remainder: a stack of 7 offers 2 gems.
    return "可合成" + std::to_string(count / 3) + "个" + next->Name + "，是否合成？";
}

std::string item_sell_question(const KzPropItemRow& row) {
    return "确定要出售" + row.Name + "吗？";
}

std::string item_discard_question(const KzPropItemRow& row) {
    return "确定要丢弃" + row.Name + "吗？";
}

namespace {

KzPropItemRow parse(const KzDataRecord& r, int64_t key) {
    KzPropItemRow row;
    row.ID = key;
    // Unlike a plain presence check, this compares the column with the key, so a row filed under
    // the wrong id is reported.
    if (r.require_int("ID") != key) r.field("ID").fail("differs from the row key");
    row.IDString = r.require_string("IDString");
    row.Name = r.require_string("Name");
    row.ItemKind1 = r.require_id("ItemKind1");
    row.ItemKind2 = r.require_id("ItemKind2");
    row.PackMax = r.require_int("PackMax");
    row.SellState = r.require_int("SellState");
    row.SellPrice = r.require_int("SellPrice");
    row.BuyPrice = r.require_int("BuyPrice");
    row.GoldPrice = r.require_int("GoldPrice");
    row.CanTrade = r.require_bool("CanTrade");
    row.CanDrop = r.require_bool("CanDrop");
    row.NeedLevel = r.require_int("NeedLevel");
    row.NeedSex = r.require_int("NeedSex");
    row.NeedJob = r.require_int_list("NeedJob");
    row.BindState = r.require_int("BindState");
    row.HaveExpire = r.require_int("HaveExpire");
    row.ExpireTime = r.require_int("ExpireTime");
    row.CdTime = r.require_int("CdTime");
    const KzDataRecord dest = r.field("DestParam1");
    // ItemKind2 must already be set here. If the constant does not resolve, -1 stands in for it.
    const bool box = row.ItemKind2 == KzIdConst::resolve("IK2_TREASURE").value_or(-1);
    dest.require_array();
    for (size_t i = 0; i < dest.size(); ++i) {
        const KzDataRecord e = dest.at(i);
        // Index 3 is the box's contents and goes to its own field, not to DestParam1, so any later
        // entry would land one place lower there.
        if (box && i == 3) {
            row.contents = KzDataForms::id_counts(e);
        } else if (box && e.is_array() && e.size() == 0) {
            // For a box, an empty list, a bonus and another empty list give three entries with the
            // bonus still at index 1. In other items an empty entry goes to the bonus reader.
            row.DestParam1.push_back(KzBonus{});  // keeps the position
        } else {
            row.DestParam1.push_back(KzDataForms::bonus(e));
        }
    }
    row.DressId = r.require_int("DressId");
    row.OutStage = r.require_int("OutStage");
    row.ResId = r.require_int("ResId");
    row.SwfId = r.require_int("SwfId");
    row.Describe = r.require_string("Describe");
    return row;
}

// parse looks up an IK2_ constant while it reads rows, so this table relies on define_ik.
const KzDataModuleRegistrar<KzPropItem> reg("prop_item", {"define_ik", "define_item"},
                                            [](const KzDataRecord& d) {
                                                return KzPropItem::parse(d, parse);
                                            });

}  // namespace

const KzPropItem& propItem() {
    return KzDataModule::require<KzPropItem>("prop_item");
}
