#pragma once
// The VIP treasure hunt's drops by VIP level 1 to 15, with its own money constants
// (module define_vip_magic_drop). Part of the data set; the hunt's pages come from the server.
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropVipMagicDropRow {
    int64_t ID = 0;
    int64_t CardID = 0;  // the level's treasure-hunt charm
    int64_t VipLevel = 0;
    std::vector<int64_t> DropList;  // item ids
};

using KzPropVipMagicDrop = KzDataTable<KzPropVipMagicDropRow>;

const KzPropVipMagicDrop& propVipMagicDrop();
