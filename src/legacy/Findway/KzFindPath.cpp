#include "src/legacy/Findway/KzFindPath.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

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
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    walkable_.assign(cells, 0);
    search_.resize(cells);
    for (int r = 1; r <= height_; ++r) {
        const auto& row = matrix[r - 1];
        for (int c = 1; c <= width_ && c <= static_cast<int>(row.size()); ++c) {
            const int v = row[c - 1];
            walkable_[static_cast<size_t>(index(c, r))] = (v == 0 || v == 2) ? 1 : 0;
        }
    }
}

KzFindPath::Cell KzFindPath::cell(int column, int row) const {
    const size_t i = static_cast<size_t>(index(column, row));
    Cell c;
    c.x = column;
    c.y = row;
    c.value = walkable_[i] ? 0 : 1;
    const Search& s = search_[i];
    if (s.stamp == stamp_ && stamp_ != 0) {
        c.block = s.closed;
        c.open = s.opened;
        if (s.opened) {
            c.value_g = s.g;
            c.value_f = s.f;
            c.value_h = s.f - s.g;
        }
        c.nodeparent = s.parent;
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
        for (Search& s : search_) s.stamp = 0;
        stamp_ = 1;
    }
    heap_.clear();
    opened_.clear();
}

KzFindPath::Search& KzFindPath::touch(int cell) {
    Search& s = search_[static_cast<size_t>(cell)];
    if (s.stamp != stamp_) s = Search{stamp_};
    return s;
}

int KzFindPath::estimate(int column, int row) const {
    return kStraight * (std::abs(column - goal_x_) + std::abs(row - goal_y_));
}

int KzFindPath::getMin() {
    while (!heap_.empty()) {
        const uint64_t top = heap_.front();
        const int f = static_cast<int>(top >> 32);
        // Every other entry is at least as dear.
        if (f >= kMaxF) return -1;
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
        heap_.pop_back();
        const int cell = opened_[static_cast<uint32_t>(top)];
        const Search& s = search_[static_cast<size_t>(cell)];
        // Closed since, or pushed again when found cheaper: this entry is stale.
        if (s.closed || s.f != f) continue;
        return cell;
    }
    return -1;
}

void KzFindPath::count(int current, int cx, int cy, int neighbour, int nx, int ny) {
    Search& n = touch(neighbour);
    if (n.closed) return;
    const bool diagonal = nx != cx && ny != cy;
    int g = search_[static_cast<size_t>(current)].g + (diagonal ? kDiagonal : kStraight);
    if (diagonal && blocked(nx, cy) && blocked(cx, ny)) g += kSqueezed;
    if (n.opened) {
        // An equal cost moves the cell to the later predecessor.
        if (g <= n.g) {
            const int f = g + estimate(nx, ny);
            n.parent = current;
            if (g < n.g) {
                n.g = g;
                n.f = f;
                heap_.push_back(heap_key(f, n.order));
                std::push_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
            }
        }
        return;
    }
    n.opened = true;
    n.order = static_cast<uint32_t>(opened_.size());
    opened_.push_back(neighbour);
    n.g = g;
    n.f = g + estimate(nx, ny);
    n.parent = current;
    heap_.push_back(heap_key(n.f, n.order));
    std::push_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
}

// Predecessor chains run from later-closed cells to earlier-closed ones and end at the start;
// only the goal's predecessor is ever changed after it was closed, so a walk that meets the
// goal or the start stops.
bool KzFindPath::descends_from(int cell, int ancestor) const {
    for (int at = cell, steps = 0; at >= 0 && steps <= static_cast<int>(search_.size());
         at = search_[static_cast<size_t>(at)].parent, ++steps) {
        if (at == ancestor) return true;
        if (at == start_point_) return false;
    }
    return false;
}

void KzFindPath::drawPath() {
    path_.clear();
    int at = end_point_;
    // Bounded by the cell count: a chain never revisits a cell (see descends_from).
    for (size_t steps = 0; at >= 0 && steps <= search_.size(); ++steps) {
        if (at == start_point_) break;
        path_.push_back({double(at % width_ + 1), double(at / width_ + 1)});
        at = search_[static_cast<size_t>(at)].parent;
    }
    path_.push_back({double(start_point_ % width_ + 1), double(start_point_ / width_ + 1)});
    std::reverse(path_.begin(), path_.end());
}

std::optional<std::vector<LegacyPoint>> KzFindPath::find(LegacyPoint start, LegacyPoint goal) {
    path_.clear();
    int sx = to_int(start.x), sy = to_int(start.y);
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    const int gx = to_int(goal.x), gy = to_int(goal.y);
    if (!inside(gx, gy) || !walkable_[static_cast<size_t>(index(gx, gy))]) return std::nullopt;
    if (!inside(sx, sy)) {
        // The map layer never asks from outside its grid; there is no way from there.
        tracef("[KzFindPath] KzFindPath:find(), start (%d, %d) outside the map", sx, sy);
        return std::vector<LegacyPoint>{};
    }
    start_point_ = index(sx, sy);
    end_point_ = index(gx, gy);
    if (start_point_ == end_point_) {
        trace("[KzFindPath] KzFindPath:find(), 起始点等于结束点，无需寻路");
        return std::nullopt;
    }
    goal_x_ = gx;
    goal_y_ = gy;
    initBlock();
    touch(start_point_);

    int current = start_point_;
    for (;;) {
        search_[static_cast<size_t>(current)].closed = true;
        const int cx = current % width_ + 1, cy = current / width_ + 1;
        bool arrived = false;
        for (const auto& step : kSteps) {
            const int nx = cx + step[0], ny = cy + step[1];
            if (!inside(nx, ny)) continue;
            const int n = index(nx, ny);
            if (n == end_point_ && (nx == cx || ny == cy)) {
                // A cell opened by an expanded goal would make the chain run in a circle; the
                // goal then keeps its earlier, diagonal arrival.
                if (!descends_from(current, end_point_)) touch(end_point_).parent = current;
                arrived = true;
                break;
            }
            if (walkable_[static_cast<size_t>(n)]) count(current, cx, cy, n, nx, ny);
        }
        if (arrived) break;
        current = getMin();
        if (current < 0) {
            trace("[KzFindPath] KzFindPath:find(), 开放列表为空，寻路失败");
            return std::vector<LegacyPoint>{};
        }
    }
    drawPath();
    return path_;
}

static KzModuleRegistrar registrar("legacy.Findway.KzFindPath", [] { return std::any{}; });
