/*
 * Turns irregular frame times into fixed logic steps for the timeline, held back by the server's
 * ticks. The frame callback enters update(), which advances the server time estimate, picks a
 * speed and calls step(), while tick() raises the number of steps allowed. After correct() no step
 * runs until a tick() has granted some.
 */
#include "src/legacy/Battle/KzBattleDriver.hpp"

#include <algorithm>
#include <cmath>

#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleDriver::KzBattleDriver() {
    // scheduler_ is the engine's global frame scheduler (real time) here.
    frame_entry_ = scheduler_->schedule([this](double dt) { update(dt * 1000); }, 0);
}

KzBattleDriver::~KzBattleDriver() {
    // The callback captures a bare this, so it must not outlive the driver.
    if (frame_entry_ != engine::Scheduler::INVALID_ID) scheduler_->unschedule(frame_entry_);
}

// With 50 and 10 this gives cycles of 20 and 100 ms and 5 logic steps per server tick. Neither
// argument may be 0, as both are divisors.
void KzBattleDriver::set_frequency(double logic, double server) {
    logic_frequency_ = logic;
    server_frequency_ = server;
    logic_cycle_ = 1000 / logic_frequency_;
    server_cycle_ = 1000 / server_frequency_;
    ticks_predriver_ = logic_frequency_ / server_frequency_;
}

void KzBattleDriver::correct(double timestamp) {
    server_timestamp_ = timestamp * server_cycle_;
    logic_elapse_ = 0;
    server_elapse_ = 0;
    curren_ticks_ = 0;
    total_ticks_ = 0;
    ealpse_ = 0;
    tick_count_ = 0;
    scale_ = 1;
}

void KzBattleDriver::tick(double timestamp) {
    tick_count_ += 1;
    // Set from the tick number, not added to: a lost or repeated drive message cannot
    // push the grant off.
    total_ticks_ = timestamp * ticks_predriver_;
    // Tick 3 grants 15 steps in total and puts the estimate at 200 ms, the start of that tick.
    server_elapse_ = (timestamp - 1) * server_cycle_;
    server_current_timestamp_ = timestamp;
}

void KzBattleDriver::update(double delta) {
    if (is_destroyed()) return;
    // The estimate advances by the unscaled frame time; only the logic steps are sped up.
    server_elapse_ += delta;
    if (total_ticks_ - curren_ticks_ >= 2 * ticks_predriver_)
        scale_ = std::min(scale_ + 0.1, 2.0);
    else
        scale_ = 1;
    step(delta * scale_);
}

void KzBattleDriver::step(double delta) {
    ealpse_ += delta;
    while (ealpse_ >= logic_cycle_ && curren_ticks_ < total_ticks_) {
        curren_ticks_ += 1;
        logic_elapse_ += logic_cycle_;
        ealpse_ -= logic_cycle_;
        if (timeline_) timeline_->update(logic_cycle_);
        if (is_destroyed()) return;  // a command replaced the driver
        if (logic_elapse_ + logic_cycle_ > server_elapse_) break;
    }
    // Keeps only the part of a step: after 33 ms and one step, 13 ms remain. Whole cycles that
    // could not run are dropped, so waiting for a tick saves up no burst.
    ealpse_ = std::fmod(ealpse_, logic_cycle_);
}

void KzBattleDriver::push(double, KzBattleCommand) {}

double KzBattleDriver::get_current_server_timestamp() const {
    // After correct(10) and three steps of 20 ms this is (1000 + 60) / 100 = 10.6.
    return (server_timestamp_ + logic_elapse_) / server_cycle_;
}

void KzBattleDriver::destroy() {
    if (is_destroyed()) return;
    if (frame_entry_ != engine::Scheduler::INVALID_ID) scheduler_->unschedule(frame_entry_);
    frame_entry_ = engine::Scheduler::INVALID_ID;
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleDriver", [] { return std::any{}; });
