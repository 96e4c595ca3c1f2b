#pragma once
// The character registry, a per-login member of the session: the own character's record and
// town figure, the own partners' records, the other players in view (record and figure) and
// the NPCs (record and figure). The world packets fill it, the town map layer takes its figures
// from it, and windows ask it for records and figures.
//
// The registry refers to figures; the map layer's node tree owns them. Before every scene
// change (release) and at the end of the login (destroy) it forgets the other players, the NPC
// figures and the own figure; the own record, the partner records and the NPC records stay.
//
// Tables are ordered by id, so every walk over them (the map's hit test, the main-partner
// lookup, building the figures of the players in view) runs in the same order on every run.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzNpcModel.hpp"

class KzNode;

class KzPlayerMng {
public:
    using ModelPtr = std::shared_ptr<KzPlayerModel>;
    using FigurePtr = std::shared_ptr<KzMapFigure>;
    using NpcModelPtr = std::shared_ptr<KzNpcModel>;

    // ---- own character ----
    // A reconnect's world entry replaces the record.
    void set_player_owner_model(ModelPtr model) { player_owner_model_ = std::move(model); }
    // Nullptr before the world is entered.
    const ModelPtr& get_player_owner_model() const { return player_owner_model_; }
    // The own record's player id; nothing while there is no own record.
    std::optional<int> get_player_owner_id() const;
    // The own record's account; empty while there is no own record or it has no account.
    std::string get_player_owner_account() const;
    // Stores the tile position in the own record when there is one.
    void update_owner_position(int x, int y);
    // Adds the figure to the layer at the z-order, records it as the own figure, answers it.
    FigurePtr add_player_to_layer(const std::shared_ptr<KzNode>& layer, FigurePtr figure, int z_order);
    const FigurePtr& get_player_owner() const { return player_owner_; }

    // ---- partners ----
    void add_partner_model(int partner_id, ModelPtr model);
    const std::map<int, ModelPtr>& get_partner_model_list() const { return all_partner_model_list_; }
    ModelPtr get_partner_model(int partner_id) const;
    // The partner's equipment list; nullptr for an unlisted partner.
    std::map<int, std::shared_ptr<KzItemVo>>* get_partner_equip(int partner_id) const;
    // The partner record whose is_role_ is 1 (the lowest partner id if the server ever marks
    // several); nullptr when none is.
    ModelPtr get_main_partner_model() const;

    // ---- other players in view ----
    // Stores the record by player id and object id, then lists it in the nearby-players window.
    void add_other_player_model(const ModelPtr& model);
    // Detaches an earlier figure of the same player; then, when the scene has a map layer, puts
    // the figure on its figure layer at the z-order and registers it. Without a map layer nothing
    // is registered.
    void add_other_player(const FigurePtr& figure, int z_order);
    // Makes a figure for every record in view and adds it to the layer at the depth
    // scene height - figure's pixel y. Nothing for no layer.
    void add_all_other_player_to_layer(const std::shared_ptr<KzNode>& layer);
    FigurePtr get_player_by_objid(int objid) const;
    FigurePtr get_player_by_pid(int player_id) const;
    ModelPtr get_player_model_by_objid(int objid) const;
    const std::map<int, FigurePtr>& get_player_list() const { return other_player_list_by_pid_; }
    // The records of the other players in view, by player id.
    const std::map<int, ModelPtr>& get_other_player_models() const { return other_player_model_list_by_id_; }
    // Forgets the record and the figure of that player; the caller destroys and detaches the
    // figure. Nothing for an unknown object id.
    void remove_player_by_objid(int objid);
    // Destroys and detaches every registered figure, then forgets every player in view.
    void clear_all_aoi_player();

    // ---- NPCs ----
    // Stores the record by NPC id; while a town is on screen also makes its figure, registers it
    // and hands it to the map layer.
    void add_npc(const NpcModelPtr& model);
    // Stores the record only (quests of NPCs that are not on screen).
    void add_npc_model(const NpcModelPtr& model);
    // Destroys and detaches the map layer's NPC figures, then forgets every NPC record and figure.
    void clear_all_npc();
    FigurePtr get_npc_by_id(int npc_id) const;
    FigurePtr get_npc_by_objid(int objid) const;
    NpcModelPtr get_npc_model_by_id(int npc_id) const;

    // ---- life cycle ----
    void release() { forget_scene_figures(); }
    void destroy() { forget_scene_figures(); }

private:
    void forget_scene_figures();
    void register_other_player(const FigurePtr& figure);

    ModelPtr player_owner_model_;
    FigurePtr player_owner_;
    std::map<int, ModelPtr> all_partner_model_list_;
    std::map<int, ModelPtr> other_player_model_list_by_id_;
    std::map<int, ModelPtr> other_player_model_list_by_objid_;
    std::map<int, FigurePtr> other_player_list_by_pid_;
    std::map<int, FigurePtr> other_player_list_by_objid_;
    std::map<int, NpcModelPtr> npc_model_list_by_id_;
    std::map<int, FigurePtr> npc_list_by_objid_;
    std::map<int, FigurePtr> npc_list_by_id_;
};

// KzSession.KzPlayerMng; nullptr while the session has none. The own character's record and
// its main partner's through it, each nullptr without the member or the record.
std::shared_ptr<KzPlayerMng> kz_player_mng();
std::shared_ptr<KzPlayerModel> kz_owner_model();
std::shared_ptr<KzPlayerModel> kz_main_partner();
