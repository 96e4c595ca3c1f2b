#pragma once
// The item whose tip describes each VIP gift, by gift level (id constants of the item table):
// 0 the first-recharge gift, n from 1 the gift of VIP level n. The game server gives these
// items when a gift is claimed.
#include "src/legacy/GlobalDefine.hpp"

inline constexpr const char* VIP_REWARD_ITEM[MAX_VIP_LV + 1] = {
    "II_GIFT_FIRST_01", "II_GIFT_VIP_01", "II_GIFT_VIP_02", "II_GIFT_VIP_03", "II_GIFT_VIP_04", "II_GIFT_VIP_05",
    "II_GIFT_VIP_06",   "II_GIFT_VIP_07", "II_GIFT_VIP_08", "II_GIFT_VIP_09", "II_GIFT_VIP_10", "II_GIFT_VIP_11",
    "II_GIFT_VIP_12",   "II_GIFT_VIP_13", "II_GIFT_VIP_14", "II_GIFT_VIP_15",
};
