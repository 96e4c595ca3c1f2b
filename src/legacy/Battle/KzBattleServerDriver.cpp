/*
 * Places each server command on the timeline at its tick's logic time.
 */
#include "src/legacy/Battle/KzBattleServerDriver.hpp"

#include "src/legacy/Battle/KzBattleTimeline.hpp"

KzBattleServerDriver::KzBattleServerDriver() {
    set_frequency(50, 10);
}

void KzBattleServerDriver::push(double timestamp, KzBattleCommand command) {
    if (!timeline_) return;
    // With a cycle of 100, tick 7, server_timestamp_ 500 and 40 already elapsed, the delay is 700
    // - 500 - 40 = 160.
    const double delay = timestamp * server_cycle_ - server_timestamp_ - logic_elapse_;
    timeline_->insert({delay, std::move(command)});
}
