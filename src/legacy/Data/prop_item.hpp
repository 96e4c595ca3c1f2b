#pragma once
// propItem: every item the game knows, keyed by item id (the II_ constants of define_item);
// kinds are the IK1_ and IK2_ codes of define_ik.
#include <cstdint>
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
    // Bonus entries (positions 1 to 3 for a box); empty entries of a box read as empty.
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
