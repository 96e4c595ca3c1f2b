#pragma once
// The town map layer as the character registry uses it: its figure layer and its NPC table.
// Declared beside the registry, which the town map of the HUD (KzLayerMap) stands on.
#include <map>
#include <memory>

class KzNode;
class KzMapFigure;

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
};
