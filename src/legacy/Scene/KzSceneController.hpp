#pragma once
// The world side of the game server's packets.
// - Entering: reads ST_ENTER_SCENE into the own model, switches to the town (a new character
//   first plays the opening battle), asks to join once the town is built and finishes the
//   entry on ST_JOIN_GAME_END. After an automatic reconnection the same message rejoins in
//   place when it can. Keeps PT_PING going every 30 s from the entry on.
// - Moving: teleports by scene id (refused for scenes the world map does not open), the
//   teleport notice that loads a town or starts a stage battle, the own tile when the figure
//   stops, and the other players entering, walking in and leaving the area of interest.
// - Values: the own character's and other players' attribute values, the partner list, the
//   town's NPC list and the level-up.
// - Stages: the team gate, entering and leaving a stage (with the town return queued for a
//   reconnection), and the six stage lists handed to their choosers.
//
// A per-login member of the session.
#include <functional>
#include <memory>
#include <optional>

#include "src/legacy/Scene/KzScene.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

namespace korin {
class Packet;
}
class KzKeepAlive;
class KzPlayerModel;
struct KzSceneRecord;

// The move type of an ordinary walk in PT_PLAYER_MOVE.
inline constexpr uint32_t PLAYER_NORMAL_WALK_NUM = 1;
// The hit points every other player in view is shown with, whatever the server reports.
inline constexpr int AOI_PLAYER_HP = 50000;
// The NPC figure model of an NPC its scene record does not list.
inline constexpr int DEFAULT_NPC_MODEL = 100001;
// Below this level a town's NPC list runs the main quest when no quest walk is pending.
inline constexpr int AUTO_MAIN_QUEST_LEVEL = 10;

class KzSceneController {
public:
    static constexpr const char* MEMBER = "KzSceneController";

    KzSceneController();
    ~KzSceneController();

    // ---- entering the world ----
    void on_enter_scene(korin::Packet& packet);
    void send_join_game();
    void on_join_game_end();
    void first_into_main_scene();
    void update_sdk_role_info(bool new_create);
    // Reads the 51 fields of ST_ENTER_SCENE; nullptr for a short packet.
    static std::shared_ptr<KzPlayerModel> read_enter_scene(korin::Packet& packet);

    // ---- teleports, area of interest, movement ----
    void send_req_teleport_by_resid(int scene_id);
    void on_ntf_teleport(korin::Packet& packet);
    void send_ntf_teleport_complete();
    void send_player_move(int column, int row, uint32_t move_type = PLAYER_NORMAL_WALK_NUM);
    void on_player_enter_aoi(korin::Packet& packet);
    void on_player_move(korin::Packet& packet);
    void on_player_leave(korin::Packet& packet);
    // Reads ST_PLAYER_ENTER_AOI's 20 fields (combat power 0 when the message ends before it);
    // nullptr for a short packet.
    static std::shared_ptr<KzPlayerModel> read_enter_aoi(korin::Packet& packet);

    // ---- values, partners, NPCs, level-up ----
    void on_set_nval(korin::Packet& packet);
    void on_set_val(korin::Packet& packet);
    void on_all_partner_nval(korin::Packet& packet);
    void on_partner_val(korin::Packet& packet);
    void on_all_npc(korin::Packet& packet);
    void on_all_mon() {}
    void on_all_exit() {}
    void on_level_up(korin::Packet& packet);
    // Requests PT_GET_ALL_NPC: the town learns its NPCs again.
    void get_all_npc();

    // ---- stage entry and exit ----
    bool check_enter_stage(int stage_id);
    void send_enter_stage(int stage_id, std::optional<int> companion_id = std::nullopt);
    void send_money_tree_enter();
    void send_exit_stage();
    void on_stage_exit_err();

    // ---- stage lists ----
    void open_stage_list(int scene_id);
    void open_elite_stage_view();
    void open_mw_stage_view();
    void open_bf_stage_view();
    void open_tangsheng_stage_view();
    void open_qishier_stage_view();
    void get_stage_list(int scene_id);
    void get_elite_stage_list();
    void get_mw_stage_list();
    void get_bf_stage_list();
    void get_tangsheng_stage_list();
    void get_qishier_stage_list();
    void on_stage_list_by_resid(korin::Packet& packet);
    void on_elite_stage_list(korin::Packet& packet);
    void on_mw_stage_list(korin::Packet& packet);
    void on_battlefield_stage_list(korin::Packet& packet);
    void on_tangsheng_stage_list(korin::Packet& packet);
    void on_qishier_stage_list(korin::Packet& packet);
    // The list and the open chooser of a kind.
    KzStageList& stage_list_of(KzStageKind kind);
    std::shared_ptr<KzStageChooser>& stage_view_of(KzStageKind kind);

    void destroy();
    void release();

    std::unique_ptr<KzKeepAlive> ping_timer_;
    std::function<void()> first_into_func_;
    std::shared_ptr<KzScene> current_scene_;
    const KzSceneRecord* prop_scene_ = nullptr;

    KzStageList stage_list_, elite_stage_list_, mw_stage_list_, bf_stage_list_, tangsheng_stage_list_,
        qishier_stage_list_;
    std::shared_ptr<KzStageChooser> normal_copy_view_, elite_stage_view_, mw_stage_view_, bf_stage_view_,
        tangsheng_stage_view_, qishier_stage_view_;

private:
    void send_ping();
    // current_scene_ and prop_scene_ from the scene shown after a switch.
    void take_current_scene(int scene_id);
    void request_stage_list(KzStageKind kind, std::optional<int> scene_id);
    void open_stage_view(KzStageKind kind, std::optional<int> scene_id);
    void on_stage_list(KzStageKind kind, korin::Packet& packet);
    void forget_stage_lists();
};

// KzSession.KzSceneController; nullptr while the session has none.
std::shared_ptr<KzSceneController> kz_scene_controller();
