#pragma once
// Where a town walk ends, by the scene's tile matrix (tile[row - 1][column - 1]: 0 and 2 are
// walkable, anything else is blocked; tiles past a short row or outside the grid are blocked).
// A walk goes from tile to tile, diagonals included, over walkable tiles only.
#include <vector>

#include "src/legacy/Data/KzSceneRecord.hpp"

namespace tools::world::walk {

struct Tile {
    int column = 0, row = 0;
    bool operator==(const Tile&) const = default;
};

bool walkable(const KzSceneRecord& scene, Tile tile);

// The tile a walk from `from` towards `to` reaches: `to` itself when it is walkable and a walk
// from `from` can get there (or `from` is blocked, so any walkable tile frees the figure);
// otherwise the last tile of the straight line towards `to` that is walkable and reachable,
// which is `from` when the first step is already blocked.
Tile reached(const KzSceneRecord& scene, Tile from, Tile to);

// Where a figure put down on `at` stands when something else may stand there: `at` itself when
// it is none of `taken`, else the walkable tile nearest to it (by straight-line distance, then
// the upper row, then the left column) that is none of `taken` and, when `at` is walkable, that
// a walk from `at` reaches; `at` when there is no such tile.
Tile nearestFree(const KzSceneRecord& scene, Tile at, const std::vector<Tile>& taken);

}  // namespace tools::world::walk
