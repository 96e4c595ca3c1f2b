// Stage touch routing over a screen of many touchable controls: the hit test walks the
// engine's child list from the top and maps each engine node to its control in one lookup.
#include <benchmark/benchmark.h>

#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Layout/UIStage.hpp"

namespace {

void BM_StageHitTest(benchmark::State& state) {
    engine::TestDriver driver;
    auto stage = UIStage::create();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto layer = std::make_shared<UILayer>(UIRecordRead::make(
            {{"x", (i % 20) * 50}, {"y", (i / 20) * 50}, {"width", 40}, {"height", 40}, {"touchEnabled", true}}));
        stage->add_child(layer);
    }
    // The bottom-left control was added first, so the walk passes every other one.
    for (auto _ : state) {
        auto h = stage->hit(5, 5, 5, 5);
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StageHitTest)->Arg(20)->Arg(200);

void BM_PressAndRelease(benchmark::State& state) {
    engine::TestDriver driver;
    auto stage = UIStage::create();
    auto button = std::make_shared<UILayer>(
        UIRecordRead::make({{"width", 100}, {"height", 100}, {"touchEnabled", true}}));
    stage->add_child(button);
    for (auto _ : state) {
        stage->touch_began(50, 50, 0);
        stage->touch_ended(50, 50, 0);
    }
}
BENCHMARK(BM_PressAndRelease);

}  // namespace
