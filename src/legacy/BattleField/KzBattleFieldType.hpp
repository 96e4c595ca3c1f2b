#pragma once
// The instance types of the scene records' `instance_type`; each selects a battle mode.
namespace KzBattleFieldType {

inline constexpr int PASS = 0;
inline constexpr int SURVIEW = 1;
inline constexpr int DEFEND = 2;
inline constexpr int ACT = 3;
inline constexpr int FIRST = 4;
inline constexpr int ATHLETIC = 5;
inline constexpr int PVP = 6;
inline constexpr int MONEY_TREE = 7;
inline constexpr int WORLD_BOSS = 8;
inline constexpr int DEVIL = 9;
inline constexpr int QUJING = 10;
inline constexpr int PK = 11;
inline constexpr int BF = 12;

}  // namespace KzBattleFieldType
