// Hot paths of the framework core: one event walk over many listeners, registering and
// removing a listener amid many, and setting a reflected property by name.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/EventDispatcher.hpp"

namespace {

// Every third listener passes a number, i % 7, and the others pass none. Numbers repeat once there
// are enough listeners: 0 and 21 both pass 0.
void BM_DispatchWalk(benchmark::State& state) {
    korin::EventDispatcher d;
    long sum = 0;
    std::vector<korin::Listener> keep;
    for (int i = 0; i < state.range(0); ++i) {
        keep.emplace_back([&sum](const korin::Event& e) { sum += static_cast<long>(e.size()); });
        d.addEventListener("tick", keep.back(), nullptr,
                           i % 3 == 0 ? std::optional<double>(i % 7) : std::nullopt);
    }
    for (auto _ : state) {
        d.dispatchEvent("tick", 1);
        benchmark::DoNotOptimize(sum);
    }
    // One item is one listener in one dispatch, so the item rates for 1, 16 and 256 listeners can
    // be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchWalk)->Arg(1)->Arg(16)->Arg(256);

void BM_AddRemoveAmidMany(benchmark::State& state) {
    korin::EventDispatcher d;
    std::vector<korin::Listener> keep;
    for (int i = 0; i < state.range(0); ++i) {
        keep.emplace_back([](const korin::Event&) {});
        d.addEventListener("tick", keep.back());
    }
    // Made once outside the loop, so building the listener is not timed and the removal names the
    // same object that was just added. Each pass pairs one add with one remove, so the list does
    // not grow with the iteration count.
    korin::Listener one([](const korin::Event&) {});
    for (auto _ : state) {
        d.addEventListener("tick", one);
        d.removeEventListener("tick", one);
    }
}
BENCHMARK(BM_AddRemoveAmidMany)->Arg(16)->Arg(1024);

struct Box : korin::EventDispatcher {
    std::string text;
};

void BM_SetPropertyByName(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count; the static initializer keeps the class registration to one per process.
    static bool once = [] {
        korin::ClassBuilder<Box>("BenchBox", "EventDispatcher")
            .property<std::string>(
                "text", [](const Box& b) { return b.text; },
                [](Box& b, const std::string& v) { b.text = v; });
        return true;
    }();
    (void)once;
    auto box = korin::ClassRegistry::create("BenchBox");
    // Built before the loop, so the timing covers the lookup by name, the conversion from JSON and
    // the setter, but not making the value.
    const nlohmann::json value = "hello";
    for (auto _ : state) {
        korin::ClassRegistry::setProperty(*box, "text", value);
    }
}
BENCHMARK(BM_SetPropertyByName);

}  // namespace
