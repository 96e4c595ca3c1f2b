#pragma once
// One generator reading the battle's shared random table (KzBattleUtil). Its start
// position follows from its seed alone, so two clients that seed a fighter's generator
// with the same object id draw the same numbers in the same order.
#include <cstdint>

class MathRandom {
public:
    // Seeds the program's general generator with `seed` (every later plain draw of the
    // program follows from it) and takes from it the start position 1 to 10,000.
    explicit MathRandom(int64_t seed);

    // Each form consumes exactly one table position.
    // The raw table number, in [0, 1).
    double random();
    // A whole number from 1 to l.
    int64_t random(int64_t l);
    // A whole number from l to u.
    int64_t random(int64_t l, int64_t u);

    int64_t get_count() const { return count_; }
    double get_raw_random() const { return raw_random_; }

    int64_t count_ = 0;      // position of the next draw (table index count_ mod 10,000)
    double raw_random_ = 0;  // the number last read; 0 before the first draw

private:
    double draw();
};
