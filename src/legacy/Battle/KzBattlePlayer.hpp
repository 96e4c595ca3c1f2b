#pragma once
// The sprite that plays one animation at a time for a battle element or a town figure.
// Its engine node is a native battle sprite whose scheduler and action manager a role
// replaces with the battle's, so the animation advances in battle time. The playing
// animation runs under action tag 0.
#include <memory>

#include "src/legacy/Misc/KzSprite.hpp"

namespace engine {
class Action;
class ActionManager;
class Scheduler;
}  // namespace engine

class KzBattlePlayer : public KzSprite {
public:
    static constexpr int PLAYING_TAG = 0;

    KzBattlePlayer();

    void set_scheduler(std::shared_ptr<engine::Scheduler> scheduler);
    std::shared_ptr<engine::Scheduler> get_scheduler() const;
    void set_action_manager(std::shared_ptr<engine::ActionManager> manager);
    std::shared_ptr<engine::ActionManager> get_action_manager() const;

    // Stops the animation playing, tags `action` 0, shows the sprite and runs it.
    void play(const std::shared_ptr<engine::Action>& action);
    // Stops the animation playing; the sprite stays visible unless `invisible`.
    void stop(bool invisible = false);

    int get_tag() const { return tag_; }
    void set_tag(int tag);

    std::shared_ptr<engine::Action> current_playing_;
    int tag_ = -1;
};
