#pragma once
// The ten states of a battle role.
namespace KzBattleRoleState {

inline constexpr int IDLE = 1;
inline constexpr int JUMP = 2;
inline constexpr int WALK = 3;
inline constexpr int UNDER_ATTACK = 4;
inline constexpr int DEAD = 5;
inline constexpr int LAY_DOWN = 6;
inline constexpr int ATTACKING = 7;
inline constexpr int MAGIC_ATTACKING = 8;
inline constexpr int JUMP_ATTACK = 9;
inline constexpr int HIT_FLY = 10;

}  // namespace KzBattleRoleState
