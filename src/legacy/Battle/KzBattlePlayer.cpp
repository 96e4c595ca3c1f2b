/*
 * Wraps a native battle sprite so that one animation runs at a time: play() stops the action under
 * PLAYING_TAG before it starts the next one under the same tag.
 */
#include "src/legacy/Battle/KzBattlePlayer.hpp"

#include "platform/engine/core/Action.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"

KzBattlePlayer::KzBattlePlayer() {
    name_ = "KzBattlePlayer";
    set_core(legacy::LegacyBattleSprite::create());
}

void KzBattlePlayer::set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) {
    core_->setScheduler(std::move(scheduler));
}

std::shared_ptr<engine::Scheduler> KzBattlePlayer::get_scheduler() const {
    return core_->getScheduler();
}

void KzBattlePlayer::set_action_manager(std::shared_ptr<engine::ActionManager> manager) {
    core_->setActionManager(std::move(manager));
}

std::shared_ptr<engine::ActionManager> KzBattlePlayer::get_action_manager() const {
    return core_->getActionManager();
}

// A null action just stops the old one; visibility then stays as it was.
void KzBattlePlayer::play(const std::shared_ptr<engine::Action>& action) {
    core_->stopActionByTag(PLAYING_TAG);
    current_playing_ = action;
    if (!action) return;
    action->setTag(PLAYING_TAG);
    set_visible(true);
    core_->runAction(action);
}

// Clears current_playing_, which isn't cleared when an action ends by itself: it tells what was
// last started, not what still runs.
void KzBattlePlayer::stop(bool invisible) {
    current_playing_.reset();
    core_->stopActionByTag(PLAYING_TAG);
    if (invisible) set_visible(false);
}

void KzBattlePlayer::set_tag(int tag) {
    tag_ = tag;
    core_->setTag(tag);
}
