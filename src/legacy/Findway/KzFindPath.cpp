#include "src/legacy/Findway/KzFindPath.hpp"

#include <cmath>
#include <cstdlib>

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

}  // namespace

KzFindPath::KzFindPath(const std::vector<std::vector<int>>& matrix) {
    height_ = static_cast<int>(matrix.size());
    width_ = height_ > 0 ? static_cast<int>(matrix.front().size()) : 0;
    map_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int r = 1; r <= height_; ++r) {
        const auto& row = matrix[r - 1];
        for (int c = 1; c <= width_; ++c) {
            Cell& cell = map_[index(c, r)];
            cell.x = c;
            cell.y = r;
            const bool has = c <= static_cast<int>(row.size());
            const int v = has ? row[c - 1] : 1;
            cell.value = (v == 0 || v == 2) ? 0 : 1;
        }
    }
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
    for (Cell& c : map_) {
        c.block = false;
        c.open = false;
        c.value_g = c.value_h = c.value_f = 0;
        c.nodeparent = -1;
    }
    open_.clear();
}

int KzFindPath::getMin() {
    int best = -1;
    for (size_t i = 0; i < open_.size(); ++i) {
        const int f = map_[open_[i]].value_f;
        if (f < kMaxF && (best < 0 || f < map_[open_[best]].value_f)) best = static_cast<int>(i);
    }
    if (best < 0) return -1;
    const int cell = open_[best];
    open_.erase(open_.begin() + best);
    return cell;
}

void KzFindPath::ghf(Cell& n) const {
    const Cell& goal = map_[end_point_];
    n.value_h = kStraight * (std::abs(n.x - goal.x) + std::abs(n.y - goal.y));
    n.value_f = n.value_g + n.value_h;
}

void KzFindPath::count(int current, int neighbour) {
    Cell& n = map_[neighbour];
    if (n.block) return;
    const Cell& c = map_[current];
    const bool diagonal = n.x != c.x && n.y != c.y;
    int g = c.value_g + (diagonal ? kDiagonal : kStraight);
    if (diagonal && blocked(n.x, c.y) && blocked(c.x, n.y)) g += kSqueezed;
    if (n.open) {
        // An equal cost moves the cell to the later predecessor.
        if (g <= n.value_g) {
            n.value_g = g;
            ghf(n);
            n.nodeparent = current;
        }
        return;
    }
    open_.push_back(neighbour);
    n.open = true;
    n.value_g = g;
    ghf(n);
    n.nodeparent = current;
}

// Predecessor chains run from later-closed cells to earlier-closed ones and end at the start;
// only the goal's predecessor is ever changed after it was closed, so a walk that meets the
// goal or the start stops.
bool KzFindPath::descends_from(int cell, int ancestor) const {
    for (int at = cell, steps = 0; at >= 0 && steps <= static_cast<int>(map_.size());
         at = map_[at].nodeparent, ++steps) {
        if (at == ancestor) return true;
        if (at == start_point_) return false;
    }
    return false;
}

std::vector<LegacyPoint> KzFindPath::drawPath() const {
    std::vector<LegacyPoint> reversed;
    const Cell& start = map_[start_point_];
    int at = end_point_;
    // Bounded by the cell count: a chain never revisits a cell (see descends_from).
    for (size_t steps = 0; at >= 0 && steps <= map_.size(); ++steps) {
        const Cell& c = map_[at];
        if (c.x == start.x && c.y == start.y) break;
        reversed.push_back({double(c.x), double(c.y)});
        at = c.nodeparent;
    }
    reversed.push_back({double(start.x), double(start.y)});
    return {reversed.rbegin(), reversed.rend()};
}

std::optional<std::vector<LegacyPoint>> KzFindPath::find(LegacyPoint start, LegacyPoint goal) {
    path_.clear();
    int sx = to_int(start.x), sy = to_int(start.y);
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    const int gx = to_int(goal.x), gy = to_int(goal.y);
    if (!inside(gx, gy) || map_[index(gx, gy)].value != 0) return std::nullopt;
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
    initBlock();

    int current = start_point_;
    for (;;) {
        Cell& c = map_[current];
        c.block = true;
        bool arrived = false;
        for (const auto& step : kSteps) {
            const int nx = c.x + step[0], ny = c.y + step[1];
            if (!inside(nx, ny)) continue;
            const int n = index(nx, ny);
            if (n == end_point_ && (nx == c.x || ny == c.y)) {
                // A cell opened by an expanded goal would make the chain run in a circle; the
                // goal then keeps its earlier, diagonal arrival.
                if (!descends_from(current, end_point_)) map_[end_point_].nodeparent = current;
                arrived = true;
                break;
            }
            if (map_[n].value == 0) count(current, n);
        }
        if (arrived) break;
        current = getMin();
        if (current < 0) {
            trace("[KzFindPath] KzFindPath:find(), 开放列表为空，寻路失败");
            return std::vector<LegacyPoint>{};
        }
    }
    path_ = drawPath();
    return path_;
}

static KzModuleRegistrar registrar("legacy.Findway.KzFindPath", [] { return std::any{}; });
