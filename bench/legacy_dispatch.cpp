// Cost of one game-layer dispatch to a handful of listeners, functions and method names,
// as a connection raises one event per incoming packet.
#include <benchmark/benchmark.h>

#include "src/legacy/Core/KzEventDispatcher.hpp"

namespace {

class Owner : public KzEventDispatcher {
public:
    int hits = 0;
    void on_packet(KzEventDispatcher*, const KzArgs&) { ++hits; }

protected:
    KzMethod find_class_method(const std::string& name) override {
        static const KzMethodTable<Owner> table{{"on_packet", &Owner::on_packet}};
        if (auto m = table.bind(this, name)) return m;
        return KzEventDispatcher::find_class_method(name);
    }
};

void BM_DispatchEvent(benchmark::State& state) {
    KzEventDispatcher d(nullptr);
    Owner owners[4];
    int hits = 0;
    for (auto& o : owners) {
        d.add_listener(1001, "on_packet", &o);
        d.add_listener(1001, KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++hits; }), &o);
    }
    for (auto _ : state) benchmark::DoNotOptimize(d.dispatch_event(1001, {42}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchEvent);

}  // namespace
