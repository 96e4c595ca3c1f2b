#pragma once
// The day's daily quests: ten a day, one at a time, each of one of eight kinds that sends the
// player to one feature. The server picks the kind, tracks progress and counts the day; the
// controller keeps its last report, answers the daily entry of the HUD tracker and the quest
// log, fills the quest log's daily pane and sends the player to the feature of the kind.
//
// A per-login member of the session. The stored state changes only by the server's reports.
#include <memory>
#include <optional>
#include <string>

namespace korin {
class Packet;
}
class KzDailyQuestView;

// Kinds of daily quest.
inline constexpr int QUEST_STRENGTHEN = 1;
inline constexpr int QUEST_SKILL = 2;
inline constexpr int QUEST_STAR = 3;
inline constexpr int QUEST_MONEYTREE = 4;
inline constexpr int QUEST_ATHLETIC = 5;
inline constexpr int QUEST_PK = 6;
inline constexpr int QUEST_STAGE = 7;
inline constexpr int QUEST_HIT = 8;
// Statuses of the current daily quest.
inline constexpr int QUEST_ACCEPT = 1;    // accepted, under way
inline constexpr int QUEST_UNACCEPT = 2;  // offered
inline constexpr int QUEST_FINISH = 3;    // done, the reward can be claimed
inline constexpr int QUEST_REFRESH = 4;   // the day's quests are used up; a new set can be bought
// Daily quests a day.
inline constexpr int daily_quest_max_num = 10;
// The unlock-table row of the daily quests.
inline constexpr int SYS_DAILY_TASK = 19;

// One kind: its name (tracker and log entry) and its description (pane); nullptr outside 1..8.
struct KzDailyKind {
    const char* name;
    const char* desc;
};
const KzDailyKind* daily_kind(int idx);

class KzDailyQuestController {
public:
    static constexpr const char* MEMBER = "KzDailyQuestController";

    KzDailyQuestController();

    // ST_DAILY_QUEST_UPDATE (uint finish_num, uint idx, uint status).
    void on_daily_quest_update(korin::Packet& packet);

    // The daily entry: its name and quest state; nothing when there is no entry.
    struct DayQuest {
        std::string name;
        int state = 0;
    };
    std::optional<DayQuest> get_day_quest() const;

    // Opens the quest log with its daily entry selected.
    void open_daily_view();
    // A new pane from the quest log: filled from the stored state, or the state is asked for.
    void set_view(const std::shared_ptr<KzDailyQuestView>& view);
    void close_daily_view();
    // Closes the quest log and opens the feature of the current kind.
    void daily_quest_guide();
    void backup_info(int finish_num, int idx, int status);

    void daily_quest_accept();
    void daily_quest_finish();
    void daily_quest_giveup();
    void daily_quest_update();
    void daily_quest_refresh();

    void release();
    void destroy();

    std::optional<int> daily_finish_num_, daily_idx_, daily_status_;
    std::shared_ptr<KzDailyQuestView> daily_view_;

private:
    static void install_services();
};

// KzSession.KzDailyQuestController; nullptr while the session has none.
std::shared_ptr<KzDailyQuestController> kz_daily_quest_controller();
