#pragma once
// The limited stage kinds (elite, devil, defend the Tang monk, seventy-two transformations):
// each has a daily counter of challenges left and one of attempt purchases still open, and a
// gold price for the next bought attempt that rises with the attempts bought today. The
// client's choosers and the game server read the same table.
#include <cstdint>

#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/GlobalDefine.hpp"

struct KzLimitedStage {
    int64_t stage_type = 0;
    uint32_t left_counter = 0, buy_counter = 0;
    int64_t price_base = 0, price_step = 0;

    // The price of the next attempt after `bought` bought today.
    int64_t price(int64_t bought) const { return price_step * bought + price_base; }
};

inline constexpr KzLimitedStage kLimitedStages[] = {
    {STAGE_TYPE_ELITE, COUNT_CTRL_ELITE_LEFT, COUNT_CTRL_ELITE_BUY, 10, 10},
    {STAGE_TYPE_MOW, COUNT_CTRL_MOW_LEFT, COUNT_CTRL_MOW_BUY, 50, 20},
    {STAGE_TYPE_QISHIER, COUNT_CTRL_QISHIER_LEFT, COUNT_CTRL_QISHIER_BUY, 20, 20},
    {STAGE_TYPE_TANGSHENG, COUNT_CTRL_TANGSHENG_LEFT, COUNT_CTRL_TANGSHENG_BUY, 20, 20},
};

// The kind of a stage type; nullptr for the unlimited ones.
inline const KzLimitedStage* limited_stage(int64_t stage_type) {
    for (const auto& kind : kLimitedStages)
        if (kind.stage_type == stage_type) return &kind;
    return nullptr;
}
