/*
 * Keeps samples in a ring that grows to max_track_ and then overwrites the oldest, and stores
 * their mean.
 */
#include "src/legacy/Battle/KzBattleResponseTracker.hpp"

#include <algorithm>
#include <cmath>

#include "src/legacy/ModuleRegistry.hpp"

KzBattleResponseTracker::KzBattleResponseTracker(int max_track) : max_track_(std::max(1, max_track)) {}

void KzBattleResponseTracker::push(double value) {
    // With average 110 a sample of 99 (108.9) starts afresh, while 101 (111.1) joins the ring.
    if (value * 1.1 < static_cast<double>(average_)) {
        values_.clear();
        current_ = 0;
    }
    const int position = current_ % max_track_;  // 0-based ring position
    if (static_cast<int>(values_.size()) <= position)
        values_.push_back(value);
    else
        values_[static_cast<size_t>(position)] = value;
    current_ = (position + 1) % max_track_;
    double sum = 0;
    for (double v : values_) sum += v;
    // Rounded up: samples 10 and 11 give 11.
    average_ = static_cast<int64_t>(std::ceil(sum / static_cast<double>(values_.size())));
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleResponseTracker", [] { return std::any{}; });
