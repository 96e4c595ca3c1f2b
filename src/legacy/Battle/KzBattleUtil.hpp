#pragma once
// The battle clock and the shared random table.
//
// The clock counts whole milliseconds of battle-scheduler time: it is advanced once per
// battle frame by the battle field and never follows real time. The random table holds
// 10,000 uniform numbers in [0, 1) that every fighter model and AI reads through its own
// MathRandom; it is filled from a seed with the program's general generator (the
// project's own pinned algorithm), so equal seeds give equal tables on every client.
#include <array>
#include <cstdint>
#include <memory>

class MathRandom;

namespace KzBattleUtil {

inline constexpr int RANDOM_TABLE_SIZE = 10000;

int64_t millisecond();
// The clock in fractional seconds.
double second();
void reset();
// `delta` in seconds; the clock becomes the next whole millisecond at or above
// clock + delta × 1000 (a 16.67 ms frame adds 17, a 20 ms logic step exactly 20).
void update(double delta);

// Seeds the program's general generator and refills the table from it, position 1 to
// 10,000 in order. The table is filled once at load from the calendar time; team battles
// refill it with the server's seed.
void reset_random(int64_t seed);
std::unique_ptr<MathRandom> create_random(int64_t seed);

// The table (index 0 is position 1).
const std::array<double, RANDOM_TABLE_SIZE>& random_table();

}  // namespace KzBattleUtil
