#pragma once
// propBuild: what a piece of equipment is built into and with which materials (loaded by nothing in the
// boot).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropBuildRow {
    int64_t ID = 0, SrcID = 0, DstID = 0;
    std::vector<int64_t> DstID2;
    std::vector<KzIdCount> Mat;
    std::vector<int64_t> Prob, Aban;
};

using KzPropBuild = KzDataTable<KzPropBuildRow>;
const KzPropBuild& propBuild();
