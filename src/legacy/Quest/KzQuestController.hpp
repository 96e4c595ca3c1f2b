#pragma once
// The player's quests as the server sends them: the accepted quests, the acceptable quests and
// the finished quests, each keyed by quest id, and the marks they put on the NPCs that give and
// take them. The controller chooses the quest the town HUD's tracker shows, runs a quest for the
// player (walks to its NPC, across towns when needed, or opens the chooser of its stage), opens
// the NPC dialogue and the quest log, and sends the accept, hand-in and give-up requests.
//
// A quest run outlives scene changes: the quest being run, the stage a chooser is to preselect
// and the NPC to walk to once the next town's NPC list arrives stay until they are taken.
//
// A per-login member of the session.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Hud/KzQuestTracker.hpp"
#include "src/legacy/Player/KzNpc.hpp"

namespace korin {
class Packet;
}
struct KzPropQuestRow;
class KzNpcView;
class KzQuestView;

// Quest kinds: the table's Type column (main 0, branch 1) and the two tracker-only kinds.
inline constexpr int QUEST_TYPE_MAIN = 0;
inline constexpr int QUEST_TYPE_BRANCH = 1;
inline constexpr int QUEST_TYPE_DAY = 100;
inline constexpr int QUEST_TYPE_NOT = 101;
// What RunData[1] holds instead of a stage id: any elite stage, any devil stage. Stage ids
// start at 10101, so these never name a stage.
inline constexpr int64_t QUEST_EVENT_ELITE = 1;
inline constexpr int64_t QUEST_EVENT_MOW = 2;

// One quest of the lists, or the tracker's daily / no-quest entry; the NPC figures share the
// record (their markers read id_ and state_).
struct KzQuestRecord : KzNpcQuest {
    std::vector<uint32_t> data_;            // the server's counters of a quest under way, in order
    const KzPropQuestRow* prop_ = nullptr;  // attached when the record is tracked
    std::optional<int> type_;               // set when the record is the tracker entry
    std::string name_;                      // daily and no-quest entries
    int need_lev_ = -1;                     // no-quest entry: the level the next quest needs
};
using KzQuestRecordPtr = std::shared_ptr<KzQuestRecord>;

class KzQuestController {
public:
    static constexpr const char* MEMBER = "KzQuestController";

    KzQuestController();

    // ---- packets ----
    // ST_QUEST_LIST: the server's lists merged into the client's (nothing is removed).
    void on_quest_list(korin::Packet& packet);
    void on_accept_quest(korin::Packet& packet);
    void on_complete_quest(korin::Packet& packet);
    void on_cancel_quest(korin::Packet& packet);
    void on_refresh_valid_quests(korin::Packet& packet);
    void on_npc_dialog(korin::Packet& packet);
    void send_accept_quest(int npc_objid, int quest_id);
    void send_complete_quest(int npc_objid, int quest_id);
    void send_cancel_quest(int quest_id);

    // ---- the tracker ----
    // Chooses the tracked main and branch quests and the tracker entry, and hands the entry to
    // the registered tracker.
    void refresh_auto_quest();
    void set_qustui(const std::shared_ptr<KzQuestTracker>& questui);
    const KzQuestRecordPtr& get_current_main_quest() const { return cur_main_quest_; }
    // The entry the tracker was last handed (nothing before the first refresh).
    const KzQuestRecordPtr& get_auto_quest() const { return auto_quest_; }

    // ---- running a quest ----
    void do_quest(const KzQuestRecordPtr& quest);
    void do_main_quest();
    void do_branch_quest();
    void findway_and_open_stage_view(int quest_id);
    // A town built with a stage still pending opens that stage's chooser again.
    void resume_quest_walk();
    void find_npc_and_openview(int npc_id);
    bool check_findnpc_quest();
    std::optional<int64_t> check_find_stage_id();
    std::optional<int64_t> get_find_stage_id() const { return find_stage_id_; }
    KzQuestRecordPtr check_doing_quest();
    const KzQuestRecordPtr& get_doing_quest() const { return doing_quest_; }

    // ---- windows ----
    void send_npc_dialog(int objid);
    void open_npcview(int npc_objid);
    void close_npcview();
    void open_quest_view();
    void close_quest_view();
    void fresh_quest_view_btn();

    // Puts the quest on its start NPC and then its end NPC: on the figure when it is shown,
    // else on a new NPC record that the town's NPC list takes up later; then refreshes the
    // tracker.
    void fresh_npc(const KzQuestRecordPtr& quest);
    // Whether the quest is among the current, acceptable or finished quests.
    bool knows(int quest_id) const;

    void release();
    void destroy();

    std::map<int, KzQuestRecordPtr> cur_quest_list_;
    std::map<int, KzQuestRecordPtr> valid_quest_list_;
    std::map<int, KzQuestRecordPtr> complete_quest_list_;
    uint32_t next_main_quest_id_ = 0;
    KzQuestRecordPtr cur_main_quest_, cur_branch_quest_, auto_quest_;
    KzQuestRecordPtr doing_quest_;
    std::optional<int64_t> find_stage_id_;
    std::optional<int> findway_npc_id_;
    std::weak_ptr<KzQuestTracker> questui_;
    std::shared_ptr<KzNpcView> npcview_;
    std::shared_ptr<KzQuestView> quest_view_;

private:
    static void install_services();
};

// KzSession.KzQuestController; nullptr while the session has none.
std::shared_ptr<KzQuestController> kz_quest_controller();
