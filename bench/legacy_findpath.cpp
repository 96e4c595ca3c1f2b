// Tap-to-walk path search beside a tight plain reference of the same rules, on 200 x 200 grids
// (open, walled, 30 % random walls) and on a town-sized grid, corner to corner; and how the
// search time grows from a 50 x 50 to a 400 x 400 open grid. Before timing, both answer the
// same query and must give the same path, on those grids and on 60 random ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "bench/SideBySide.hpp"
#include "src/legacy/Findway/KzFindPath.hpp"

namespace {

using Matrix = std::vector<std::vector<int>>;

// The search's rules written plainly and tightly: eight neighbours tried above, left, right,
// below, then the diagonals; 10 straight, 14 diagonal, 10000 more for a diagonal between two
// blocked cells; estimate ten times the Manhattan distance; the goal entered only straight; the
// open list a binary heap of (f, order of first opening) with stale entries skipped; a
// stamp per search instead of a reset. One record per cell, the grid framed by a blocked border
// so no neighbour needs a bounds test, and the neighbours as precomputed index offsets.
class ReferenceSearch {
public:
    explicit ReferenceSearch(const Matrix& m)
        : h_(int(m.size())), w_(h_ ? int(m[0].size()) : 0), stride_(w_ + 2) {
        cells_.resize(size_t(stride_) * size_t(h_ + 2));
        by_order_.resize(cells_.size());
        for (int r = 0; r < h_; ++r)
            for (int c = 0; c < w_ && c < int(m[r].size()); ++c)
                cells_[size_t((r + 1) * stride_ + c + 1)].walk = (m[r][c] == 0 || m[r][c] == 2);
        static constexpr int steps[8][2] = {{0, -1},  {-1, 0}, {1, 0},  {0, 1},
                                            {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int k = 0; k < 8; ++k) {
            dx_[k] = steps[k][0];
            dy_[k] = steps[k][1];
            offset_[k] = dy_[k] * stride_ + dx_[k];
        }
    }

    // Columns and rows from 1; the path from start to goal, empty when there is none.
    std::vector<LegacyPoint> find(int sx, int sy, int gx, int gy) {
        ++search_;
        heap_.clear();
        uint32_t opened = 0;
        const int start = sy * stride_ + sx, goal = gy * stride_ + gx;
        fresh(start);
        int cur = start;
        for (;;) {
            Cell& c = cells_[size_t(cur)];
            c.state = kClosed;
            const int cx = cur % stride_, cy = cur / stride_;
            bool arrived = false;
            for (int k = 0; k < 8; ++k) {
                const int nb = cur + offset_[k];
                const bool diagonal = k >= 4;
                if (nb == goal && !diagonal) {
                    if (!reaches(cur, goal, start)) fresh(goal).parent = cur;
                    arrived = true;
                    break;
                }
                Cell& n = cells_[size_t(nb)];
                if (!n.walk) continue;
                fresh(nb);
                if (n.state == kClosed) continue;
                int g = c.g + (diagonal ? 14 : 10);
                if (diagonal && !cells_[size_t(cur + dx_[k])].walk &&
                    !cells_[size_t(cur + dy_[k] * stride_)].walk)
                    g += 10000;
                const int f = g + 10 * (std::abs(cx + dx_[k] - gx) + std::abs(cy + dy_[k] - gy));
                if (n.state == kOpen) {
                    if (g > n.g) continue;
                    n.parent = cur;
                    if (g == n.g) continue;
                } else {
                    n.state = kOpen;
                    n.order = opened;
                    by_order_[opened++] = nb;
                    n.parent = cur;
                }
                n.g = g;
                n.f = f;
                heap_.push_back(uint64_t(uint32_t(f)) << 32 | n.order);
                std::push_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
            }
            if (arrived) break;
            cur = -1;
            while (!heap_.empty() && (heap_.front() >> 32) < 100000) {
                const uint64_t e = heap_.front();
                std::pop_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
                heap_.pop_back();
                const int cell = by_order_[uint32_t(e)];
                const Cell& n = cells_[size_t(cell)];
                if (n.state == kOpen && n.f == int(e >> 32)) {
                    cur = cell;
                    break;
                }
            }
            if (cur < 0) return {};
        }
        std::vector<LegacyPoint> path;
        for (int at = goal; at >= 0 && at != start; at = cells_[size_t(at)].parent)
            path.push_back({double(at % stride_), double(at / stride_)});
        path.push_back({double(sx), double(sy)});
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    enum : uint8_t { kFresh, kOpen, kClosed };
    struct Cell {  // 24 bytes
        uint32_t stamp = 0;
        uint8_t walk = 0, state = kFresh;
        int g = 0, f = 0, parent = -1;
        uint32_t order = 0;
    };
    Cell& fresh(int i) {
        Cell& c = cells_[size_t(i)];
        if (c.stamp != search_) {
            c.stamp = search_;
            c.state = kFresh;
            c.g = 0;
            c.parent = -1;
        }
        return c;
    }
    // Whether the chain from `from` runs through `target` before it reaches the start.
    bool reaches(int from, int target, int start) const {
        for (int at = from; at >= 0; at = cells_[size_t(at)].parent) {
            if (at == target) return true;
            if (at == start) return false;
        }
        return false;
    }

    int h_, w_, stride_;
    std::vector<Cell> cells_;
    int dx_[8], dy_[8], offset_[8];
    uint32_t search_ = 0;
    std::vector<uint64_t> heap_;  // f << 32 | order of first opening
    std::vector<int> by_order_;   // the cell of each order (a cell opens once a search)
};

Matrix open_grid(int n) {
    return Matrix(size_t(n), std::vector<int>(size_t(n), 0));
}

// Vertical walls every 20 columns, each with one gap that alternates between the top and the
// bottom, so the way snakes across the whole grid; some scattered blocks on top.
Matrix walled_grid(int n) {
    Matrix m = open_grid(n);
    for (int wall = 1; wall * 20 < n; ++wall) {
        const int c = wall * 20;
        const int gap = (wall % 2) ? n - 3 : 2;
        for (int r = 0; r < n; ++r)
            if (r < gap - 1 || r > gap + 1) m[size_t(r)][size_t(c)] = 1;
    }
    for (int r = 5; r < n; r += 7)
        for (int c = 3; c < n; c += 11)
            if (c % 20 != 0) m[size_t(r)][size_t(c)] = 2 * ((r + c) % 2) + 1;  // blocked (1 or 3)
    return m;
}

// 30 % of the cells blocked at random; the corners stay open.
Matrix random_grid(int n, uint32_t seed) {
    Matrix m = open_grid(n);
    std::mt19937 rng(seed);
    for (auto& row : m)
        for (int& v : row) v = rng() % 100 < 30 ? 1 : 0;
    m[0][0] = m[size_t(n - 1)][size_t(n - 1)] = 0;
    return m;
}

// The opening town's walkable band: 51 x 16, rows 9 to 15 open from column 2 to column 50.
Matrix town_grid() {
    Matrix m(16, std::vector<int>(51, 1));
    for (int r = 8; r < 15; ++r)
        for (int c = 1; c < 50; ++c) m[size_t(r)][size_t(c)] = 0;
    return m;
}

struct Query {
    Matrix grid;
    int sx, sy, gx, gy;
};

Query query(int which) {
    switch (which) {
        case 0:
            return {open_grid(200), 1, 1, 200, 200};
        case 1:
            return {walled_grid(200), 1, 1, 200, 200};
        case 2:
            return {random_grid(200, 20240601), 1, 1, 200, 200};
        default:
            return {town_grid(), 2, 9, 50, 15};
    }
}

// Project and reference on one query; SkipWithError when their paths differ.
bool same_path(benchmark::State& state, KzFindPath& project, ReferenceSearch& reference, const Query& q) {
    const auto mine = project.find({double(q.sx), double(q.sy)}, {double(q.gx), double(q.gy)});
    const auto theirs = reference.find(q.sx, q.sy, q.gx, q.gy);
    if (!mine || *mine != theirs || theirs.empty()) {
        state.SkipWithError("the project and the reference answer different paths");
        return false;
    }
    state.counters["path_tiles"] = double(theirs.size());
    return true;
}

// Project and reference on random grids of 10 to 119 cells a side and 0 to 45 % walls, between
// random open cells (some with no way through); SkipWithError at the first differing answer.
bool same_paths_on_random_grids(benchmark::State& state) {
    std::mt19937 rng(7);
    for (int grid = 0; grid < 60; ++grid) {
        const int w = 10 + int(rng() % 110), h = 10 + int(rng() % 110), walls = int(rng() % 46);
        Matrix m(size_t(h), std::vector<int>(size_t(w), 0));
        for (auto& row : m)
            for (int& v : row) v = int(rng() % 100) < walls ? int(1 + rng() % 3) : int(rng() % 2) * 2;
        KzFindPath project(m);
        ReferenceSearch reference(m);
        for (int q = 0; q < 15; ++q) {
            const int sx = 1 + int(rng() % unsigned(w)), sy = 1 + int(rng() % unsigned(h));
            const int gx = 1 + int(rng() % unsigned(w)), gy = 1 + int(rng() % unsigned(h));
            const int goal = m[size_t(gy - 1)][size_t(gx - 1)];
            if ((goal != 0 && goal != 2) || (sx == gx && sy == gy)) continue;
            const auto mine = project.find({double(sx), double(sy)}, {double(gx), double(gy)});
            if (!mine || *mine != reference.find(sx, sy, gx, gy)) {
                state.SkipWithError("the project and the reference answer different paths on a random grid");
                return false;
            }
        }
    }
    return true;
}

void BM_FindPath(benchmark::State& state) {
    const Query q = query(int(state.range(0)));
    KzFindPath project(q.grid);
    ReferenceSearch reference(q.grid);
    if (!same_path(state, project, reference, q) || !same_paths_on_random_grids(state)) return;
    SideBySide timing(state);
    for (auto _ : state) {
        timing.round(
            [&] {
                benchmark::DoNotOptimize(
                    project.find({double(q.sx), double(q.sy)}, {double(q.gx), double(q.gy)}));
            },
            [&] { benchmark::DoNotOptimize(reference.find(q.sx, q.sy, q.gx, q.gy)); });
    }
    timing.report();
}
// 0 open, 1 walled, 2 random walls (all 200 x 200), 3 town-sized.
BENCHMARK(BM_FindPath)->ArgName("grid")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Corner to corner on an open grid of 50 x 50 beside one of 400 x 400 (64 times the cells):
// "growth" is the project's time on the large grid over its time on the small one.
void BM_FindPathGrowth(benchmark::State& state) {
    const Query small{open_grid(50), 1, 1, 50, 50}, large{open_grid(400), 1, 1, 400, 400};
    KzFindPath project_small(small.grid), project_large(large.grid);
    ReferenceSearch reference_small(small.grid), reference_large(large.grid);
    if (!same_path(state, project_small, reference_small, small) ||
        !same_path(state, project_large, reference_large, large))
        return;
    SideBySide project(state, "project_"), reference(state, "reference_");
    for (auto _ : state) {
        project.round(
            [&] {
                benchmark::DoNotOptimize(project_large.find({1, 1}, {400, 400}));
            },
            [&] {
                benchmark::DoNotOptimize(project_small.find({1, 1}, {50, 50}));
            });
        reference.round([&] { benchmark::DoNotOptimize(reference_large.find(1, 1, 400, 400)); },
                        [&] { benchmark::DoNotOptimize(reference_small.find(1, 1, 50, 50)); });
    }
    state.counters["growth"] = project.project_seconds() / project.reference_seconds();
    state.counters["reference_growth"] = reference.project_seconds() / reference.reference_seconds();
}
BENCHMARK(BM_FindPathGrowth)->Unit(benchmark::kMicrosecond);

}  // namespace
