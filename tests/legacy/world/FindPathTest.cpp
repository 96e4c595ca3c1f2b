#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Findway/KzFindPath.hpp"

namespace {

using Path = std::vector<LegacyPoint>;
using Matrix = std::vector<std::vector<int>>;

// The walkability grid of the opening battle's town: 51 x 16, rows 9 to 15 open from column 2
// to column 50, everything else blocked.
Matrix opening_grid() {
    Matrix m(16, std::vector<int>(51, 1));
    for (int r = 9; r <= 15; ++r)
        for (int c = 2; c <= 50; ++c) m[r - 1][c - 1] = 0;
    return m;
}

Matrix open_grid(int w, int h) {
    return Matrix(h, std::vector<int>(w, 0));
}

// Rows of text, '.' open, '#' blocked, '2' open to tap-to-walk only.
Matrix grid(std::initializer_list<std::string> rows) {
    Matrix m;
    for (const std::string& row : rows) {
        std::vector<int> cells;
        for (char ch : row) cells.push_back(ch == '#' ? 1 : ch == '2' ? 2 : 0);
        m.push_back(cells);
    }
    return m;
}

Path path(std::initializer_list<std::pair<int, int>> points) {
    Path p;
    for (auto [x, y] : points) p.push_back({double(x), double(y)});
    return p;
}

// A path is walked one neighbour at a time over walkable cells and enters the goal straight.
void expect_walkable(const KzFindPath& f, const Path& p) {
    ASSERT_GE(p.size(), 2u);
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_EQ(f.cell(int(p[i].x), int(p[i].y)).value, 0) << "step " << i;
        const double dx = std::abs(p[i].x - p[i - 1].x), dy = std::abs(p[i].y - p[i - 1].y);
        EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "step " << i;
    }
    const LegacyPoint a = p[p.size() - 2], b = p.back();
    EXPECT_TRUE(a.x == b.x || a.y == b.y) << "the goal is entered straight";
}

}  // namespace

TEST(KzFindPath, PathsOnTheOpeningGrid) {
    struct Row {
        LegacyPoint from, to;
        Path want;
    };
    const Row rows[] = {
        {{10, 12}, {14, 12}, path({{10, 12}, {11, 12}, {12, 12}, {13, 12}, {14, 12}})},
        {{10, 12}, {12, 11}, path({{10, 12}, {11, 11}, {12, 11}})},
        {{10, 12}, {13, 10}, path({{10, 12}, {11, 11}, {12, 10}, {13, 10}})},
        {{10, 12},
         {20, 15},
         path({{10, 12},
               {11, 13},
               {12, 14},
               {13, 15},
               {14, 15},
               {15, 15},
               {16, 15},
               {17, 15},
               {18, 15},
               {19, 15},
               {20, 15}})},
        // A start in column 0 or row 0 (a tap on the map's edge) starts in column or row 1.
        {{0, 9}, {3, 9}, path({{1, 9}, {2, 9}, {3, 9}})},
    };
    KzFindPath f(opening_grid());
    EXPECT_EQ(f.width_, 51);
    EXPECT_EQ(f.height_, 16);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "(" << r.to.x << ", " << r.to.y << ")");
        EXPECT_EQ(f.find(r.from, r.to), r.want);
        EXPECT_EQ(f.getpath_(), r.want);
    }
}

