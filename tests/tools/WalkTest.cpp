// Where a town walk ends on a tile matrix: a reachable walkable tile is kept, a blocked or
// walled-off one ends the walk at the last reachable tile of the line towards it. Where a
// figure put back into a town stands when something stands on its tile: the nearest walkable
// tile that nothing stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/gameserver/world/Walk.hpp"

namespace {

using tools::world::walk::Tile;

// Rows from the first: '.' walkable (0), ',' walkable (2), '#' blocked (1).
KzSceneRecord scene_of(const std::vector<std::string>& rows) {
    KzSceneRecord scene;
    for (const auto& text : rows) {
        std::vector<int64_t> row;
        for (char c : text) row.push_back(c == '.' ? 0 : c == ',' ? 2 : 1);
        scene.tile.push_back(row);
    }
    return scene;
}

TEST(WalkTest, AWalkKeepsTheLastWalkableTileItReaches) {
    // Columns 1-7, rows 1-5; a wall in column 4 with a gap in row 5, a walkable pocket walled
    // in at (7,1), and a short third row.
    const KzSceneRecord scene = scene_of({
        "...#.#.",
        "...#.##",
        "..,#.",
        "...#...",
        ".......",
    });
    const struct {
        const char* what;
        Tile from, to, reached;
    } cases[] = {
        {"a free tile nearby", {1, 1}, {3, 2}, {3, 2}},
        {"a tile of value 2", {1, 1}, {3, 3}, {3, 3}},
        {"round the wall by its gap", {1, 1}, {5, 1}, {5, 1}},
        {"a blocked tile: the tile before it", {1, 1}, {4, 1}, {3, 1}},
        {"a blocked tile behind the wall: the wall ends the walk", {2, 2}, {6, 2}, {3, 2}},
        {"past the end of a short row: the row's end", {5, 3}, {7, 3}, {5, 3}},
        {"the walled-in pocket", {5, 1}, {7, 1}, {5, 1}},
        {"the tile it stands on", {2, 4}, {2, 4}, {2, 4}},
        {"from a blocked tile any free one frees it", {4, 2}, {1, 1}, {1, 1}},
        {"from a blocked tile to a blocked one", {4, 2}, {4, 3}, {4, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::world::walk::reached(scene, c.from, c.to), c.reached)
            << c.what << ": got column " << tools::world::walk::reached(scene, c.from, c.to).column;
}

TEST(WalkTest, AFigurePutBackStandsOnTheNearestFreeTileItCanWalkTo) {
    // Columns 1-6, rows 1-4; a pocket walled in at columns 1-2 of rows 1-2.
    const KzSceneRecord scene = scene_of({
        "..#...",
        "..#...",
        "###...",
        "......",
    });
    const struct {
        const char* what;
        Tile at;
        std::vector<Tile> taken;
        Tile stands;
    } cases[] = {
        {"a free tile is kept", {5, 2}, {{4, 1}}, {5, 2}},
        {"a taken tile: the nearest beside it, the upper one first", {5, 2}, {{5, 2}}, {5, 1}},
        {"the straight neighbours before the diagonal ones", {5, 2}, {{5, 2}, {5, 1}}, {4, 2}},
        {"never into the walled-in pocket, however near", {4, 1}, {{4, 1}, {5, 1}, {4, 2}, {5, 2}}, {6, 1}},
        {"a blocked tile nothing stands on is kept", {3, 3}, {}, {3, 3}},
        {"a taken blocked tile: the nearest walkable one, the pocket too",
         {3, 3},
         {{3, 3}, {4, 3}, {3, 4}},
         {2, 2}},
    };
    for (const auto& c : cases) {
        const Tile got = tools::world::walk::nearestFree(scene, c.at, c.taken);
        EXPECT_EQ(got, c.stands) << c.what << ": got " << got.column << "," << got.row;
    }
}

}  // namespace
