#pragma once
// Colour ids of the game layer's texts and their colour records. Id 1 is normal text, 2
// titles and the own name, 6 names and values, 7 the completed state, 8 VIP, 15 to 17 the
// names of fighters in battle; the others are quality and state colours. Every id has its
// own value, so a record turns back into its id.
#include <optional>

#include "src/legacy/LegacyRecords.hpp"

namespace KzColor {

inline constexpr int NORMAL = 1;
inline constexpr int TITLE = 2;
inline constexpr int GREEN = 3;
inline constexpr int BLUE = 4;
inline constexpr int PURPLE = 5;
inline constexpr int VALUE = 6;
inline constexpr int COMPLETED = 7;
inline constexpr int VIP = 8;
inline constexpr int RED = 9;
inline constexpr int ORANGE = 10;
inline constexpr int GREY = 11;
inline constexpr int BROWN = 12;
// Fighter names in battle: a boss, every other fighter, the own character.
inline constexpr int BOSS_NAME = 15;
inline constexpr int FIGHTER_NAME = 16;
inline constexpr int OWN_NAME = 17;

// A new colour record of the id; an unknown id answers the normal text colour.
LegacyColor create(int color_id);
// The id whose colour has the record's r, g and b; nothing for any other colour.
std::optional<int> get_color_id(const LegacyColor& color);

}  // namespace KzColor
