#pragma once
// Conversions between town-map pixels and tile points. Map pixels count x to the right from the
// map's left edge and y upwards from its bottom edge; tile points count columns from 1 at the
// left and rows from 1 at the top. Tiles are 40 x 40 pixels whatever the scene record's grid
// size says. A tile point converts to the bottom-right corner of its tile, and that corner
// converts back into the same tile.
//
// `height` is the pixel height of the scene record of the map (its `height`).
#include <optional>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

namespace KzTileUtil {

inline constexpr double TILE_WIDTH = 40;
inline constexpr double TILE_HEIGHT = 40;

// ceil(x / 40)
double changeX_to_tile(double x);
// ceil((height - y) / 40)
double changeY_to_tile(double y, double height);
// column * 40
double changeX_to_pixs(double column);
// |height - row * 40|
double changeY_to_pixs(double row, double height);
// The tile that holds the pixel point; without a point a log line and nothing.
std::optional<LegacyPoint> change_to_tile_point(const std::optional<LegacyPoint>& point, double height);
// (column * 40, height - row * 40), without the absolute value of changeY_to_pixs.
LegacyPoint change_to_map_point(const LegacyPoint& tile, double height);
// Every tile point of the path as a map point, in order; nothing for no path.
std::optional<std::vector<LegacyPoint>> change_to_map_path(
    const std::optional<std::vector<LegacyPoint>>& path, double height);

}  // namespace KzTileUtil
