/*
 * Plain data without functions: each constant is a string literal fixed at compile time, and
 * inline constexpr lets several source files include it while sharing one object. Nothing here
 * loads or checks a frame, so a misspelt string still compiles and matters only once a screen
 * looks the frame up. SERVER_ROLE is an array indexed from zero, so a class is reduced by one
 * first: class 3 reads index 2, "frameui_server_role3". A class of 0 or above 4 has no entry and
 * has to be kept out before indexing.
 */
#pragma once
// Names of the sprite frames the account road's screens draw: the login scene and its server
// list, the role list and the role creation, the assist panel with its volume sliders and push
// toggle. They must match the frames of the sheets those screens load.
#include <array>

namespace KzLoginFrames {

inline constexpr const char* COMMUNITY_GROUP = "community_group";
inline constexpr const char* CREATEROLE_BG = "createrole_bg";
// The BIG and NAME constants share their suffixes, but the sets differ: LANGREN has a NAME entry
// and no BIG one, so a BIG frame can't be assumed for every NAME.
inline constexpr const char* CREATEROLE_BIG_POJUN = "createrole_big_pojun";
inline constexpr const char* CREATEROLE_BIG_QISHA = "createrole_big_qisha";
inline constexpr const char* CREATEROLE_BIG_TANLANG = "createrole_big_tanlang";
inline constexpr const char* CREATEROLE_BIG_ZIWEI = "createrole_big_ziwei";
inline constexpr const char* CREATEROLE_NAME_LANGREN = "createrole_name_langren";
inline constexpr const char* CREATEROLE_NAME_POJUN = "createrole_name_pojun";
inline constexpr const char* CREATEROLE_NAME_QISHA = "createrole_name_qisha";
inline constexpr const char* CREATEROLE_NAME_ZIWEI = "createrole_name_ziwei";
inline constexpr const char* CREATEROLE_POJUN = "createrole_pojun";
inline constexpr const char* CREATEROLE_QISHA = "createrole_qisha";
inline constexpr const char* CREATEROLE_SHUIMOLINE = "createrole_shuimoline";
inline constexpr const char* CREATEROLE_TANLANG = "createrole_tanlang";
inline constexpr const char* CREATEROLE_TOUXIANG_BG = "createrole_touxiang_bg";
inline constexpr const char* CREATEROLE_YUANJI = "createrole_yuanji";
// Spelled ZWEI here, while the BIG and NAME constants say ZIWEI. The string is the lookup key, so
// it can change only together with the frame's name in the sheet.
inline constexpr const char* CREATEROLE_ZWEI = "createrole_zwei";
// From here to XIALA_LR the strings carry a "frameui_" prefix that the constant names drop, so
// lowercasing a constant does not give its frame.
inline constexpr const char* ENTERGAME_WORD = "frameui_entergame_word";
inline constexpr const char* NEXTPAGE = "frameui_nextpage";
inline constexpr const char* REDBUTTON = "frameui_redbutton";
inline constexpr const char* SERVER_BG = "frameui_server_bg";
inline constexpr const char* SERVER_HOT = "frameui_server_hot";
inline constexpr const char* SERVER_NEW = "frameui_server_new";
inline constexpr const char* SERVER_SMOOTH = "frameui_server_smooth";
inline constexpr const char* SERVER_WEIHU = "frameui_server_weihu";
inline constexpr const char* SERVERSELECT_TITLE = "frameui_serverselect_title";
inline constexpr const char* SETTING_ANNOUNCE = "frameui_setting_announce";
inline constexpr const char* SETTING_BG = "frameui_setting_bg";
inline constexpr const char* SETTING_SELECT_BG = "frameui_setting_select_bg";
inline constexpr const char* SETTING_SELECTED = "frameui_setting_selected";
inline constexpr const char* SETTING_SHOP = "frameui_setting_shop";
inline constexpr const char* SETTING_SWITCH = "frameui_setting_switch";
inline constexpr const char* SETTING_VOLUME_CENTER = "frameui_setting_volume_center";
inline constexpr const char* SETTING_VOLUME_HEADER = "frameui_setting_volume_header";
inline constexpr const char* SETTING_VOLUME_LR = "frameui_setting_volume_lr";
inline constexpr const char* SETTING_VOLUME_NR_CENTER = "frameui_setting_volume_nr_center";
inline constexpr const char* SETTING_XIULIAN = "frameui_setting_xiulian";
// SEVERLIST and SEVERSELECT keep the spelling of their strings, unlike SERVERSELECT_TITLE above;
// search for both forms.
inline constexpr const char* SEVERLIST_BGCENTER = "frameui_severlist_bgcenter";
inline constexpr const char* SEVERLIST_BGLR = "frameui_severlist_bglr";
inline constexpr const char* SEVERSELECT_CENTER = "frameui_severselect_center";
inline constexpr const char* SEVERSELECT_RL = "frameui_severselect_rl";
inline constexpr const char* SURE_WORD = "frameui_sure_word";
inline constexpr const char* TESHUREDBTN = "frameui_teshuredbtn";
inline constexpr const char* XIALA_CENTER = "frameui_xiala_center";
inline constexpr const char* XIALA_LR = "frameui_xiala_lr";
// From here the strings are again the constant names in lower case, with no prefix added.
inline constexpr const char* LOGIN_CREATEROL_NAMEINPUT_CENTER = "login_createrol_nameinput_center";
inline constexpr const char* LOGIN_CREATEROL_NAMEINPUT_LR = "login_createrol_nameinput_lr";
inline constexpr const char* LOGIN_CREATEROL_SAIZI = "login_createrol_saizi";
inline constexpr const char* LOGIN_ZHANKAIBTN = "login_zhankaibtn";
inline constexpr const char* LOGINBG_BG = "loginbg_bg";

// A server row's portrait of the class last played there, by class 1 to 4.
inline constexpr std::array<const char*, 4> SERVER_ROLE = {"frameui_server_role1", "frameui_server_role2",
                                                           "frameui_server_role3", "frameui_server_role4"};

}  // namespace KzLoginFrames
