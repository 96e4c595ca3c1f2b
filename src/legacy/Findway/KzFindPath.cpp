#include "src/legacy/Findway/KzFindPath.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr int kStraight = 10;
constexpr int kDiagonal = 14;
constexpr int kSqueezed = 10000;  // extra for a diagonal between two blocked cells
constexpr int kMaxF = 100000;     // entries at or above it are never chosen

// Neighbour order: above, left, right, below, above-left, below-left, above-right, below-right.
constexpr int kSteps[8][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

int to_int(double v) {
    return static_cast<int>(std::lround(v));
}

// Heap keys order by f, then by the order of first opening; f is never negative.
uint64_t heap_key(int f, uint32_t order) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(f)) << 32) | order;
}

}  // namespace

KzFindPath::KzFindPath(const std::vector<std::vector<int>>& matrix) {
    height_ = static_cast<int>(matrix.size());
    width_ = height_ > 0 ? static_cast<int>(matrix.front().size()) : 0;
    stride_ = width_ + 2;
    grid_.resize(static_cast<size_t>(stride_) * static_cast<size_t>(height_ + 2));
    for (int r = 1; r <= height_; ++r) {
        const auto& row = matrix[r - 1];
        for (int c = 1; c <= width_ && c <= static_cast<int>(row.size()); ++c) {
            const int v = row[c - 1];
            grid_[static_cast<size_t>(at(c, r))].walkable = v == 0 || v == 2;
        }
    }
    for (int k = 0; k < 8; ++k) offsets_[k] = kSteps[k][1] * stride_ + kSteps[k][0];
    opened_.resize(grid_.size());
}

KzFindPath::Cell KzFindPath::cell(int column, int row) const {
    const Node& n = grid_[static_cast<size_t>(at(column, row))];
    Cell c;
    c.x = column;
    c.y = row;
    c.value = n.walkable ? 0 : 1;
    if (n.stamp == stamp_ && stamp_ != 0) {
        c.block = n.closed;
        c.open = n.opened;
        if (n.opened) {
            c.value_g = n.g;
            c.value_f = n.f;
            c.value_h = n.f - n.g;
        }
        if (n.parent >= 0) c.nodeparent = (n.parent / stride_ - 1) * width_ + (n.parent % stride_ - 1);
    }
    return c;
}

bool KzFindPath::canMove(const std::optional<LegacyPoint>& point) const {
    if (!point) {
        trace("move error. point: nil");
        return false;
    }
    if (!inside(to_int(point->x), to_int(point->y))) {
        tracef("move error. point: (%g, %g) outside %d x %d", point->x, point->y, width_, height_);
        return false;
    }
    return true;
}

void KzFindPath::initBlock() {
    if (++stamp_ == 0) {
        // Wrapped after 2^32 searches: clear the stamps once so no old one matches.
        for (Node& n : grid_) n.stamp = 0;
        stamp_ = 1;
    }
    heap_.clear();
}

KzFindPath::Node& KzFindPath::touch(int cell) {
    Node& n = grid_[static_cast<size_t>(cell)];
    if (n.stamp != stamp_) {
        n.stamp = stamp_;
        n.closed = n.opened = false;
        n.g = n.f = 0;
        n.parent = -1;
        n.order = 0;
    }
    return n;
}

// Predecessor chains run from later-closed cells to earlier-closed ones and end at the start;
// only the goal's predecessor is ever changed after it was closed, so a walk that meets the
// goal or the start stops.
bool KzFindPath::descends_from(int cell, int ancestor) const {
    for (int at = cell, steps = 0; at >= 0 && steps <= static_cast<int>(grid_.size());
         at = grid_[static_cast<size_t>(at)].parent, ++steps) {
        if (at == ancestor) return true;
        if (at == start_point_) return false;
    }
    return false;
}

void KzFindPath::drawPath() {
    path_.clear();
    int at = end_point_;
    // Bounded by the cell count: a chain never revisits a cell (see descends_from).
    for (size_t steps = 0; at >= 0 && steps <= grid_.size(); ++steps) {
        if (at == start_point_) break;
        path_.push_back({double(at % stride_), double(at / stride_)});
        at = grid_[static_cast<size_t>(at)].parent;
    }
    path_.push_back({double(start_point_ % stride_), double(start_point_ / stride_)});
    std::reverse(path_.begin(), path_.end());
}

