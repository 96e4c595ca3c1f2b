#pragma once
// Names of the sprite frames that many windows share. They must match the frames of the
// sprite sheets the windows load (resources outside the program).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of a horizontally stretched strip (KzResourceUtil::config_frame_by_three_part_1).
struct KzStripPieces {
    std::string centre;
    std::string left;
    // Without one the left cap is mirrored on the right.
    std::optional<std::string> right;
};

// A frame sequence played once in order; offset_z is the height above the target point
// at which it is drawn.
struct KzAnimationFrames {
    std::vector<std::string> frames;
    std::optional<double> offset_z;
};

namespace KzResourceName {

// Nine pieces: left-top, top, right-top, right, right-bottom, bottom, left-bottom, left,
// centre.
extern const std::array<std::string, 9> FRAME_1;

// Stretched button frame pieces: centre, side, top, corner.
extern const std::vector<std::string> BUTTONBG_1;
extern const std::vector<std::string> BUTTONBG_3;

// The frames of the quest windows (NPC dialogue, quest log) and of the NPC quest markers.
extern const std::vector<std::string> QUEST_FRAMES;
// The frames of the dungeon choosers and their stage pop-up.
extern const std::vector<std::string> COPY_FRAMES;

extern const KzStripPieces FRAME_DARK;
extern const KzStripPieces DARK_LINE;
extern const KzStripPieces GOLD_LINE;

extern const KzAnimationFrames BORN_EFFECT1;
extern const KzAnimationFrames BORN_EFFECT2;
extern const KzAnimationFrames BORN_EFFECT3;
extern const KzAnimationFrames DEAD_EFFECT;
extern const KzAnimationFrames ENTER_EXITER_EFFECT;
extern const KzAnimationFrames ARROWS_EFFECT;
// The loop of a map exit's portal, as the exit sheet holds it (KzExiter reads the frames by
// number until the first one missing).
extern const KzAnimationFrames EXITER_LOOP;
// The loop drawn where a tap on the town map sent the own figure.
extern const KzAnimationFrames CLICK_LOOP;

// An animation set by its name ("BORN_EFFECT2" ...); nullptr for an unknown name.
const KzAnimationFrames* animation_by_name(std::string_view name);

inline constexpr const char* COPYSCENE_CLOSE = "frameui_close";
inline constexpr const char* BUTTON = "frameui_normalbutton";
inline constexpr const char* RED_BUTTON = "frameui_red_normalbutton";
inline constexpr const char* SQUARE_BUTTON = "frameui_square_btn";
inline constexpr const char* ADD_SIGN = "frameui_add_sprite";
inline constexpr const char* COME_BACK = "frameui_comeback";
inline constexpr const char* CHENGSE_BUTTON = "frameui_chengsebutton";
inline constexpr const char* SILVER = "frameui_silver";
inline constexpr const char* XIUWEI = "frameui_xiuwei";
inline constexpr const char* FRIEND_FIGURE_BG = "frameui_friend_figure_bg";
inline constexpr const char* HP = "battleui_hp";
inline constexpr const char* HP_BAR = "battleui_hp_bar";
// The ground shadow under a character of the town: another's, the own character's.
inline constexpr const char* SHADOW = "frameui_shadow1";
inline constexpr const char* SHADOW_OWN = "frameui_shadow2";
// The town joystick: its ring at rest, the ring while held, the knob.
inline constexpr const char* PAD_NORMAL = "frameui_padnormal";
inline constexpr const char* PAD_BG = "frameui_padbg";
inline constexpr const char* PAD_CENTER = "frameui_padcenter";
// The quest marks over a town NPC: a quest to hand in, one under way, one to take.
inline constexpr const char* TASK_DONE = "frameui_taskdone";
inline constexpr const char* TASKING = "frameui_tasking";
inline constexpr const char* TASK_HAS = "frameui_taskhas";
// Over the head of a player in a team.
inline constexpr const char* TEAM_LOGO = "frameui_teamlogo";
// The spinner of the network-wait overlay.
inline constexpr const char* WAIT_SPINNER = "topeffec_tips_1";
// The word for claiming a reward, drawn on the arena's reward button.
inline constexpr const char* WORD_LING_QU = "frameui_payget";

}  // namespace KzResourceName
