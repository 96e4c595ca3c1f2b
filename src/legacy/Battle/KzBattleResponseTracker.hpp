#pragma once
// Rolling average of how long the own commands take to come back (milliseconds). A sample
// more than about 9% below the average starts a fresh average at once; rising values are
// averaged over the last max_track_ samples.
#include <cstdint>
#include <vector>

class KzBattleResponseTracker {
public:
    explicit KzBattleResponseTracker(int max_track);
    void push(double value);
    int64_t get_average() const { return average_; }

    int max_track_;
    std::vector<double> values_;  // at most max_track_ samples, index 0 is ring position 1
    int current_ = 0;             // the next sample goes to ring position current_ mod max_track_ + 1
    int64_t average_ = 0;
};
