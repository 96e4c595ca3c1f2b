#pragma once
// propZhuangBei: the piece each piece of equipment upgrades into (loaded by nothing in the boot).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropZhuangBeiRow {
    int64_t OWN_ID = 0;
    std::vector<int64_t> TARGET_ID;
    int64_t Num = 0;
};

using KzPropZhuangBei = KzDataTable<KzPropZhuangBeiRow>;
const KzPropZhuangBei& propZhuangBei();
