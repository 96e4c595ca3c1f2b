#pragma once
// The events a battle field dispatches to its own listeners (modes and rules). Every
// listener receives the field as target, then the arguments noted.
namespace KzBattleFieldEvent {

inline constexpr const char* PARSE_COMPLETE = "parse_complete";
inline constexpr const char* ON_PARSE = "on_parse";                   // fighter model
inline constexpr const char* LOAD_ASSET = "load_asset";               // step, asset loader
inline constexpr const char* ON_CREATE_PLAYER = "on_create_player";   // role
inline constexpr const char* ON_CREATE_MONSTER = "on_create_monster"; // role
inline constexpr const char* WAVE_START = "wave_start";
inline constexpr const char* WAVE_END = "wave_end";
inline constexpr const char* PAUSE_AI = "pause_ai";
inline constexpr const char* RESUME_AI = "resume_ai";
inline constexpr const char* ROOM_END = "room_end";

}  // namespace KzBattleFieldEvent
