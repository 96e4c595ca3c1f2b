/*
 * Checks the conversions between pixels and 40-pixel tiles numbered from 1. Rows count down from
 * the top of the map while pixel y grows upwards, so the row conversions need the scene height.
 * Single coordinates are probed at tile edges, and points are converted to pixels and back over a
 * 51 x 16 grid.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"

using namespace KzTileUtil;

TEST(KzTileUtil, ConversionTable) {
    struct Row {
        const char* what;
        double got, want;
    };
    const double h = 640;
    // A tile number is the distance from the left or top edge divided by 40, rounded up, so a
    // pixel on a border belongs to the tile to its left or above. For y 599 the distance is 41,
    // which gives row 2; for y 601 it is 39, which gives row 1.
    for (const Row& r : {
             Row{"x 40 is the right edge of column 1", changeX_to_tile(40), 1},
             Row{"x 40.5 is column 2", changeX_to_tile(40.5), 2},
             Row{"x 0 is column 0", changeX_to_tile(0), 0},
             Row{"x 1 is column 1", changeX_to_tile(1), 1},
             Row{"top edge y 640 is row 0", changeY_to_tile(640, h), 0},
             Row{"bottom edge y 0 is row 16", changeY_to_tile(0, h), 16},
             Row{"y 600 is the bottom edge of row 1", changeY_to_tile(600, h), 1},
             Row{"y 599 is row 2", changeY_to_tile(599, h), 2},
             Row{"y 601 is row 1", changeY_to_tile(601, h), 1},
             Row{"column 10 is x 400", changeX_to_pixs(10), 400},
             Row{"row 13 is y 120", changeY_to_pixs(13, h), 120},
             Row{"row 17 lies below the map: |640 - 680|", changeY_to_pixs(17, h), 40},
         }) {
        EXPECT_EQ(r.got, r.want) << r.what;
    }
}

TEST(KzTileUtil, PointsAndPaths) {
    const double h = 640;
    EXPECT_EQ(change_to_map_point({10, 13}, h), (LegacyPoint{400, 120}));
    EXPECT_EQ(change_to_map_point({0, 0}, h), (LegacyPoint{0, 640}));
    EXPECT_EQ(change_to_map_point({10, 17}, h), (LegacyPoint{400, -40}));  // no absolute value here

    // Every tile's corner converts back into the tile, so does any point inside it, and the
    // corner's left and lower neighbours belong to the next tiles.
    for (int c = 1; c <= 51; ++c)
        for (int r = 1; r <= 16; ++r) {
            // The corner is the tile's right and bottom one, (40, 600) for tile (1, 1). Moving
            // 39.5 left and up gives (0.5, 639.5), still in that tile; moving 0.5 right and down
            // gives (40.5, 599.5), in tile (2, 2).
            const LegacyPoint corner = change_to_map_point({double(c), double(r)}, h);
            EXPECT_EQ(change_to_tile_point(corner, h), (LegacyPoint{double(c), double(r)}));
            EXPECT_EQ(change_to_tile_point(LegacyPoint{corner.x - 39.5, corner.y + 39.5}, h),
                      (LegacyPoint{double(c), double(r)}));
            EXPECT_EQ(change_to_tile_point(LegacyPoint{corner.x + 0.5, corner.y - 0.5}, h),
                      (LegacyPoint{double(c + 1), double(r + 1)}));
        }

    engine::LogCapture log;
    EXPECT_FALSE(change_to_tile_point(std::nullopt, h));
    EXPECT_TRUE(log.contains("[ERR][KzTileUtil] KzTileUtil:change_to_tile_point, point: nil"));

    // A missing path stays missing, while an empty path gives an empty path.
    EXPECT_FALSE(change_to_map_path(std::nullopt, h));
    EXPECT_EQ(change_to_map_path(std::vector<LegacyPoint>{}, h), std::vector<LegacyPoint>{});
    EXPECT_EQ(change_to_map_path(std::vector<LegacyPoint>{{10, 12}, {11, 11}, {0, 16}}, h),
              (std::vector<LegacyPoint>{{400, 160}, {440, 200}, {0, 0}}));
}
