#pragma once
// Role types, copied from the fighter model (the Type column of the unit table).
namespace KzBattleRoleType {

inline constexpr int PLAYER = 0;
inline constexpr int MONSTER = 1;
inline constexpr int BOSS = 2;

}  // namespace KzBattleRoleType
