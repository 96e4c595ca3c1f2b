#pragma once
// The banquet's constants, shared by the banquet window, the daily-rewards controller and the
// game server that answers them.
#include <array>
#include <cstdint>

namespace KzDRBanquetDefine {

// The player's banquet state.
inline constexpr uint32_t BANQUET_STATE_READY = 0;   // no banquet under way: refresh or start
inline constexpr uint32_t BANQUET_STATE_ASSIST = 1;  // a guest at another player's banquet
inline constexpr uint32_t BANQUET_STATE_OPEN = 2;    // hosting a running banquet

inline constexpr int64_t BANQUET_MAX_LEVEL = 5;
inline constexpr int64_t MAX_GUESTS = 4;

// Banquets a day by VIP level 0 to 15.
inline constexpr std::array<int64_t, 16> BANQUET_TIMES{1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};

// ST_BANQUET_INFO's first field when the server pushes the state at login.
inline constexpr uint32_t IS_LOGIN = 1;
// The good result of ST_BANQUET_REFRESH.
inline constexpr uint32_t SUCCESS = 1;

inline constexpr const char* BANQUET_RESOURCE_PLIST = "dayreward/banquet_resource.plist";
inline constexpr const char* BANQUET_RESOURCE_PNG = "dayreward/banquet_resource.png";
inline constexpr const char* PEACH = "banquet_peach";
inline constexpr const char* PEACH_EFFECT = "banquet_peach_effect";

// Pictures of the banquet window.
inline constexpr const char* BACKGROUND = "banquet_background";
inline constexpr const char* WORD_SHANGWEIKAIYAN = "banquet_word_shangweikaiyan";
inline constexpr const char* WORD_KAIYAN = "banquet_word_kaiyan";
inline constexpr const char* COIN_BG = "banquet_coin_bg";
inline constexpr std::array<const char*, 5> BANQUET_WORD_LEVEL{"banquet_word_level_1", "banquet_word_level_2",
                                                               "banquet_word_level_3", "banquet_word_level_4",
                                                               "banquet_word_level_5"};
inline constexpr std::array<const char*, 5> BANQUET_LEVEL{"banquet_level_1", "banquet_level_2", "banquet_level_3",
                                                          "banquet_level_4", "banquet_level_5"};

inline constexpr int SMALL_FONT_SIZE = 18;
inline constexpr int NORMAL_FONT_SIZE = 20;
inline constexpr int BIG_FONT_SIZE = 24;

// The banquets a character of a VIP level may host in a day.
inline int64_t banquet_times(int64_t vip) {
    return BANQUET_TIMES[static_cast<size_t>(vip < 0 ? 0 : vip > 15 ? 15 : vip)];
}

}  // namespace KzDRBanquetDefine
