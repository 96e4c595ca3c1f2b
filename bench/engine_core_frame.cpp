// One director frame (scheduler tick with the action manager, node updates and timers)
// over N nodes, each running an endless action. The cost per node per frame must stay
// flat as N grows (no quadratic lookups) and well under 200 ns.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"

namespace {

using namespace engine;

// A scene of N nodes, each with a repeating move-rotate-call sequence; with
// `withUpdates`, each also has a per-frame update and every tenth a 0.5 s timer.
struct World {
    TestDriver driver;
    long long calls = 0;

    World(int nodes, bool withUpdates) {
        auto scene = driver.scene();
        for (int i = 0; i < nodes; ++i) {
            auto n = Node::create();
            scene->addChild(n);
            n->runAction(RepeatForever::create(Sequence::create({
                MoveBy::create(0.5, 10, 0),
                RotateBy::create(0.25, 45),
                CallFunction::create([this] { ++calls; }),
                MoveBy::create(0.5, -10, 0),
            })));
            if (withUpdates) {
                n->scheduleUpdate([this](double) { ++calls; });
                if (i % 10 == 0) n->schedule([this](double) { ++calls; }, 0.5);
            }
        }
        driver.steps(3);  // let the tables settle
    }
};

void runFrames(benchmark::State& state, bool withUpdates) {
    const int nodes = int(state.range(0));
    World world(nodes, withUpdates);
    for (auto _ : state) {
        Director::instance().mainLoop(1.0 / 60);
        benchmark::DoNotOptimize(world.calls);
    }
    state.SetItemsProcessed(state.iterations() * nodes);
    // Seconds per node per frame.
    state.counters["per_node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameActions(benchmark::State& state) {
    runFrames(state, false);
}
void BM_FrameActionsAndUpdates(benchmark::State& state) {
    runFrames(state, true);
}

BENCHMARK(BM_FrameActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameActionsAndUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
