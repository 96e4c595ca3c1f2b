#pragma once
// The money-tree mode: its entries a day by VIP level.
#include "src/legacy/Data/KzDailyModeRow.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

using KzPropMoneyTree = KzDataTable<KzDailyModeRow>;

// The single row 1.
const KzPropMoneyTree& propMoneyTree();
