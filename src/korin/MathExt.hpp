#pragma once
// Numeric helpers shared by the framework and the game layer.
#include <array>
#include <cstdint>

#include "src/korin/Random.hpp"

namespace korin::math {

// True when a - b lies within [-0.000001, 0.000001].
bool equal(double a, double b);
// Length of the vector (a, b).
double sqrt2(double a, double b);
// -1 below 0, else 1 (also for 0).
int sign(double a);

// Row v (1..100) holds exactly v ones among its 100 columns, in a shuffled order,
// so drawing a column answers true with a chance of v in 100.
class ProbTable {
public:
    // Built as the run starts: v <= 50 starts from 100 - v zeros and inserts v ones one
    // at a time at a drawn position from 1 to the current length; v > 50 starts from v
    // ones and inserts the zeros so.
    explicit ProbTable(RandomSource& random);
    bool at(int row, int column) const { return cells_[row - 1][column - 1] != 0; }
    // The run's table, built from a clock-seeded generator (ten draws thrown away).
    static const ProbTable& shared();

private:
    std::array<std::array<uint8_t, 100>, 100> cells_{};
};

// True with a chance of v in 100, v being `value` rounded down and held to 1..100.
bool prob(double value);
bool prob(double value, RandomSource& random, const ProbTable& table = ProbTable::shared());

}  // namespace korin::math
