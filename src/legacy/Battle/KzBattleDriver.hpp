#pragma once
// Paces the timeline. Every driver registers a per-frame callback with the engine's
// global frame scheduler at construction and is called there with the frame time in ms.
//
// This base holds the lockstep pacing: fixed logic steps (logic_cycle_ ms each, 20 at
// 50 Hz) granted by server ticks (server_cycle_ ms each, 100 at 10 Hz). Logic time never
// passes the ticks granted (total_ticks_ × logic_cycle_), stops at the estimated server
// time after the step that reaches it, and catches up at up to twice real speed when
// two or more ticks behind. Commands pushed into the base itself are dropped;
// KzBattleServerDriver schedules them by tick number, KzBattleLocalDriver replaces the
// pacing by one timeline update per frame.
#include <cstdint>
#include <string>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Battle/KzBattleCommand.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleTimeline;

class KzBattleDriver : public KzEventDispatcher {
public:
    KzBattleDriver();
    ~KzBattleDriver() override;

    void set_frequency(double logic, double server);
    // Starts lockstep at server tick `timestamp`.
    void correct(double timestamp);
    // Grants logic steps up to server tick `timestamp`.
    void tick(double timestamp);
    // Frame time in ms.
    virtual void update(double delta);
    virtual void step(double delta);
    // A parsed command and the server tick it belongs to.
    virtual void push(double timestamp, KzBattleCommand command);
    // The current logic time as a fractional server tick number.
    double get_current_server_timestamp() const;
    void set_timeline(KzBattleTimeline* timeline) { timeline_ = timeline; }
    KzBattleTimeline* get_timeline() const { return timeline_; }
    void destroy() override;

    // All times in milliseconds.
    double logic_frequency_ = 50;
    double logic_cycle_ = 20;
    double server_frequency_ = 10;
    double server_cycle_ = 100;
    double ticks_predriver_ = 5;
    double logic_elapse_ = 0;
    double server_timestamp_ = 0;
    double server_current_timestamp_ = 0;
    double server_elapse_ = 0;
    double total_ticks_ = 0;
    double curren_ticks_ = 0;
    double tick_count_ = 0;
    double ealpse_ = 0;
    double scale_ = 1;
    std::string name_ = "KzBattleDriver";

protected:
    KzBattleTimeline* timeline_ = nullptr;

private:
    engine::ScheduleId frame_entry_ = engine::Scheduler::INVALID_ID;
};
