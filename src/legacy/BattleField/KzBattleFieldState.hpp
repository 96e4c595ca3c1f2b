#pragma once
// The game states of a battle field.
namespace KzBattleFieldState {

inline constexpr const char* IDLE = "idle";
inline constexpr const char* RUNNING = "running";
inline constexpr const char* OVER_TIME = "over_time";
inline constexpr const char* WIN = "win";
inline constexpr const char* LOSE = "lost";

}  // namespace KzBattleFieldState
