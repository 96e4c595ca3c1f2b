#pragma once
// The heart-demon trial: its entries a day by VIP level.
#include "src/legacy/Data/KzDailyModeRow.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

using KzPropXinmo = KzDataTable<KzDailyModeRow>;

// The single row 1.
const KzPropXinmo& propXinmo();
