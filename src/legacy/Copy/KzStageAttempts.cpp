/*
 * Turns the server's counters and the VIP cap into the figures for one stage type.
 */
#include "src/legacy/Copy/KzStageAttempts.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/KzLimitedStage.hpp"
#include "src/legacy/Data/prop_vip.hpp"

// An unknown type returns zeros. With a cap of 5 and 3 purchases still open, bought is 2.
KzStageAttempts KzStageAttempts::of(int64_t stage_type, int vip) {
    KzStageAttempts a;
    const KzLimitedStage* kind = limited_stage(stage_type);
    if (!kind) return a;
    a.max = vip_buy_cap(propVip(), vip, stage_type).value_or(0);
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    a.left = counts ? counts->get_count(kind->left_counter) : 0;
    // The server counts the purchases still open today.
    a.bought = a.max - (counts ? counts->get_count(kind->buy_counter) : 0);
    return a;
}
