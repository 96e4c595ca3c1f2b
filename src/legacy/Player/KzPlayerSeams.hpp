#pragma once
// What the town figures, NPCs and the map layer ask of session members built elsewhere (the
// scene controller's movement and teleport requests, the stage chooser, the quest controller's
// NPC dialogue, the menu on another player). Each owner fills its slots when its module is
// built; an empty slot does nothing.
#include <functional>
#include <memory>
#include <optional>

class KzNode;
class KzPlayer;
struct KzSceneRecord;

struct KzPlayerSeams {
    static KzPlayerSeams& instance();
    void reset() { *this = KzPlayerSeams{}; }

    // send_player_move of KzSceneController: PT_PLAYER_MOVE with the own tile.
    std::function<void(int column, int row)> send_player_move;
    // send_req_teleport_by_resid of KzSceneController: teleport to that scene.
    std::function<void(int scene_id)> send_req_teleport_by_resid;
    // open_stage_list with the scene id (the dungeon chooser of the town).
    std::function<void(int scene_id)> open_stage_list;
    // send_npc_dialog of KzQuestController with the NPC's object id.
    std::function<void(int objid)> send_npc_dialog;
    // open_mutual_view of KzMutualController: the menu on another player's figure.
    std::function<void(KzPlayer& figure)> open_mutual_view;

    // The scene on screen (KzUiServices), its id and its record; none without a scene or record.
    static std::shared_ptr<KzNode> scene();
    static int scene_id();
    static const KzSceneRecord* prop_scene();
    // The own record's player id; none before the world is entered.
    static std::optional<int> owner_id();
    static bool has_owner_model();

    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
};
