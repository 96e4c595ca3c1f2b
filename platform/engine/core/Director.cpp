/*
 * Keeps the running, pending and notification nodes and drives them from mainLoop, which polls,
 * ticks the scheduler, swaps scenes and draws. With a scene running, a change is only noted in
 * nextScene_ and carried out between update and drawing, so a callback asking for one doesn't
 * remove its scene mid-update. Callbacks may re-enter the director, so members are moved into
 * locals before the old node leaves, and mainLoop tests ended_ again after the pollers and after
 * the update.
 */
#include "platform/engine/core/Director.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Renderer.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Scheduler.hpp"

namespace engine {

namespace {
// A node that is not running gets cleanup but no onExit. The by-value pointer keeps the node alive
// through both calls.
void retire(std::shared_ptr<Node> node) {
    if (!node) return;
    if (node->isRunning()) node->onExit();
    node->cleanup();
}
}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes and listeners of other globals reach its services from their own
    // destructors, whatever order the program's exit runs them in.
    static Director& director = *new Director;
    return director;
}

Director::Director() {
    scheduler_ = std::make_shared<Scheduler>();
    actionManager_ = std::make_shared<ActionManager>();
    // The lambda shares ownership, so the action manager lives as long as the scheduler keeps this
    // callback, even once reset has replaced actionManager_.
    scheduler_->scheduleUpdate(actionManager_.get(), Scheduler::PRIORITY_SYSTEM,
                               [am = actionManager_](double dt) { am->update(dt); });
}

void Director::reset() {
    targetPlatform_ = TARGET_PLATFORM_LINUX;
    // Scenes leave first, while the old scheduler and dispatcher still exist.
    auto scene = std::move(runningScene_);
    auto next = std::move(nextScene_);
    auto notification = std::move(notificationNode_);
    retire(scene);
    retire(notification);
    // The pending scene was never entered from here, so it is dropped without retire.
    next.reset();
    scene.reset();
    notification.reset();

    dispatcher_.removeAllEventListeners();
    textInput_.detachAll();
    // Fresh services: nodes made before keep (and may outlive with) the old ones.
    scheduler_ = std::make_shared<Scheduler>();
    actionManager_ = std::make_shared<ActionManager>();
    scheduler_->scheduleUpdate(actionManager_.get(), Scheduler::PRIORITY_SYSTEM,
                               [am = actionManager_](double dt) { am->update(dt); });
    view_ = View();
    projection_ = Projection::DEFAULT;
    depthTest_ = true;
    displayStats_ = false;
    paused_ = false;
    ended_ = false;
    exitStatus_ = 0;
    animationInterval_ = 1.0 / 60;
    deltaTime_ = 0;
    totalTime_ = 0;
    totalFrames_ = 0;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    korin::kzAssert(scene != nullptr, "scene is nil");
    if (runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    runningScene_ = std::move(scene);
    runningScene_->onEnter();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    korin::kzAssert(scene != nullptr, "scene is nil");
    // The opposite null tests here and in runWithScene keep the two from calling each other
    // endlessly.
    if (!runningScene_) {
        runWithScene(std::move(scene));
        return;
    }
    // A later request in the same frame overwrites this one; only the last scene takes over.
    nextScene_ = std::move(scene);
}

void Director::setNextScene() {
    if (!nextScene_) return;
    auto old = std::move(runningScene_);
    runningScene_ = std::move(nextScene_);
    // The new scene is already in place while the old one leaves. A callback there may call end,
    // which empties runningScene_, hence the null test below.
    retire(old);
    if (runningScene_ && !runningScene_->isRunning()) runningScene_->onEnter();
}

void Director::setNotificationNode(std::shared_ptr<Node> node) {
    auto old = std::move(notificationNode_);
    notificationNode_ = std::move(node);
    // Setting the same node again neither retires nor re-enters it.
    if (old != notificationNode_) retire(old);
    if (notificationNode_ && !notificationNode_->isRunning()) notificationNode_->onEnter();
}

void Director::end() {
    if (ended_) return;
    // Set before the nodes leave, so a nested call from an onExit returns at once.
    ended_ = true;
    auto scene = std::move(runningScene_);
    auto notification = std::move(notificationNode_);
    nextScene_.reset();
    retire(scene);
    retire(notification);
    textInput_.detachAll();
}

void Director::pause() {
    if (paused_) return;
    // Changed before the event, so listeners already see isPaused() as true.
    paused_ = true;
    dispatcher_.dispatchCustomEvent(EVENT_PAUSE);
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    dispatcher_.dispatchCustomEvent(EVENT_RESUME);
}

void Director::mainLoop(double dt) {
    if (ended_) return;
    deltaTime_ = dt;
    FramePollers::instance().runAll();
    if (ended_) return;  // a poller may end the program
    if (!paused_) {
        // Hold the scheduler: a callback may reset the director.
        auto scheduler = scheduler_;
        scheduler->update(dt);
        dispatcher_.dispatchCustomEvent(EVENT_AFTER_UPDATE);
        // Paused frames add no time but still count: two frames of 0.5 s, the second paused, add
        // 0.5 to totalTime_ and 2 to totalFrames_.
        totalTime_ += dt;
    }
    if (ended_) return;
    // Runs while paused too, so a requested scene still takes over and is drawn.
    setNextScene();
    drawScene();
    ++totalFrames_;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    const AffineTransform identity;
    if (runningScene_) runningScene_->visit(*renderer_, identity);
    if (notificationNode_) notificationNode_->visit(*renderer_, identity);
    renderer_->endFrame();
}

}  // namespace engine
