/*
 * Feeds frame time to the timeline and queues commands with delay 0; without a timeline both do
 * nothing, and a destroyed driver ignores update().
 */
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"

#include "src/legacy/Battle/KzBattleTimeline.hpp"

void KzBattleLocalDriver::update(double delta) {
    if (is_destroyed()) return;
    step(delta);
}

void KzBattleLocalDriver::step(double delta) {
    if (timeline_) timeline_->update(delta);
}

void KzBattleLocalDriver::push(double, KzBattleCommand command) {
    if (timeline_) timeline_->insert({0, std::move(command)});
}
