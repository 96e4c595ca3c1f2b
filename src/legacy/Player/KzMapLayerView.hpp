#pragma once
// The town map layer as the character registry and the town figures use it: its figure layer,
// its NPC table and what stands at a point of the map. Declared beside the registry; the town
// map of the HUD (KzLayerMap) implements it, and KzWorldStage::map_layer() hands it out.
#include <map>
#include <memory>

#include "src/legacy/LegacyRecords.hpp"

class KzNode;
class KzMapFigure;
class KzExiter;

class KzMapLayerView {
public:
    using NpcTable = std::map<int, std::shared_ptr<KzMapFigure>>;

    virtual ~KzMapLayerView() = default;
    // The figure layer (`player_layer_`) that characters and NPCs stand on.
    virtual std::shared_ptr<KzNode> get_player_layer() = 0;
    // Puts an NPC figure on the figure layer at its depth and lists it in the NPC table.
    virtual void add_npc(const std::shared_ptr<KzMapFigure>& npc) = 0;
    // The NPC figures by object id (`npcs_`).
    virtual NpcTable& get_npcs() = 0;

    // The portal, the dungeon entrance and the NPC figure at a world point; none there.
    virtual std::shared_ptr<KzExiter> get_inpos_exiter(const LegacyPoint& point) const = 0;
    virtual std::shared_ptr<KzExiter> get_inpos_instance(const LegacyPoint& point) const = 0;
    virtual std::shared_ptr<KzMapFigure> get_inpos_npc(const LegacyPoint& point) const = 0;
    // Takes the mark of the last ground tap away.
    virtual void remove_click_effect() = 0;
    // A press at a screen point, as the map's touch takes it: the own figure walks there. A
    // forced press (an NPC's own click) walks there without taking it as a tap on a figure.
    virtual bool on_touch_begin(double x, double y, bool forced) = 0;
};
