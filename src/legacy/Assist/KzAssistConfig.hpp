#pragma once
// The assist panel's shortcut entries, in display order, each unlocked by a level or by a
// finished main quest, and the global entry functions behind them and beside them.
// open_friend and open_mail of the panel are the HUD's own; one definition of each serves both.
#include <cstdint>
#include <string>
#include <vector>

struct KzAssistEntry {
    std::string name;  // the panel's field that holds the entry's button
    std::string res;   // button picture
    std::string desc;  // label under the button
    void (*func)() = nullptr;
    std::string openType;  // "level" or "quest"
    int64_t openValue = 0;

    // Shown at that level with main quests up to `finished_quest` finished.
    bool is_open(int64_t level, int64_t finished_quest) const {
        if (openType == "level") return openValue <= level;
        if (openType == "quest") return openValue <= finished_quest;
        return false;
    }
};

namespace KzAssistConfig {
// The four entries; the practice entry takes its rule from the unlock table's row
// SYS_LEAVE_REWARD (level 20 when the table has no such row).
std::vector<KzAssistEntry> entries();
}  // namespace KzAssistConfig

// With a channel SDK: the channel logs the account out, and its logout event ends the session.
// Without: the session ends and the login scene shows.
void switch_user();
// The store on its equipment tab.
void open_shop();
// The practice window. A tutorial flag on the assist panel passes on to it: the panel's flag
// is cleared and KzPracticeView::NEW_GUIDE_FLAG becomes 1.
void open_practice();
// The message-to-GM form.
void open_gm();
// The GM command "/test ..." of row 1 of propTest, when that row is enabled.
void gm_test();
