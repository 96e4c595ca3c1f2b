#pragma once
// The names of the events that battle elements, roles and skills raise on themselves.
namespace KzBattleEvent {

inline constexpr const char* FLY_DOWN = "fly_down";              // vertical velocity turned downward
inline constexpr const char* FALL_ON_GROUND = "fall_on_ground";  // a flight reached the floor
inline constexpr const char* MOVE_CHANGE = "move_change";
inline constexpr const char* MOVE_END = "move_end";
inline constexpr const char* OFF_WORLD = "off_world";
inline constexpr const char* SKILL_COMPLETE = "skill_complete";
inline constexpr const char* ENTER_FRAME = "enter_frame";  // every active element, every battle frame
inline constexpr const char* FOLLOW = "follow";            // right after ENTER_FRAME
inline constexpr const char* FOLLOW_CHANGE = "follow_change";
inline constexpr const char* DEAD = "dead";
inline constexpr const char* ATTACK_COMPLETE = "attack_complete";

}  // namespace KzBattleEvent
