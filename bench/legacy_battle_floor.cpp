// One battle frame of 200 active elements in mid-jump, and a fighter's whole animation
// set built from its (cached) model file and freed again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"

namespace {

void BM_ElementsFrame(benchmark::State& state) {
    std::vector<std::shared_ptr<KzBattleElement>> elements;
    for (int i = 0; i < 200; ++i) {
        auto e = std::make_shared<KzBattleElement>(i);
        e->active_ = true;
        e->set_position(i * 10.0, i % 50);
        e->vel_x_ = 120;
        elements.push_back(e);
    }
    for (auto _ : state) {
        for (auto& e : elements) {
            if (e->is_on_ground()) e->vel_y_ = 900;
            e->update(0.02);
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ElementsFrame);

void BM_FighterAnimationSet(benchmark::State& state) {
    KzBattleAnimationMng::preload(1);
    for (auto _ : state) {
        KzBattleAnimationCollector collector;
        KzBattleAnimationSet set = KzBattleAnimationMng::get(1, &collector);
        benchmark::DoNotOptimize(set.animates.size());
        KzBattleAnimationMng::free(set);
    }
}
BENCHMARK(BM_FighterAnimationSet);

}  // namespace
