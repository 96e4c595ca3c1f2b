#include "src/legacy/DayReward/KzDayRewardController.hpp"

void KzDayRewardController::update_buygold_count(int64_t) {}
