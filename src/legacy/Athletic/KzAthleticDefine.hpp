#pragma once
// The offline arena's constants: its stage, the result and reward codes, the text sizes and
// the pictures of its screens.
#include <cstdint>
#include <string>

namespace KzAthleticDefine {

inline constexpr uint32_t ATHLETIC_RES_ID = 10001;

// Result codes of arena replies and of the arena battle's result.
inline constexpr int ATHLETICOP_FAILED = 0;
inline constexpr int ATHLETICOP_SUCCESS = 1;

// The rank reward.
inline constexpr int ATHLETIC_NO_REWARD = 0;
inline constexpr int ATHLETIC_HAVE_REWARD = 1;

inline constexpr double SMALL_FONT_SIZE = 20;
inline constexpr double FONT_SIZE = 25;
inline constexpr double BIG_FONT_SIZE = 30;

// The arena screen's background: the resource folder and "athletic/athletic.png".
const std::string& ATHLETIC_BACKGROUND_PATH();

inline constexpr const char* FRAME_ADD_TIME = "add_time";
inline constexpr const char* FRAME_PLUS_SIGN = "plus_sign";
inline constexpr const char* FRAME_HERO_BOARD = "athletic_billboard";
inline constexpr const char* FRAME_RECORD = "athletic_record";
inline constexpr const char* FRAME_BASE = "athletic_base";
inline constexpr const char* FRAME_ONLINE = "frameui_online";
inline constexpr const char* FRAME_OFFLINE = "frameui_offline";
inline constexpr const char* FRAME_RECORD_FIGHT_ICON = "frameui_record_fight";

}  // namespace KzAthleticDefine
