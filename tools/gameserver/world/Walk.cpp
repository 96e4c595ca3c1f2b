#include "tools/gameserver/world/Walk.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tools::world::walk {

bool walkable(const KzSceneRecord& scene, Tile tile) {
    if (tile.row < 1 || tile.column < 1 || static_cast<size_t>(tile.row) > scene.tile.size()) return false;
    const auto& cells = scene.tile[static_cast<size_t>(tile.row - 1)];
    if (static_cast<size_t>(tile.column) > cells.size()) return false;
    const int64_t v = cells[static_cast<size_t>(tile.column - 1)];
    return v == 0 || v == 2;
}

namespace {

// The tiles a walk from `from` (walkable) can reach, row-major over the grid of the longest row.
std::vector<bool> reachable_from(const KzSceneRecord& scene, Tile from, int columns) {
    const int rows = static_cast<int>(scene.tile.size());
    std::vector<bool> seen(static_cast<size_t>(rows) * static_cast<size_t>(columns), false);
    auto at = [columns](Tile t) {
        return static_cast<size_t>(t.row - 1) * columns + static_cast<size_t>(t.column - 1);
    };
    std::vector<Tile> todo{from};
    seen[at(from)] = true;
    while (!todo.empty()) {
        const Tile t = todo.back();
        todo.pop_back();
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const Tile n{t.column + dc, t.row + dr};
                if ((dr == 0 && dc == 0) || !walkable(scene, n) || seen[at(n)]) continue;
                seen[at(n)] = true;
                todo.push_back(n);
            }
    }
    return seen;
}

int columns_of(const KzSceneRecord& scene) {
    int columns = 0;
    for (const auto& row : scene.tile) columns = std::max(columns, static_cast<int>(row.size()));
    return columns;
}

}  // namespace

Tile reached(const KzSceneRecord& scene, Tile from, Tile to) {
    const bool to_open = walkable(scene, to);
    if (!walkable(scene, from)) return to_open ? to : from;
    const int columns = columns_of(scene);
    const auto seen = reachable_from(scene, from, columns);
    auto reach = [&](Tile t) {
        return walkable(scene, t) &&
               seen[static_cast<size_t>(t.row - 1) * columns + static_cast<size_t>(t.column - 1)];
    };
    if (to_open && reach(to)) return to;
    // The straight line towards the named tile, up to its first tile no walk gets to.
    const int dc = std::abs(to.column - from.column), dr = std::abs(to.row - from.row);
    const int sc = from.column < to.column ? 1 : -1, sr = from.row < to.row ? 1 : -1;
    int err = dc - dr;
    Tile kept = from, t = from;
    while (!(t == to)) {
        const int e2 = 2 * err;
        if (e2 > -dr) {
            err -= dr;
            t.column += sc;
        }
        if (e2 < dc) {
            err += dc;
            t.row += sr;
        }
        if (!reach(t)) break;
        kept = t;
    }
    return kept;
}

Tile nearestFree(const KzSceneRecord& scene, Tile at, const std::vector<Tile>& taken) {
    auto free = [&](Tile t) { return std::find(taken.begin(), taken.end(), t) == taken.end(); };
    if (free(at)) return at;
    const bool open = walkable(scene, at);
    const int columns = columns_of(scene);
    const std::vector<bool> seen = open ? reachable_from(scene, at, columns) : std::vector<bool>{};
    std::optional<Tile> best;
    int64_t bestDistance = 0;
    for (int row = 1; row <= static_cast<int>(scene.tile.size()); ++row)
        for (int column = 1; column <= columns; ++column) {
            const Tile t{column, row};
            if (!walkable(scene, t) || !free(t)) continue;
            if (open && !seen[static_cast<size_t>(row - 1) * columns + static_cast<size_t>(column - 1)])
                continue;
            const int64_t dc = column - at.column, dr = row - at.row;
            const int64_t distance = dc * dc + dr * dr;
            // Row by row from the top, so the first of equal distance is the upper, then the left one.
            if (!best || distance < bestDistance) {
                best = t;
                bestDistance = distance;
            }
        }
    return best.value_or(at);
}

}  // namespace tools::world::walk
