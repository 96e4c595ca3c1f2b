#pragma once
// The minutes-and-seconds clock of a stage with a time limit (the control `timer` of the
// battle layout). It counts remain_ down once a second on the context's battle scheduler,
// so it runs in battle time: it slows with the battle's time scale and stands still while
// the battle is not advanced. At zero it pauses and tells the context over_time().
#include <string>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Layout/UILayer.hpp"

class UILabel;

class KzBattleTimer : public UILayer {
public:
    explicit KzBattleTimer(UIRecord data = nullptr);
    ~KzBattleTimer() override;

    // Starts or restarts the clock; nothing while remain_ <= 0 (no time limit).
    void resume();
    // Stops the clock and keeps remain_.
    void pause();
    // Writes remain_ into the label child `timer`.
    void update_string();
    void destroy() override;

    // "%02d:%02d" of whole minutes and the seconds left over; negatives show as 00:00.
    static std::string format_remain(int remain);

    int remain_ = 0;  // whole seconds left
    std::optional<engine::ScheduleId> id_;

private:
    void tick();
    std::shared_ptr<UILabel> label() const;

    std::weak_ptr<engine::Scheduler> scheduler_;  // where id_ lives
};
