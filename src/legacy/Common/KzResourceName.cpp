/*
 * Holds the shared frame names and builds the numbered animation sequences out of a prefix and a
 * number range. The lists are filled during static initialization, so a static initializer in
 * another file must not count on them being ready. animation_by_name finds a sequence by its text
 * name and hands out a pointer to the same constant object.
 */
#include "src/legacy/Common/KzResourceName.hpp"

#include <cstdio>
#include <utility>

#include "src/legacy/ModuleRegistry.hpp"

namespace KzResourceName {
namespace {

// prefix + the numbers first..last, zero-padded to `digits`.
std::vector<std::string> numbered(const char* prefix, int first, int last, int digits) {
    std::vector<std::string> out;
    // Both ends are included, so 0 to 3 gives four names; a first above last gives an empty list.
    for (int i = first; i <= last; ++i) {
        char number[16];
        // The star takes the width from digits: 11 with width 4 becomes 0011. A number longer than
        // the width is written in full.
        std::snprintf(number, sizeof number, "%0*d", digits, i);
        out.push_back(std::string(prefix) + number);
    }
    return out;
}

}  // namespace

const std::array<std::string, 9> FRAME_1{
    "frameui_xh_lefttop",    "frameui_xh_top",         "frameui_xh_righttop",
    "frameui_xh_right",      "frameui_xh_rightbottom", "frameui_xh_bottom",
    "frameui_xh_leftbottom", "frameui_xh_left",        "frameui_xh_center",
};

const std::vector<std::string> BUTTONBG_1{"frameui_cd_ct", "frameui_cd_rl", "frameui_cd_tbct",
                                          "frameui_cd_tbrl"};
const std::vector<std::string> BUTTONBG_3{"login_input_center", "login_input_right"};

const std::vector<std::string> QUEST_FRAMES{
    "frameui_quest_bg_center", "frameui_quest_bg_rl", "frameui_exp",      "frameui_questview_bg",
    "framui_quest_selectbg",   "frameui_zhuxian",     "frameui_zhixian",  "frameui_shangjin",
    "frameui_taskhas",         "frameui_tasking",     "frameui_taskdone",
};

const std::vector<std::string> COPY_FRAMES{
    "copyscene_shutdown",
    "copyscene_current",
    "frameui_guide_hand",
    "frameui_nextpage",
};

const KzStripPieces FRAME_DARK{"frameui_dark_ct", "frameui_dark_ll", std::nullopt};
const KzStripPieces DARK_LINE{"frameui_dark_line_ct", "frameui_dark_line_ll", std::nullopt};
const KzStripPieces GOLD_LINE{"frameui_jinseline2", "frameui_jinseline1", std::nullopt};

const KzAnimationFrames BORN_EFFECT1{numbered("borneffect_01_", 0, 3, 4), 65};
const KzAnimationFrames BORN_EFFECT2{numbered("borneffect_02_", 0, 11, 4), 57};
const KzAnimationFrames BORN_EFFECT3{numbered("borneffect_03_", 0, 4, 4), 93};
const KzAnimationFrames DEAD_EFFECT{numbered("dead_effect_", 0, 4, 4), 5};
const KzAnimationFrames ENTER_EXITER_EFFECT{numbered("enter_exiter_effect_", 0, 4, 2), std::nullopt};
const KzAnimationFrames ARROWS_EFFECT{numbered("arrows_", 1, 7, 1), std::nullopt};
// The zeros stand in the prefix and the width is 1, so the names run from act_exit_0000 to
// act_exit_0009. A last of 10 would give act_exit_00010, one digit longer than the rest.
const KzAnimationFrames EXITER_LOOP{numbered("act_exit_000", 0, 9, 1), std::nullopt};
const KzAnimationFrames CLICK_LOOP{numbered("act_click_0000", 0, 8, 1), std::nullopt};

const KzAnimationFrames* animation_by_name(std::string_view name) {
    static const std::pair<const char*, const KzAnimationFrames*> table[] = {
        {"BORN_EFFECT1", &BORN_EFFECT1},
        {"BORN_EFFECT2", &BORN_EFFECT2},
        {"BORN_EFFECT3", &BORN_EFFECT3},
        {"DEAD_EFFECT", &DEAD_EFFECT},
        {"ENTER_EXITER_EFFECT", &ENTER_EXITER_EFFECT},
        {"ARROWS_EFFECT", &ARROWS_EFFECT},
    };
    // The string_view is compared with the key by content and with case, so born_effect1 finds
    // nothing.
    for (const auto& [key, frames] : table)
        if (name == key) return frames;
    return nullptr;
}

}  // namespace KzResourceName

static KzModuleRegistrar registrar("legacy.Common.KzResourceName", [] { return std::any{}; });
