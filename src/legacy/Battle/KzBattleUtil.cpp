#include "src/legacy/Battle/KzBattleUtil.hpp"

#include <chrono>
#include <cmath>

#include "src/korin/Random.hpp"
#include "src/legacy/Battle/MathRandom.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

using Table = std::array<double, KzBattleUtil::RANDOM_TABLE_SIZE>;

// Seeds the program's general generator and fills the table from it in order. Each number
// is the 53 high bits of one draw scaled into [0, 1): exact, no rounding.
void fill(Table& table, int64_t seed) {
    korin::Random& generator = korin::Random::shared();
    generator.seed(static_cast<uint64_t>(seed));
    for (double& v : table) v = static_cast<double>(generator.next() >> 11) * 0x1.0p-53;
}

struct BattleState {
    int64_t clock = 0;
    Table table{};
    BattleState() {
        // The load-time fill; lockstep battles that need equal tables refill from a seed.
        fill(table, std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count());
    }
};

BattleState& state() {
    static BattleState s;
    return s;
}

}  // namespace

namespace KzBattleUtil {

int64_t millisecond() {
    return state().clock;
}

double second() {
    return static_cast<double>(state().clock) / 1000;
}

void reset() {
    state().clock = 0;
}

void update(double delta) {
    auto& s = state();
    const double next = static_cast<double>(s.clock) + delta * 1000;
    // A 0.02 s step scaled by the scheduler's time scale can land a hair above its whole
    // millisecond (0.02 × 0.2 × 1000 = 4.000000000000001); that must not become 5.
    s.clock = static_cast<int64_t>(std::ceil(next - 1e-6));
}

void reset_random(int64_t seed) {
    fill(state().table, seed);
}

std::unique_ptr<MathRandom> create_random(int64_t seed) {
    return std::make_unique<MathRandom>(seed);
}

const std::array<double, RANDOM_TABLE_SIZE>& random_table() {
    return state().table;
}

}  // namespace KzBattleUtil

static KzModuleRegistrar registrar("legacy.Battle.KzBattleUtil", [] { return std::any{}; });
