#pragma once
// The forge constants (module define_stove): gem-hole states, the six strengthening
// attributes with their labels, and the engrave payment modes.
#include <map>
#include <string>
#include <vector>

struct KzDefineStove {
    int STOVE_INLAY_CAN_INLAY, STOVE_INLAY_CANNOT_INLAY, STOVE_INLAY_CAN_UPGRADE, STOVE_INLAY_CANNOT_UPGRADE;
    // Positions 1 to 6 of a strengthening row's AddList, as column names ("MAX_HP" ...).
    std::vector<std::string> STOVE_STRENGTHEN_ATTR_INDEX;
    // Column name -> display label.
    std::map<std::string, std::string> STOVE_STRENGTHEN_ATTR_DESC;
    int STOVE_ENGRAVE_BY_STONE, STOVE_ENGRAVE_BY_GOLD;
};

// The inlay level limit: a gem of this level cannot be raised in its hole.
inline constexpr int STOVE_MAX_INLAY_LEVEL = 15;

// Loaded on first use; its whole-number constants are also defined as id constants.
const KzDefineStove& define_stove();
