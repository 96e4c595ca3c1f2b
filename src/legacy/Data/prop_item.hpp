#pragma once
// propItem: every item the game knows, keyed by item id (the II_ constants of define_item);
// kinds are the IK1_ and IK2_ codes of define_ik.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropItemRow {
    int64_t ID = 0;
    std::string IDString;
    std::string Name;
    int64_t ItemKind1 = 0;
    int64_t ItemKind2 = 0;  // the equipment slot for equipment
    int64_t PackMax = 0, SellState = 0, SellPrice = 0, BuyPrice = 0, GoldPrice = 0;
    bool CanTrade = false, CanDrop = false;
    int64_t NeedLevel = 0, NeedSex = 0;
    std::vector<int64_t> NeedJob;  // 0 in the list: every job
    int64_t BindState = 0, HaveExpire = 0, ExpireTime = 0, CdTime = 0;
    // Bonus entries. A box keeps its positions 1 to 3: an empty entry there reads as a bonus
    // with no attribute (attr 0, op "").
    std::vector<KzBonus> DestParam1;
    // A box's contents (position 4 of its DestParam1), empty when it has none.
    std::vector<KzIdCount> contents;
    int64_t DressId = 0, OutStage = 0;
    int64_t ResId = 0;  // icon: sprite frame "<ResId>.png" of the item sheet
    int64_t SwfId = 0;
    std::string Describe;

    bool can_wear_job(int64_t job) const;
};

using KzPropItem = KzDataTable<KzPropItemRow>;
const KzPropItem& propItem();

// ---- rules by which the screens read the item table ----

// Why a wearer of that job and level may not put the item on: "该职业不能使用此装备" unless
// NeedJob holds 0 or the job (tested first), else "角色等级不足，不能使用该装备" below NeedLevel;
// nothing when the item fits.
std::optional<std::string> item_equip_refusal(const KzPropItemRow& row, int64_t job, int64_t level);

// The actions of the bag tip for a stack of `count` items, in the order the tip shows them:
// "装备" for equipment; else "使用" for a usable box (IK2_TREASURE); else for a gem "镶嵌",
// and "合成" while the stack holds at least three and the next level exists; then "出售" for
// a tradable item.
std::vector<std::string> item_bag_actions(const KzPropItem& items, const KzPropItemRow& row, int64_t count);
// The merge question: "可合成", floor(count / 3), "个", the next level's name, "，是否合成？";
// nothing when no merge is offered.
std::optional<std::string> item_merge_question(const KzPropItem& items, const KzPropItemRow& row,
                                               int64_t count);
// "确定要出售<name>吗？" and "确定要丢弃<name>吗？".
std::string item_sell_question(const KzPropItemRow& row);
std::string item_discard_question(const KzPropItemRow& row);

// Gem ids are colour block x 1000 + level, and the next level is the next id.
inline int64_t gem_level(int64_t gem_id) {
    return gem_id % 1000;
}
inline int64_t gem_next_level(int64_t gem_id) {
    return gem_id + 1;
}
inline int64_t gem_colour(int64_t gem_id) {
    return gem_id / 1000;
}
// The level badge drawn on a gem picture.
inline int64_t gem_badge(int64_t gem_id) {
    return gem_id % 100;
}
