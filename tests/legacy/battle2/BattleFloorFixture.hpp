#pragma once
// A battle kernel (context, scheduler, collision manager, scriptable roles) plus the
// battle scheduler's own action manager, so element actions and animations step in
// battle time; elements that record the events they raise, frame by frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/Scene.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleEvent.hpp"
#include "tests/legacy/battle/BattleFixture.hpp"

struct BattleFloor : FakeContext {
    BattleFloor() {
        // As the battle field does: actions run before every other battle callback.
        auto manager = actions;
        scheduler->scheduleUpdate(manager.get(), engine::Scheduler::PRIORITY_SYSTEM,
                                  [manager](double dt) { manager->update(dt); });
    }
    // One battle frame of `dt` seconds.
    void frame(double dt = 0.02) {
        ++frame_no;
        scheduler->update(dt);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    std::shared_ptr<engine::ActionManager> actions = std::make_shared<engine::ActionManager>();
    int frame_no = 0;
};

// An element that notes "event@frame" for its movement events.
class RecordingElement : public KzBattleElement {
public:
    explicit RecordingElement(const int* frame_no) : KzBattleElement(7), frame_no_(frame_no) {
        for (const char* event : {KzBattleEvent::FLY_DOWN, KzBattleEvent::FALL_ON_GROUND,
                                  KzBattleEvent::ENTER_FRAME, KzBattleEvent::FOLLOW})
            add_listener(event, KzHandler([this, event](KzEventDispatcher*, const KzArgs&) {
                             if (std::string(event) == KzBattleEvent::ENTER_FRAME ||
                                 std::string(event) == KzBattleEvent::FOLLOW)
                                 per_frame.push_back(event);
                             else
                                 events.push_back(std::string(event) + "@" + std::to_string(*frame_no_));
                         }));
    }
    void did_fly_down() override { events.push_back("did_fly_down"); }
    void did_fall_on_ground() override { events.push_back("did_fall_on_ground"); }

    std::vector<std::string> events;
    std::vector<std::string> per_frame;

private:
    const int* frame_no_;
};
