#pragma once
// A figure on the town map as the character registry sees it: its display object and the ids
// of the record it shows. The town figures of players and NPCs implement it; the map layer's
// node tree owns the display objects, the registry only refers to them.
#include <memory>
#include <optional>

class KzNode;

class KzMapFigure {
public:
    virtual ~KzMapFigure() = default;
    // The display object that stands on the map's figure layer.
    virtual std::shared_ptr<KzNode> get_figure_node() = 0;
    // The player id of a character figure, the NPC id of an NPC figure.
    virtual std::optional<int> get_figure_id() const = 0;
    virtual std::optional<int> get_figure_objid() const = 0;
};
