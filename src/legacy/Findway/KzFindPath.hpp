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
// it touches, so a search costs the cells it reaches, not the whole grid.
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
    // The search state of one cell; valid only while stamp equals the running search's.
    struct Search {
        uint32_t stamp = 0;
        bool closed = false;
        bool opened = false;
        int g = 0, f = 0;
        int parent = -1;
        uint32_t order = 0;  // place in the order of first opening
    };

    bool inside(int column, int row) const {
        return column >= 1 && column <= width_ && row >= 1 && row <= height_;
    }
    int index(int column, int row) const { return (row - 1) * width_ + (column - 1); }
    bool blocked(int column, int row) const {
        return !inside(column, row) || walkable_[static_cast<size_t>(index(column, row))] == 0;
    }
    int estimate(int column, int row) const;
    // The cell's search state, made fresh on the first touch of this search.
    Search& touch(int cell);

    void initBlock();
    // Takes the open entry with the smallest f below 100000, the earliest opened of equals;
    // -1 when there is none.
    int getMin();
    void count(int current, int cx, int cy, int neighbour, int nx, int ny);
    bool descends_from(int cell, int ancestor) const;
    void drawPath();

    std::vector<uint8_t> walkable_;  // row-major, rows from the top; 1 walkable
    std::vector<Search> search_;
    uint32_t stamp_ = 0;
    // Heap of (f << 32 | order); opened_[order] is the cell.
    std::vector<uint64_t> heap_;
    std::vector<int> opened_;
    int start_point_ = -1;
    int end_point_ = -1;
    int goal_x_ = 0, goal_y_ = 0;
    std::vector<LegacyPoint> path_;
};
