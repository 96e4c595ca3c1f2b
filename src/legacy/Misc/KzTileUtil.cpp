/*
 * Converts single coordinates, points and whole paths between map pixels and tiles by plain
 * arithmetic; results are not clamped to the map.
 */
#include "src/legacy/Misc/KzTileUtil.hpp"

#include <cmath>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzTileUtil {

double changeX_to_tile(double x) {
    // x 40 is still column 1 and x 40.5 is column 2; x 0 gives 0.
    return std::ceil(x / TILE_WIDTH);
}

double changeY_to_tile(double y, double height) {
    return std::ceil((height - y) / TILE_HEIGHT);
}

double changeX_to_pixs(double column) {
    return column * TILE_WIDTH;
}

double changeY_to_pixs(double row, double height) {
    return std::abs(height - row * TILE_HEIGHT);
}

std::optional<LegacyPoint> change_to_tile_point(const std::optional<LegacyPoint>& point, double height) {
    if (!point) {
        trace("[ERR][KzTileUtil] KzTileUtil:change_to_tile_point, point: nil");
        return std::nullopt;
    }
    return LegacyPoint{changeX_to_tile(point->x), changeY_to_tile(point->y, height)};
}

LegacyPoint change_to_map_point(const LegacyPoint& tile, double height) {
    // A row below the map keeps its sign: with height 400, row 11 gives -40, where changeY_to_pixs
    // gives 40.
    return {changeX_to_pixs(tile.x), height - tile.y * TILE_HEIGHT};
}

std::optional<std::vector<LegacyPoint>> change_to_map_path(
    const std::optional<std::vector<LegacyPoint>>& path, double height) {
    if (!path) return std::nullopt;
    std::vector<LegacyPoint> out;
    out.reserve(path->size());
    for (const LegacyPoint& p : *path) out.push_back(change_to_map_point(p, height));
    return out;
}

}  // namespace KzTileUtil

static KzModuleRegistrar registrar("legacy.Misc.KzTileUtil", [] { return std::any{}; });