std::optional<std::vector<LegacyPoint>> KzFindPath::find(LegacyPoint start, LegacyPoint goal) {
    path_.clear();
    int sx = to_int(start.x), sy = to_int(start.y);
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    const int gx = to_int(goal.x), gy = to_int(goal.y);
    if (!inside(gx, gy) || !grid_[static_cast<size_t>(at(gx, gy))].walkable) return std::nullopt;
    if (!inside(sx, sy)) {
        // The map layer never asks from outside its grid; there is no way from there.
        tracef("[KzFindPath] KzFindPath:find(), start (%d, %d) outside the map", sx, sy);
        return std::vector<LegacyPoint>{};
    }
    start_point_ = at(sx, sy);
    end_point_ = at(gx, gy);
    if (start_point_ == end_point_) {
        trace("[KzFindPath] KzFindPath:find(), 起始点等于结束点，无需寻路");
        return std::nullopt;
    }
    initBlock();
    touch(start_point_);

    // The loop keeps the grid and the heap in locals: nothing it calls may move them, and the
    // compiler need not reload them after every store.
    Node* const grid = grid_.data();
    const int stride = stride_, goal_cell = end_point_;
    const uint32_t stamp = stamp_;
    uint32_t opened = 0;  // cells opened so far; each is opened at most once
    int offsets[8];
    std::copy(std::begin(offsets_), std::end(offsets_), offsets);
    int current = start_point_;
    for (;;) {
        Node& here = grid[current];
        here.closed = true;
        const int g_here = here.g;
        const int cx = current % stride, cy = current / stride;
        bool arrived = false;
        for (int k = 0; k < 8; ++k) {
            const int neighbour = current + offsets[k];
            const bool diagonal = k >= 4;
            if (neighbour == goal_cell && !diagonal) {
                // A cell opened by an expanded goal would make the chain run in a circle; the
                // goal then keeps its earlier, diagonal arrival.
                if (!descends_from(current, goal_cell)) touch(goal_cell).parent = current;
                arrived = true;
                break;
            }
            Node& n = grid[neighbour];
            if (!n.walkable) continue;
            if (n.stamp != stamp) {
                n.stamp = stamp;
                n.closed = n.opened = false;
            }
            if (n.closed) continue;
            int g = g_here + (diagonal ? kDiagonal : kStraight);
            // A diagonal's two sides are the straight steps along its column and its row.
            if (diagonal && !grid[current + kSteps[k][0]].walkable &&
                !grid[current + kSteps[k][1] * stride].walkable)
                g += kSqueezed;
            if (n.opened) {
                // An equal cost moves the cell to the later predecessor.
                if (g > n.g) continue;
                n.parent = current;
                if (g == n.g) continue;
            } else {
                n.opened = true;
                n.order = opened;
                opened_[opened++] = neighbour;
                n.parent = current;
            }
            n.g = g;
            n.f = g + kStraight * (std::abs(cx + kSteps[k][0] - gx) + std::abs(cy + kSteps[k][1] - gy));
            heap_.push_back(heap_key(n.f, n.order));
            std::push_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
        }
        if (arrived) break;
        // The open entry with the smallest f below 100000, the earliest opened of equals.
        current = -1;
        while (!heap_.empty()) {
            const uint64_t top = heap_.front();
            const int f = static_cast<int>(top >> 32);
            // Every other entry is at least as dear.
            if (f >= kMaxF) break;
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
            heap_.pop_back();
            const int cell = opened_[static_cast<uint32_t>(top)];
            const Node& n = grid[cell];
            // Closed since, or pushed again when found cheaper: this entry is stale.
            if (n.closed || n.f != f) continue;
            current = cell;
            break;
        }
        if (current < 0) {
            trace("[KzFindPath] KzFindPath:find(), 开放列表为空，寻路失败");
            return std::vector<LegacyPoint>{};
        }
    }
    drawPath();
    return path_;
}

static KzModuleRegistrar registrar("legacy.Findway.KzFindPath", [] { return std::any{}; });
