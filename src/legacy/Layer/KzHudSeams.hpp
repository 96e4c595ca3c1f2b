#pragma once
// What the town HUD asks of session members built elsewhere (the quest and daily-quest
// controllers, the skill and forge controllers, the team controller). Each owner fills its
// slots when its module is built; an empty slot does nothing and answers false / nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KzUIQuest;

// What the quest tracker shows: a main, branch or daily quest, or the no-quest record.
struct KzUIQuestEntry {
    enum Type { MAIN, BRANCH, DAY, NOT };
    Type type_ = MAIN;
    int state_ = 0;      // QUEST_STATE_ROLL, QUEST_STATE_ACCEPT, QUEST_STATE_COMPLETE or raw 0
    int id_ = 0;         // main and branch quests: the propQuest row, whose Name is shown
    std::string name_;   // daily quest and the no-quest record
    int need_lev_ = -1;  // no-quest record: the level of the next main quest; -1 none left
};

// One member of the own team, as the team strip draws it.
struct KzUITeamMember {
    int player_id_ = 0;
    int job_ = 1;
    int level_ = 1;
    std::string player_name_;
};

struct KzHudSeams {
    static KzHudSeams& instance();
    void reset() { *this = KzHudSeams{}; }

    // ---- KzQuestController ----
    // set_qustui: the tracker of the new HUD (the controller forgets it at a scene change);
    // the tracker then asks for refresh_auto_quest, which calls back set_current_quest.
    std::function<void(std::weak_ptr<KzUIQuest>)> set_qustui;
    std::function<void()> refresh_auto_quest;
    std::function<void()> open_quest_view;
    std::function<void(const KzUIQuestEntry&)> do_quest;
    std::function<void()> close_npcview;
    // ---- KzDailyQuestController ----
    std::function<void()> open_daily_view;
    // ---- KzSkillController / KzStoveController: the bottom bar's upgrade badges ----
    std::function<bool()> has_skill_canupgrade;
    std::function<bool()> has_equip_upgrade;
    // ---- KzTeamController ----
    // The member list of the own team (leader first); nothing without a team.
    std::function<std::optional<std::vector<KzUITeamMember>>()> team_members;
    std::function<void(int player_id)> send_kick_team;
    std::function<void()> send_leave_team;

    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
    static bool ask(const std::function<bool()>& slot) { return slot && slot(); }
};
