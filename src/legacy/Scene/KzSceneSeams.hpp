#pragma once
// What the scene manager, the town scene and the scene controller ask of session members
// built elsewhere (battle, login, team, tutorial, quest and patch controllers). Each owner fills
// its slots when its module is built; an empty slot does nothing and answers false / nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Scene/KzBattleBundle.hpp"

class KzStageChooser;

// The server id is the server list's text ("03", "s1"), kept as it stands in every key,
// hook and report.
struct KzLoginRecord {
    std::string account_;
    std::string server_id_;
    std::string server_name_;
};

struct KzSceneSeams {
    static KzSceneSeams& instance();
    void reset() { *this = KzSceneSeams{}; }

    // ---- KzBattleController ----
    // bundle_; while the slots are empty the bundle lives in `bundle` below.
    std::function<std::shared_ptr<KzBattleBundle>()> get_bundle;
    std::function<void(std::shared_ptr<KzBattleBundle>)> set_bundle;
    std::shared_ptr<KzBattleBundle> bundle;
    std::function<bool()> get_fail_flag;
    std::function<void()> clear_fail_flag;

    // ---- KzLoginController ----
    std::function<void(bool)> set_reconnect_flag;
    std::function<bool()> get_onstagereconnect;
    std::function<void(bool)> set_onstagereconnect;
    std::function<void()> recon_dispatcher;
    // Sends PT_PING; empty: the controller sends it on g_socket itself.
    std::function<void()> send_ping_packet;
    std::function<std::optional<KzLoginRecord>()> login_record;
    // Appends an action to the queued reconnect actions without running it (they run at the
    // next join end; a scene change drops them).
    std::function<void(std::function<void()>)> add_recon_action;

    // ---- KzTeamController ----
    std::function<bool()> is_team;
    std::function<int()> get_teammate_num;
    std::function<bool()> is_team_leader;
    std::function<void()> clear_teamdata;

    // ---- KzQuestController ----
    // Starts a pending walk to a quest NPC and answers true; false when none is pending.
    std::function<bool()> check_findnpc_quest;
    std::function<void()> do_main_quest;
    // Whether the quest is among the current, acceptable or completed quests.
    std::function<bool(int quest_id)> quest_known;

    // ---- KzNewGuideController ----
    std::function<void()> new_create_open_skill;
    // Opens the features that unlock at the own character's new level.
    std::function<void()> levelup_and_opensys;

    // ---- the dungeon choosers ----
    // KzBattleCopyView titled with the scene's name; KzEliteCopyView of a view type.
    std::function<std::shared_ptr<KzStageChooser>(int scene_id)> make_battle_copy_view;
    std::function<std::shared_ptr<KzStageChooser>(int view_type)> make_elite_copy_view;

    // ---- other controllers ----
    // KzLayerGSTip.
    std::function<void()> show_gs_tip;
    // The quest walk resumed when the quest controller has a stage to find and a quest doing.
    std::function<void()> resume_quest_walk;
    // checkresource of KzDownResourceController with the new level.
    std::function<void(int level)> checkresource;
    // A full garbage collection between scenes.
    std::function<void()> collect_garbage;

    // Battle bundle through the slots or the local store.
    std::shared_ptr<KzBattleBundle> battle_bundle() const { return get_bundle ? get_bundle() : bundle; }
    void set_battle_bundle(std::shared_ptr<KzBattleBundle> b) {
        if (set_bundle)
            set_bundle(std::move(b));
        else
            bundle = std::move(b);
    }

    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
    static bool ask(const std::function<bool()>& slot) { return slot && slot(); }
    static int number(const std::function<int()>& slot) { return slot ? slot() : 0; }
};
