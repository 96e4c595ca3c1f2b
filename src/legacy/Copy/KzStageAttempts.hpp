#pragma once
// The day's attempts at a limited stage kind as the server's counters and the own VIP level
// give them: the challenges left, the attempts bought today and the most that can be bought
// today. A kind without attempts, and a counter the server has not sent, count 0.
#include <cstdint>

struct KzStageAttempts {
    int64_t left = 0;
    int64_t bought = 0;
    int64_t max = 0;

    static KzStageAttempts of(int64_t stage_type, int vip);
};
