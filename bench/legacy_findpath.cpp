// Tap-to-walk path search beside a plain reference of the same rules, on 200 x 200 grids
// (open, walled, 30 % random walls) and on a town-sized grid, corner to corner; and how the
// search time grows from a 50 x 50 to a 400 x 400 open grid. Before timing, both answer the
// same query and must give the same path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/SideBySide.hpp"
#include "src/legacy/Findway/KzFindPath.hpp"

namespace {

using Matrix = std::vector<std::vector<int>>;

// The search's rules written plainly: eight neighbours tried above, left, right, below, then
// the diagonals; 10 straight, 14 diagonal, 10000 more for a diagonal between two blocked
// cells; estimate ten times the Manhattan distance; the goal entered only straight; the open
// list a binary heap of (f, order of first opening, cell) with stale entries skipped; and a
// stamp per search instead of a reset.
class ReferenceSearch {
public:
    explicit ReferenceSearch(const Matrix& m)
        : h_(int(m.size())), w_(h_ ? int(m[0].size()) : 0), n_(size_t(w_) * size_t(h_)) {
        walk_.assign(n_, 0);
        for (int r = 0; r < h_; ++r)
            for (int c = 0; c < w_ && c < int(m[r].size()); ++c)
                walk_[size_t(r * w_ + c)] = (m[r][c] == 0 || m[r][c] == 2);
        g_.resize(n_);
        f_.resize(n_);
        parent_.resize(n_);
        order_.resize(n_);
        stamp_.assign(n_, 0);
        state_.resize(n_);
    }

    // Columns and rows from 1; the path from start to goal, empty when there is none.
    std::vector<LegacyPoint> find(int sx, int sy, int gx, int gy) {
        ++search_;
        heap_.clear();
        opened_ = 0;
        const int start = (sy - 1) * w_ + (sx - 1), goal = (gy - 1) * w_ + (gx - 1);
        fresh(start);
        int cur = start;
        for (;;) {
            state_[size_t(cur)] = kClosed;
            const int cx = cur % w_, cy = cur / w_;
            bool arrived = false;
            static constexpr int steps[8][2] = {{0, -1},  {-1, 0}, {1, 0},  {0, 1},
                                                {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
            for (const auto& s : steps) {
                const int nx = cx + s[0], ny = cy + s[1];
                if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                const int nb = ny * w_ + nx;
                const bool diagonal = s[0] != 0 && s[1] != 0;
                if (nb == goal && !diagonal) {
                    if (!reaches(cur, goal, start)) {
                        fresh(goal);
                        parent_[size_t(goal)] = cur;
                    }
                    arrived = true;
                    break;
                }
                if (!walk_[size_t(nb)]) continue;
                fresh(nb);
                if (state_[size_t(nb)] == kClosed) continue;
                int g = g_[size_t(cur)] + (diagonal ? 14 : 10);
                if (diagonal && !walk_[size_t(cy * w_ + nx)] && !walk_[size_t(ny * w_ + cx)]) g += 10000;
                const int f = g + 10 * (std::abs(nx - (gx - 1)) + std::abs(ny - (gy - 1)));
                if (state_[size_t(nb)] == kOpen) {
                    if (g > g_[size_t(nb)]) continue;
                    parent_[size_t(nb)] = cur;
                    if (g == g_[size_t(nb)]) continue;
                } else {
                    state_[size_t(nb)] = kOpen;
                    order_[size_t(nb)] = opened_++;
                    parent_[size_t(nb)] = cur;
                }
                g_[size_t(nb)] = g;
                f_[size_t(nb)] = f;
                heap_.push_back({f, order_[size_t(nb)], nb});
                std::push_heap(heap_.begin(), heap_.end(), later);
            }
            if (arrived) break;
            cur = -1;
            while (!heap_.empty() && heap_.front().f < 100000) {
                const Entry e = heap_.front();
                std::pop_heap(heap_.begin(), heap_.end(), later);
                heap_.pop_back();
                if (state_[size_t(e.cell)] == kOpen && f_[size_t(e.cell)] == e.f) {
                    cur = e.cell;
                    break;
                }
            }
            if (cur < 0) return {};
        }
        std::vector<LegacyPoint> path;
        for (int at = goal; at >= 0 && at != start; at = parent_[size_t(at)])
            path.push_back({double(at % w_ + 1), double(at / w_ + 1)});
        path.push_back({double(sx), double(sy)});
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    enum : uint8_t { kFresh, kOpen, kClosed };
    struct Entry {
        int f;
        uint32_t order;
        int cell;
    };
    static bool later(const Entry& a, const Entry& b) { return a.f != b.f ? a.f > b.f : a.order > b.order; }

    void fresh(int c) {
        if (stamp_[size_t(c)] == search_) return;
        stamp_[size_t(c)] = search_;
        state_[size_t(c)] = kFresh;
        g_[size_t(c)] = 0;
        parent_[size_t(c)] = -1;
    }
    // Whether the chain from `from` runs through `target` before it reaches the start.
    bool reaches(int from, int target, int start) const {
        for (int at = from; at >= 0; at = parent_[size_t(at)]) {
            if (at == target) return true;
            if (at == start) return false;
        }
        return false;
    }

    int h_, w_;
    size_t n_;
    std::vector<uint8_t> walk_, state_;
    std::vector<int> g_, f_, parent_;
    std::vector<uint32_t> order_, stamp_;
    uint32_t search_ = 0, opened_ = 0;
    std::vector<Entry> heap_;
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

void BM_FindPath(benchmark::State& state) {
    const Query q = query(int(state.range(0)));
    KzFindPath project(q.grid);
    ReferenceSearch reference(q.grid);
    if (!same_path(state, project, reference, q)) return;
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
