#pragma once
// Tap-to-walk path search over a town's tile matrix: A* with eight neighbours, 10 for a straight
// step and 14 for a diagonal one (10000 more for a diagonal squeezed between two blocked cells),
// an estimate of ten times the Manhattan distance, and the rule that the goal is entered only by
// a straight step. Ties are broken by a fixed neighbour order and by the order of the open list,
// so one query answers the same path on every run. The estimate can overrate diagonal ways, so
// the path is not always the cheapest.
//
// Tile points are {x = column, y = row}, both from 1, rows counted from the top.
#include <optional>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

class KzFindPath {
public:
    struct Cell {
        int x = 0, y = 0;    // column and row
        int value = 0;       // 0 walkable, 1 blocked
        bool block = false;  // closed (expanded) in the current search
        bool open = false;   // has been put on the open list in the current search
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

    const Cell& cell(int column, int row) const { return map_[index(column, row)]; }

    int width_ = 0;
    int height_ = 0;

private:
    bool inside(int column, int row) const {
        return column >= 1 && column <= width_ && row >= 1 && row <= height_;
    }
    int index(int column, int row) const { return (row - 1) * width_ + (column - 1); }
    bool blocked(int column, int row) const {
        return !inside(column, row) || map_[index(column, row)].value != 0;
    }

    void initBlock();
    // Takes the open entry with the smallest f below 100000, the earliest on the list of equals;
    // -1 when there is none.
    int getMin();
    void count(int current, int neighbour);
    void ghf(Cell& n) const;
    bool descends_from(int cell, int ancestor) const;
    std::vector<LegacyPoint> drawPath() const;

    std::vector<Cell> map_;  // row-major, rows from the top
    std::vector<int> open_;
    int start_point_ = -1;
    int end_point_ = -1;
    std::vector<LegacyPoint> path_;
};
