#pragma once
// The scrolling map at the bottom of a town scene: the scene record's background pictures, one
// figure layer holding every figure, portal and the dungeon entrance at depth
// (height_ − pixel y), tap-to-walk along found paths with a tap marker, and a camera that keeps
// the own figure centred while it is farther than half a screen from the map's edges.
// Map points are the layer's own coordinates; touches arrive as screen points.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"

class KzExiter;
class KzFindPath;
class KzNpc;
class KzPlayer;
class KzSprite;
struct KzSceneRecord;

class KzLayerMap : public KzLayer, public KzMapLayerView {
public:
    KzLayerMap();
    ~KzLayerMap() override;

    // Builds the whole layer from the scene on screen.
    static std::shared_ptr<KzLayerMap> create();
    // The map layer of the scene on screen, or none.
    static std::shared_ptr<KzLayerMap> current();
    // Installs this layer and the joystick as the layer manager's KzTownMapLayers.
    static void install_services();

    bool on_touch_begin(double x, double y, bool forced = false);
    void on_touch_move(double, double) {}
    bool on_touch_end(double x, double y);
    std::shared_ptr<KzNode> click_player_call_back(double x, double y);
    void set_click_effect(double x, double y);
    void remove_click_effect();
    void update_map();
    void find_nearest_npc();
    void set_players_visible(bool flag);
    void add_monster(const std::shared_ptr<KzNode>& monster, int objid);
    std::shared_ptr<KzExiter> get_inpos_exiter(const LegacyPoint& point) const;
    // The portal or entrance whose tap target holds the screen point, or none.
    std::shared_ptr<KzExiter> portal_drawn_at(double x, double y) const;
    std::shared_ptr<KzExiter> get_inpos_instance(const LegacyPoint& point) const;
    std::shared_ptr<KzMapFigure> get_inpos_npc(const LegacyPoint& point) const;
    const std::shared_ptr<KzExiter>& get_instance_enter() const { return instance_enter_; }

    // ---- KzMapLayerView ----
    std::shared_ptr<KzNode> get_player_layer() override { return player_layer_; }
    void add_npc(const std::shared_ptr<KzMapFigure>& npc) override;
    NpcTable& get_npcs() override { return npcs_; }

    std::shared_ptr<KzNode> scene_;
    int scene_id_ = 0;
    const KzSceneRecord* prop_scene_ = nullptr;
    double width_ = 0, height_ = 0;
    std::unique_ptr<KzFindPath> find_way_;
    std::shared_ptr<KzLayer> player_layer_;
    std::shared_ptr<KzPlayer> player_owner_;
    NpcTable npcs_;
    std::map<int, std::shared_ptr<KzNode>> monsters_;
    std::vector<std::shared_ptr<KzExiter>> exiters_;
    std::shared_ptr<KzExiter> instance_enter_;
    std::shared_ptr<KzNode> click_player_;
    std::shared_ptr<KzSprite> click_sprite_;

private:
    void build();
    void add_player_owner();
    void add_other_players();
    void add_enter_exit();
    void add_instance_enter();
    void tap_figure(const std::shared_ptr<KzNode>& figure, bool begin);
};
