// 1,000 commands of one server tick through the lockstep driver: the five 20 ms logic
// steps that tick grants, with every command run on its role.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"

namespace {

// Every query gets a fixed answer, so running a command on this role costs little beyond finding
// its handler and calling it.
class BenchRole : public KzBattleRoleRef {
public:
    std::optional<int64_t> get_oid() const override { return 1; }
    KzBattleCommandFn find_command(const std::string&) override {
        // The extra 1 makes a command without arguments count too. The handler holds a bare
        // pointer to the role, so it must not be called once the role is gone.
        return [this](const std::vector<std::string>& args) { runs += args.size() + 1; };
    }
    bool is_dead() const override { return false; }
    int get_state() const override { return 0; }
    int64_t get_kid() const override { return 1; }
    int get_team_id() const override { return 1; }
    int get_update_idx() const override { return 0; }
    int get_partner_type() const override { return 1; }
    // Returned by reference, so the empty list has to be a member that lives as long as the role.
    const std::vector<double>& get_body_points() const override { return body; }
    bool is_can_be_attacked() const override { return true; }
    double get_x() const override { return 0; }
    double get_y() const override { return 0; }
    double get_z() const override { return 0; }
    double get_face() const override { return 1; }
    double get_scale() const override { return 1; }
    std::vector<double> body;
    size_t runs = 0;
};

class BenchContext : public KzBattleContext {
public:
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return scheduler; }
    KzBattleTimeline* get_battle_timeline() const override { return &timeline; }
    KzBattleCommandMng* get_command_manager() const override { return &commands; }
    bool is_local_role(const KzBattleRoleRef&) const override { return false; }
    std::shared_ptr<engine::Scheduler> scheduler = std::make_shared<engine::Scheduler>();
    // Mutable because the const getters above hand out non-const pointers. Members are built in
    // declaration order, so the scheduler already exists when the timeline and then the command
    // manager receive this context.
    mutable KzBattleTimeline timeline{this};
    mutable KzBattleCommandMng commands{this};
};

void BM_ThousandEntriesThroughOneServerTick(benchmark::State& state) {
    BenchContext ctx;
    auto role = std::make_shared<BenchRole>();
    ctx.commands.register_role(role);
    auto server = std::make_shared<KzBattleServerDriver>();
    ctx.timeline.set_driver(server);
    double tick = 0;
    // Set before the first pass, which raises tick to 1 and pushes its commands for that tick.
    server->correct(0);
    for (auto _ : state) {
        ++tick;
        // Even i sends the short command and odd i the one with more fields, 500 of each per tick.
        for (int i = 0; i < 1000; ++i) ctx.commands.push(tick, 0, i % 2 ? "1&4097&3&45" : "1&4112");
        server->tick(tick + 1);  // the commands of `tick` run in its first step
        server->step(100);
        benchmark::DoNotOptimize(role->runs);
    }
    // Counts commands, not ticks, so the reported rate is commands per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandEntriesThroughOneServerTick);

}  // namespace
