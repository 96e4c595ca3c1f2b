#pragma once
// The battle's timeline: the only thing that advances the battle scheduler.
//
// An update (delta ms) first runs the due entries, in list order, then advances the
// battle scheduler by delta / 1000 s (unscaled: the scheduler applies its own time
// scale). An entry is due when its delay is below 1; every other entry is counted down
// by delta. Entries stay sorted by delay, equal delays in arrival order, so every client
// that receives the same commands runs them in the same order. Entries inserted while an
// update runs wait for the next update.
#include <deque>
#include <memory>

#include "src/legacy/Battle/KzBattleCommand.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleContext;
class KzBattleDriver;

class KzBattleTimeline : public KzEventDispatcher {
public:
    explicit KzBattleTimeline(KzBattleContext* context);
    ~KzBattleTimeline() override;

    void insert(KzBattleTimelineEntry entry);
    void update(double delta);
    // Drops every pending entry; count_ back to 0.
    void reset();
    // Destroys the current driver and drives with the new one.
    void set_driver(std::shared_ptr<KzBattleDriver> driver);
    const std::shared_ptr<KzBattleDriver>& get_driver() const { return driver_; }
    void destroy() override;

    const std::deque<KzBattleTimelineEntry>& get_commands() const { return commands_; }
    int64_t get_count() const { return count_; }

    KzBattleContext* context_;
    std::shared_ptr<engine::Scheduler> battle_scheduler_;

private:
    void run(const KzBattleTimelineEntry& entry);

    std::deque<KzBattleTimelineEntry> commands_;
    std::shared_ptr<KzBattleDriver> driver_;
    // Drivers replaced by set_driver, kept until the next update: the replaced driver may
    // be the one whose step is running this timeline at the moment.
    std::vector<std::shared_ptr<KzBattleDriver>> retired_;
    // The room a step's due entries are run from, kept between steps.
    std::vector<KzBattleTimelineEntry> due_;
    int64_t count_ = 0;  // commands run for dead roles since the last reset
};
