#pragma once
// The parameters of the GM command "/test" (row 1).
#include <cstdint>
#include <optional>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropTestRow {
    int64_t ID = 0;
    int64_t Enable = 0;  // 1 lets the command be sent
    int64_t Gold = 0;
    int64_t Silver = 0;
    int64_t Level = 0;
    int64_t EquipLevel = 0;
    int64_t StoneLevel = 0;
    int64_t StoveLevel = 0;
    int64_t SkillLevel = 0;

    // "/test " and the seven amounts separated by blanks; nothing unless Enable is 1.
    std::optional<std::string> command() const;
};

using KzPropTest = KzDataTable<KzPropTestRow>;

const KzPropTest& propTest();
