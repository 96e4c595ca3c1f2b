#pragma once
// What the battle HUD controls (the battle timer and the battle map) need of the battle
// field that builds the battle layout. The layout's context_ holds a KzBattleHudContext*
// (the field outlives its layout); from() reads it back.
#include <any>
#include <memory>

namespace engine {
class Scheduler;
}
class UIStage;
class KzNode;

class KzBattleHudContext {
public:
    virtual ~KzBattleHudContext() = default;

    // The battle scheduler: advanced only by the timeline, so whatever runs on it runs in
    // battle time.
    virtual std::shared_ptr<engine::Scheduler> get_battle_scheduler() const = 0;
    // The battle's time limit ran out.
    virtual void over_time() {}
    // The battle stage, whose bounds_ are the visible screen's left and right edges.
    virtual std::shared_ptr<UIStage> get_stage() const { return nullptr; }
    // The exit sprite of the next room, nullptr while none is on the floor.
    virtual std::shared_ptr<KzNode> get_stage_exiter() const { return nullptr; }
    // Only fields that test their exit per frame offer arrive_at_exit.
    virtual bool has_arrive_at_exit() const { return false; }
    virtual void arrive_at_exit() {}

    // The context a control holds, nullptr when it holds none or another kind.
    static KzBattleHudContext* from(const std::any& context) {
        if (auto p = std::any_cast<KzBattleHudContext*>(&context)) return *p;
        return nullptr;
    }
};
