#pragma once
// A figure on the town map as the character registry sees it: its display object and the ids
// of the record it shows. The town figures of players and NPCs implement it; the map layer's
// node tree owns the display objects, the registry only refers to them.
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

class KzNode;

// The z-order of a figure standing `y` points up a map `height` points tall: lower on the
// map draws in front. A position the server placed far off the map still gets an order (the
// nearest an int holds).
inline int map_depth_z_order(double height, double y) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double z = height - y;
    return z != z ? 0 : static_cast<int>(std::clamp(z, lo, hi));
}

class KzMapFigure {
public:
    virtual ~KzMapFigure() = default;
    // The display object that stands on the map's figure layer.
    virtual std::shared_ptr<KzNode> get_figure_node() = 0;
    // The player id of a character figure, the NPC id of an NPC figure.
    virtual std::optional<int> get_figure_id() const = 0;
    virtual std::optional<int> get_figure_objid() const = 0;
};
