/*
 * Decides where a figure ends up on a scene's tile grid. label splits the walkable tiles into
 * connected regions and regionsOf keeps the result per scene, so asking whether one tile can be
 * walked to from another is a comparison of two numbers. reached uses this to end a walk, and
 * nearestFree to find an unoccupied tile.
 */
#include "tools/gameserver/world/Walk.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tools::world::walk {

bool walkable(const KzSceneRecord& scene, Tile tile) {
    // Tiles are 1-based, so the bounds are checked before 1 is subtracted; each row is checked
    // against its own length because rows may differ.
    if (tile.row < 1 || tile.column < 1 || static_cast<size_t>(tile.row) > scene.tile.size()) return false;
    const auto& cells = scene.tile[static_cast<size_t>(tile.row - 1)];
    if (static_cast<size_t>(tile.column) > cells.size()) return false;
    const int64_t v = cells[static_cast<size_t>(tile.column - 1)];
    return v == 0 || v == 2;
}

namespace {

// The scene's walkable tiles by the region a walk can cover (row-major over the grid of the
// longest row): two tiles are reachable from each other when they share a region number; 0
// marks a blocked tile. Scenes do not change while the server runs, so each is labelled once.
struct Regions {
    size_t rows = 0;
    int columns = 0;
    std::vector<int> of;
    // Has no bounds check: the tile must lie inside the grid, which callers ensure by testing
    // walkable first.
    int at(Tile t) const {
        return of[static_cast<size_t>(t.row - 1) * static_cast<size_t>(columns) +
                  static_cast<size_t>(t.column - 1)];
    }
};

std::shared_ptr<const Regions> label(const KzSceneRecord& scene) {
    auto r = std::make_shared<Regions>();
    r->rows = scene.tile.size();
    for (const auto& row : scene.tile) r->columns = std::max(r->columns, static_cast<int>(row.size()));
    // Everything starts as 0, so blocked tiles and the cells past a short row keep that mark.
    r->of.assign(r->rows * static_cast<size_t>(r->columns), 0);
    auto index = [&](Tile t) {
        return static_cast<size_t>(t.row - 1) * static_cast<size_t>(r->columns) +
               static_cast<size_t>(t.column - 1);
    };
    int regions = 0;
    std::vector<Tile> todo;
    for (int row = 1; row <= static_cast<int>(r->rows); ++row)
        for (int column = 1; column <= r->columns; ++column) {
            const Tile start{column, row};
            if (!walkable(scene, start) || r->of[index(start)] != 0) continue;
            r->of[index(start)] = ++regions;
            todo.push_back(start);
            // Flood fill with a stack of its own, so a large region does not deepen the call
            // stack.
            while (!todo.empty()) {
                const Tile t = todo.back();
                todo.pop_back();
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const Tile n{t.column + dc, t.row + dr};
                        // walkable comes before index, because a neighbour of an edge tile may lie
                        // outside the grid. Diagonals count even between two blocked tiles.
                        if ((dr == 0 && dc == 0) || !walkable(scene, n) || r->of[index(n)] != 0) continue;
                        // Numbered when pushed, not when popped, so each tile enters the stack
                        // only once.
                        r->of[index(n)] = regions;
                        todo.push_back(n);
                    }
            }
        }
    return r;
}

std::shared_ptr<const Regions> regionsOf(const KzSceneRecord& scene) {
    static std::mutex mutex;
    static std::map<const KzSceneRecord*, std::shared_ptr<const Regions>> labelled;
    std::lock_guard<std::mutex> lock(mutex);
    // The key is the record's address, so a scene must stay in place with its tiles unchanged. The
    // lock is held while labelling, so two threads do not label one scene twice.
    auto& regions = labelled[&scene];
    if (!regions || regions->rows != scene.tile.size()) regions = label(scene);
    return regions;
}

}  // namespace

Tile reached(const KzSceneRecord& scene, Tile from, Tile to) {
    const bool to_open = walkable(scene, to);
    // A figure on a blocked tile belongs to no region, so it goes straight to an open target or
    // stays put.
    if (!walkable(scene, from)) return to_open ? to : from;
    const auto regions = regionsOf(scene);
    const int home = regions->at(from);
    auto reach = [&](Tile t) { return walkable(scene, t) && regions->at(t) == home; };
    if (to_open && reach(to)) return to;
    // The straight line towards the named tile, up to its first tile no walk gets to.
    const int dc = std::abs(to.column - from.column), dr = std::abs(to.row - from.row);
    const int sc = from.column < to.column ? 1 : -1, sr = from.row < to.row ? 1 : -1;
    // Bresenham's line: err decides whether a step moves the column, the row or both. From column
    // 1, row 1 to column 4, row 2 it visits (2,1), (3,2) and (4,2); if (4,2) is blocked, the walk
    // ends on (3,2).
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
        // The target was already found unreachable, so the loop stops here at the latest when it
        // gets there.
        if (!reach(t)) break;
        kept = t;
    }
    return kept;
}

Tile nearestFree(const KzSceneRecord& scene, Tile at, const std::vector<Tile>& taken) {
    auto free = [&](Tile t) { return std::find(taken.begin(), taken.end(), t) == taken.end(); };
    // A free `at` is returned even when it is blocked ground.
    if (free(at)) return at;
    const bool open = walkable(scene, at);
    const auto regions = regionsOf(scene);
    // From a blocked `at` there is no region to stay in, so tiles of any region qualify.
    const int home = open ? regions->at(at) : 0;
    std::optional<Tile> best;
    int64_t bestDistance = 0;
    for (int row = 1; row <= static_cast<int>(regions->rows); ++row)
        for (int column = 1; column <= regions->columns; ++column) {
            const Tile t{column, row};
            if (!walkable(scene, t) || !free(t)) continue;
            if (open && regions->at(t) != home) continue;
            const int64_t dc = column - at.column, dr = row - at.row;
            // The squared distance orders tiles as the true one does, without a root. Around a
            // taken (5,5), the four side neighbours all give 1, so (5,4) wins, and (4,5) comes
            // next if that is taken too.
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
