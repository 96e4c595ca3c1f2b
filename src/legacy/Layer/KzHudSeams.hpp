#pragma once
// What the town HUD asks of session members built elsewhere (the daily-quest controller, the
// skill and forge controllers, the team controller). Each owner fills its
// slots when its module is built; an empty slot does nothing and answers false / nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
