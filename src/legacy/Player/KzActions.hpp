#pragma once
// Frame animations of the loose partner sprite sheets ("partner/<res id>_<clip>.plist"), for a
// sprite that shows a partner by its clips rather than by its model's action data.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Action.hpp"

namespace KzActions {

inline constexpr const char* MODULE = "legacy.Player.KzActions";

// Kinds of get_player_action.
inline constexpr int ACTION_FIGHT_BREATH = 1;
inline constexpr int ACTION_FIGHT_BREATH_2 = 2;
inline constexpr int ACTION_ATTACK = 3;
inline constexpr int ACTION_BEHIT = 4;
inline constexpr int ACTION_WALK = 5;
inline constexpr int ACTION_SKILL = 6;
inline constexpr int ACTION_SIT = 7;
inline constexpr int ACTION_BREATH = 8;

// Seconds a frame shows; a clip has at most this many frames (0000 to 0015).
inline constexpr double FRAME_SECONDS = 0.1;
inline constexpr int MAX_FRAMES = 16;

// The clip of a kind for the resource id: 1 and 2 "fightbreath", 3 "attack", 4 "behit",
// 5 "walk", 6 "skill", 7 "sit", 8 "breath". Only the resource ids 1, 10, 17, 46, 47 and 48
// have the skill and sit clips; the others use "attack" for 6 and "fightbreath" for 7. An
// unknown kind has no clip ("").
std::string clip_name(int res_id, int kind);

// "act_<res id>_<clip>_<four-digit frame>".
std::string frame_name(int res_id, const std::string& clip, int frame);

// The action that plays the clip of the kind on a sprite: the begin function (when given),
// the sprite's horizontal flip set to `flip`, the frames 0000 up to the first missing one at
// FRAME_SECONDS each, then the end function (when given). "attack" and "behit" play once;
// every other clip repeats the whole sequence forever. When frame 0000 is not loaded, the
// clip's sheet under the picture path is loaded first, and the sheet and its picture are
// marked for release at the next large scene change. An unknown kind answers nullptr.
engine::ActionPtr get_player_action(int res_id, int kind, bool flip, std::function<void()> begin = {},
                                    std::function<void()> end = {});

}  // namespace KzActions
