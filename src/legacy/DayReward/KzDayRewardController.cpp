#include "src/legacy/DayReward/KzDayRewardController.hpp"

#include "src/legacy/ModuleRegistry.hpp"

void KzDayRewardController::update_buygold_count(int64_t) {}

// The controller's windows read the gold-exchange and report tables, so they load with it.
static KzModuleRegistrar registrar("legacy.DayReward.KzDayRewardController", [] {
    require_ex("Data/prop_buy_gold");
    require_ex("Data/prop_report");
    return std::any{};
});
