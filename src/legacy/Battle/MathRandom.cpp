/*
 * Walks the shared table from a position chosen by the seed. Each random() form goes through
 * draw(), which reads one number, advances count_ and wraps the index by modulo, so position
 * 10,000 reads index 0.
 */
#include "src/legacy/Battle/MathRandom.hpp"

#include <cmath>

#include "src/korin/Random.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"

MathRandom::MathRandom(int64_t seed) {
    korin::Random& generator = korin::Random::shared();
    generator.seed(static_cast<uint64_t>(seed));
    count_ = generator.uniform(1, KzBattleUtil::RANDOM_TABLE_SIZE);
}

double MathRandom::draw() {
    const double r =
        KzBattleUtil::random_table()[static_cast<size_t>(count_ % KzBattleUtil::RANDOM_TABLE_SIZE)];
    ++count_;
    raw_random_ = r;
    return r;
}

double MathRandom::random() {
    return draw();
}

int64_t MathRandom::random(int64_t l) {
    const double r = draw();
    return static_cast<int64_t>(std::floor(static_cast<double>(l) * r)) + 1;
}

int64_t MathRandom::random(int64_t l, int64_t u) {
    const double r = draw();
    // With l = 3, u = 5 and r = 0.5 this is floor(1.5 + 3) = 4.
    return static_cast<int64_t>(std::floor(r * static_cast<double>(u - l + 1) + static_cast<double>(l)));
}
