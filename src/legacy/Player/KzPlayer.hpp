#pragma once
// The town figure of one character: body (idle and walk clips), shadow, name and team mark. It
// walks paths of map points at 400 map px/s, keeping its depth (z-order scene height − pixel y)
// as it goes, and the own figure reports its tile and reacts to the exit, dungeon entrance or
// NPC it stops on. Map coordinates are the parent's coordinates: pixels, y up from the map's
// bottom edge. Windows show the same figure off the map.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/LegacyRecords.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"

class KzPlayerModel;
class KzLabelTTF;
class KzSprite;
class KzExiter;

inline constexpr int PLAYER_STATUS_STATION = 0;
inline constexpr int PLAYER_STATUS_MOVE = 1;
inline const LegacyColor COLOR_PLAYER_NAME{255, 255, 255, std::nullopt};
inline const LegacyColor COLOR_NPC_NAME{255, 236, 139, std::nullopt};
inline constexpr const char* FONT_PLAYER_NAME = "Arial";

class KzPlayer;

// What the town figures and the map layer ask of the features above the figures (KzUpcall);
// without an installed owner the request is dropped.
// The own figure's walks, exits and dungeon entrances. Installed by KzSceneController.
class KzTownMoves {
public:
    virtual ~KzTownMoves() = default;
    // PT_PLAYER_MOVE with the own tile.
    virtual void send_player_move(int column, int row) = 0;
    // The teleport to that scene.
    virtual void send_req_teleport_by_resid(int scene_id) = 0;
    // The dungeon chooser of the town of that scene id.
    virtual void open_stage_list(int scene_id) = 0;
};
// The dialogue of the NPC with that object id. Installed by KzQuestController.
class KzNpcDialog {
public:
    virtual ~KzNpcDialog() = default;
    virtual void send_npc_dialog(int objid) = 0;
};
// The menu on another player's figure. Installed by KzMutualController; KzFigureController
// installs its request for the player's details while no menu is installed.
class KzPlayerMenu {
public:
    virtual ~KzPlayerMenu() = default;
    virtual void open_mutual_view(KzPlayer& figure) = 0;
};

class KzPlayer : public KzBattleElement, public KzMapFigure {
public:
    static constexpr int IDLE = 100;
    static constexpr int WALK = 101;
    // Map pixels per second of every town walk, whatever the record's SPEED.
    static constexpr double WALK_SPEED = 400;

    // The figure of the record, placed at the record's tile in map pixels.
    static std::shared_ptr<KzPlayer> create(int oid, std::shared_ptr<KzPlayerModel> model);

    void do_walk();
    void do_breath();
    void set_face(double dir) override;
    LegacyPoint get_foot_position() const;
    // Walks the points in order, then runs the continue function or the arrival handling.
    void move_to(const std::optional<std::vector<LegacyPoint>>& path);
    void set_move_point(std::optional<LegacyPoint> start, std::optional<LegacyPoint> end);
    const std::optional<LegacyPoint>& get_start_point() const { return start_point_; }
    const std::optional<LegacyPoint>& get_end_point() const { return end_point_; }
    void set_status(int status) { status_ = status; }
    int get_status() const { return status_; }
    void set_continue_callback(std::function<void()> callback) { continue_callback_ = std::move(callback); }
    // The arrival handling at the end of a walk.
    void stand_handler();
    bool is_in_pos(double x, double y) override;
    void on_click_bigin();
    void on_click_end() {}
    void do_levelup_effect();
    void show_enter_exiter_effect(const KzExiter& exit, std::function<void()> end_function);
    void add_teamlogo(int team_id);
    void remove_teamlogo();
    std::optional<int> get_player_id() const;
    std::optional<int> get_objid() const;
    // The pixel height of the figure's scene record, 640 without one.
    double scene_height() const;

    // ---- KzMapFigure ----
    std::shared_ptr<KzNode> get_figure_node() override { return shared_from_this(); }
    std::optional<int> get_figure_id() const override { return get_player_id(); }
    std::optional<int> get_figure_objid() const override { return get_objid(); }

    std::shared_ptr<KzPlayerModel> player_model_;
    int res_id_ = 1;
    int status_ = PLAYER_STATUS_STATION;
    std::shared_ptr<KzSprite> uishadow_;
    KzBattleAnimationSet animates_;
    KzBattleAnimationPtr current_animate_;
    std::shared_ptr<KzLabelTTF> name_ttf_;
    // The scene the figure was made in. Not owned: the figure lives in that scene (on its map
    // or in one of its windows), and owning it back would keep both alive for ever.
    std::weak_ptr<KzNode> current_scene_;
    std::optional<LegacyPoint> start_point_, end_point_;
    std::function<void()> continue_callback_;
    std::shared_ptr<KzSprite> teamlogo_;
    std::optional<int> create_team_id_;

protected:
    KzPlayer(int oid, std::shared_ptr<KzPlayerModel> model);
    void init();
    // The world point of the figure's origin.
    LegacyPoint world_origin() const;

private:
    void play_loop(int symbol);
    void reorder_in_parent(double pixel_y);
    void finish_walk();
    bool is_owner_record() const;
};