TEST(KzFindPath, TieBreakingOnOpenGrids) {
    // The goal first met as a diagonal neighbour is entered from the right-hand cell, which
    // comes before the cell below in the neighbour order.
    KzFindPath small(open_grid(10, 10));
    EXPECT_EQ(small.find({3, 3}, {4, 4}), path({{3, 3}, {4, 3}, {4, 4}}));
    KzFindPath six(open_grid(6, 6));
    EXPECT_EQ(six.find({6, 6}, {1, 1}), path({{6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {2, 1}, {1, 1}}));
}

TEST(KzFindPath, NoPath) {
    KzFindPath f(opening_grid());
    engine::LogCapture log;
    EXPECT_FALSE(f.find({10, 12}, {10, 8})) << "blocked goal";
    EXPECT_FALSE(f.find({10, 12}, {52, 12})) << "goal outside the grid";
    EXPECT_FALSE(f.find({10, 12}, {10, 0})) << "goal in row 0";
    EXPECT_FALSE(log.contains("无需寻路"));
    EXPECT_FALSE(f.find({10, 12}, {10, 12}));
    EXPECT_TRUE(log.contains("[KzFindPath] KzFindPath:find(), 起始点等于结束点，无需寻路"));
    EXPECT_TRUE(f.getpath_().empty());

    // A walled-in goal: the search fails with an empty list.
    KzFindPath walled(grid({
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
        ".....",
    }));
    log.clear();
    auto none = walled.find({1, 1}, {3, 3});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(log.contains("[KzFindPath] KzFindPath:find(), 开放列表为空，寻路失败"));

    // A goal that only a diagonal between two blocked cells reaches, with no straight neighbour
    // to come from, is never entered.
    KzFindPath corner(grid({".#", "#."}));
    auto diag = corner.find({1, 1}, {2, 2});
    ASSERT_TRUE(diag);
    EXPECT_TRUE(diag->empty());
}

TEST(KzFindPath, AroundWallsAndThroughTapOnlyTiles) {
    KzFindPath f(grid({
        "...#....",
        "...#....",
        "...#....",
        "...2....",
        "...#....",
    }));
    // 2 is walkable for tap-to-walk; any other non-zero value blocks.
    EXPECT_EQ(f.cell(4, 4).value, 0);
    EXPECT_EQ(f.cell(4, 3).value, 1);
    auto p = f.find({1, 1}, {8, 1});
    ASSERT_TRUE(p);
    expect_walkable(f, *p);
    EXPECT_NE(std::find(p->begin(), p->end(), LegacyPoint{4, 4}), p->end()) << "through the only gap";
    EXPECT_EQ(p->front(), (LegacyPoint{1, 1}));
    EXPECT_EQ(p->back(), (LegacyPoint{8, 1}));

    KzFindPath other_values({{0, 3, 0}, {0, 3, 0}, {0, 3, 0}});
    auto none = other_values.find({1, 1}, {3, 1});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // A start on a blocked cell leaves through its walkable neighbours.
    KzFindPath from_wall(grid({"#..", "...", "..."}));
    EXPECT_EQ(from_wall.find({1, 1}, {3, 1}), path({{1, 1}, {2, 1}, {3, 1}}));
}

TEST(KzFindPath, GoalExpandedBeforeAStraightArrivalStillLeadsBackToTheStart) {
    // The goal is reached first by a squeezed diagonal and expanded; the cells it opens then
    // reach it straight. The path keeps the diagonal arrival instead of running in a circle.
    KzFindPath f(grid({
        ".#.",
        "#..",
        "...",
    }));
    EXPECT_EQ(f.find({1, 1}, {2, 2}), path({{1, 1}, {2, 2}}));
}

TEST(KzFindPath, CanMoveChecksTheGridBoundsOnly) {
    KzFindPath f(opening_grid());
    engine::LogCapture log;
    EXPECT_TRUE(f.canMove(LegacyPoint{51, 16}));  // blocked, but inside
    EXPECT_TRUE(f.canMove(LegacyPoint{1, 1}));
    EXPECT_FALSE(log.contains("move error."));
    EXPECT_FALSE(f.canMove(LegacyPoint{52, 12}));
    EXPECT_FALSE(f.canMove(LegacyPoint{10, 0}));
    EXPECT_FALSE(f.canMove(std::nullopt));
    EXPECT_EQ(log.lines().size(), 3u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.rfind("move error.", 0), 0u) << line;
}

TEST(KzFindPath, SameAnswerEverySearch) {
    Matrix m = open_grid(40, 30);
    for (int r = 3; r <= 27; ++r) m[r - 1][19] = 1;  // a wall with gaps at both ends
    for (int c = 5; c <= 35; ++c) m[14][c - 1] = (c == 12 ? 0 : 1);
    KzFindPath a(m), b(m);
    auto first = a.find({2, 2}, {38, 28});
    ASSERT_TRUE(first);
    expect_walkable(a, *first);
    a.find({38, 28}, {2, 2});  // a search in between leaves nothing behind
    EXPECT_EQ(a.find({2, 2}, {38, 28}), first);
    EXPECT_EQ(b.find({2, 2}, {38, 28}), first);
}
