// Tap-to-walk path search across a 200 x 200 tile grid with walls: the search resets every
// cell and scans its open list in full for each choice, so this measures the worst case the
// town map layer could meet on a grid far larger than any town's.
#include <benchmark/benchmark.h>

#include <vector>

#include "src/legacy/Findway/KzFindPath.hpp"

namespace {

// Vertical walls every 20 columns, each with one gap that alternates between the top and the
// bottom, so the way snakes across the whole grid; some scattered blocks on top.
std::vector<std::vector<int>> walled_grid(int n) {
    std::vector<std::vector<int>> m(n, std::vector<int>(n, 0));
    for (int wall = 1; wall * 20 < n; ++wall) {
        const int c = wall * 20;
        const int gap = (wall % 2) ? n - 3 : 2;
        for (int r = 0; r < n; ++r)
            if (r < gap - 1 || r > gap + 1) m[r][c] = 1;
    }
    for (int r = 5; r < n; r += 7)
        for (int c = 3; c < n; c += 11)
            if (c % 20 != 0) m[r][c] = 2 * ((r + c) % 2) + 1;  // blocked (1 or 3)
    return m;
}

void BM_FindPathAcross200x200(benchmark::State& state) {
    KzFindPath finder(walled_grid(200));
    size_t steps = 0;
    for (auto _ : state) {
        auto path = finder.find({1, 1}, {200, 200});
        steps = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["path_tiles"] = double(steps);
}
BENCHMARK(BM_FindPathAcross200x200)->Unit(benchmark::kMillisecond);

void BM_FindPathTownSized(benchmark::State& state) {
    std::vector<std::vector<int>> m(16, std::vector<int>(51, 1));
    for (int r = 8; r < 15; ++r)
        for (int c = 1; c < 50; ++c) m[r][c] = 0;
    KzFindPath finder(m);
    for (auto _ : state) benchmark::DoNotOptimize(finder.find({2, 9}, {50, 15}));
}
BENCHMARK(BM_FindPathTownSized)->Unit(benchmark::kMicrosecond);

}  // namespace
