#pragma once
// Tap-to-walk path search over a town's tile matrix: A* with eight neighbours, 10 for a straight
// step and 14 for a diagonal one (10000 more for a diagonal squeezed between two blocked cells),
// an estimate of ten times the Manhattan distance, and the rule that the goal is entered only by
// a straight step. Ties are broken by a fixed neighbour order and by the order in which cells
// were first opened, so one query answers the same path on every run. The estimate can overrate
// diagonal ways, so the path is not always the cheapest.
//
// The open list is a binary heap keyed (f, order of first opening); an entry whose cell has
// since been closed or found cheaper is skipped when it comes up. Each search stamps the cells
// it touches, so a search costs the cells it reaches, not the whole grid. The grid is kept with
// a blocked border one cell wide, so a neighbour is always one fixed offset away and never
// outside.
//
// Tile points are {x = column, y = row}, both from 1, rows counted from the top.
#include <cstdint>
#include <optional>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

class KzFindPath {
public:
    // One cell as the last search left it; a cell that search never reached reads fresh
    // (not closed, not opened, zero costs, no predecessor).
    struct Cell {
        int x = 0, y = 0;    // column and row
        int value = 0;       // 0 walkable, 1 blocked
        bool block = false;  // closed (expanded) in the last search
        bool open = false;   // was put on the open list in the last search
        int value_g = 0, value_h = 0, value_f = 0;
        int nodeparent = -1;  // index of the predecessor in the grid, -1 for none
    };

    // The matrix of a scene record, matrix[row - 1][column - 1]: 0 and 2 are walkable, anything
    // else is blocked. The grid is as wide as the first row; shorter rows are blocked beyond
    // their end.
    explicit KzFindPath(const std::vector<std::vector<int>>& matrix);

    // The point lies inside the grid (the cell may be blocked); a log line "move error." when not.
    bool canMove(const std::optional<LegacyPoint>& point) const;
    // The path from start to goal, both included; an empty list when the search fails; nothing
    // when the goal is outside the grid or blocked, or is the start.
    std::optional<std::vector<LegacyPoint>> find(LegacyPoint start, LegacyPoint goal);
    const std::vector<LegacyPoint>& getpath_() const { return path_; }

    Cell cell(int column, int row) const;

    int width_ = 0;
    int height_ = 0;

private:
    // One cell of the bordered grid: whether it is walkable, and its search state, valid only
    // while stamp equals the running search's.
    struct Node {
        uint32_t stamp = 0;
        bool walkable = false;
        bool closed = false;
        bool opened = false;
        int g = 0, f = 0;
        int parent = -1;     // bordered index of the predecessor, -1 for none
        uint32_t order = 0;  // place in the order of first opening
    };

    bool inside(int column, int row) const {
        return column >= 1 && column <= width_ && row >= 1 && row <= height_;
    }
    // Index in the bordered grid: columns and rows from 1 land on themselves.
    int at(int column, int row) const { return row * stride_ + column; }
    // The node made fresh on the first touch of this search.
    Node& touch(int cell);

    void initBlock();
    bool descends_from(int cell, int ancestor) const;
    void drawPath();

    int stride_ = 0;          // width_ + 2
    std::vector<Node> grid_;  // (width_ + 2) x (height_ + 2), row-major, rows from the top
    int offsets_[8] = {};     // the neighbours in search order
    uint32_t stamp_ = 0;
    // Heap of (f << 32 | order); opened_[order] is the cell, for every order of this search.
    std::vector<uint64_t> heap_;
    std::vector<int> opened_;
    int start_point_ = -1;
    int end_point_ = -1;
    std::vector<LegacyPoint> path_;
};
