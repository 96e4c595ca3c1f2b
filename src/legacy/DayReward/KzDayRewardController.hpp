#pragma once
// The daily-rewards controller (money tree, heart-demon trial, gold-to-silver exchange,
// banquet, sign-in). Only what the server counters call on it is here so far.
#include <cstdint>

class KzDayRewardController {
public:
    virtual ~KzDayRewardController() = default;

    // Called by the server counters on every change of CNT_GOLD_TO_SILVER; the exchange
    // window reads the counter itself, so nothing is kept here.
    virtual void update_buygold_count(int64_t value);
};
