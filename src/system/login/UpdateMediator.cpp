/*
 * Runs the launcher's task flow behind the update screen and decides what follows a failure.
 * onCreate() sets up the screen, the re-fit timer and the first flow; tasks reach the mediator
 * through the root flow's context and report trouble with fail(), whose two choices build a new
 * flow with or without the checks. Deferred calls hold alive_ weakly, and onDestroy() drops it,
 * which turns those still pending into no-ops.
 */
#include "src/system/login/UpdateMediator.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "src/korin/ClassBuilder.hpp"
#include "src/korin/ClassRegistry.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/CheckDownload.hpp"
#include "src/system/login/CheckUpdate.hpp"
#include "src/system/login/LoginService.hpp"
#include "src/system/login/SignIn.hpp"
#include "src/system/login/UpdateUI.hpp"

namespace korin {

UpdateMediator::~UpdateMediator() {
    onDestroy();
}

UpdateMediator* UpdateMediator::of(const Task& task) {
    TaskFlow* root = task.root();
    if (!root) return nullptr;
    // The cast matches the exact type, so the context has to hold an UpdateMediator*, as
    // startFlow() stores it; with other content it gives null instead of throwing.
    auto* mediator = std::any_cast<UpdateMediator*>(&root->context);
    return mediator ? *mediator : nullptr;
}

void UpdateMediator::registerModule() {
    UpdateUI::registerClass();
    static bool filed = false;
    if (!filed) {
        filed = true;
        ClassBuilder<UpdateMediator>("UpdateMediator", "EventDispatcher");
    }
    auto& registry = ClassRegistry::instance();
    Korin::instance().bindMediator(registry.find("UpdateMediator"), registry.find("UpdateUI"));
}

void UpdateMediator::callLater(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    Korin::instance().callLater([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

void UpdateMediator::onCreate() {
    if (!screen_) screen_ = std::dynamic_pointer_cast<UpdateUI>(view.lock());
    kzAssert(screen_ != nullptr, "UpdateMediator: the view is not an UpdateUI");
    screen().setProgress(0);
    downloadInfo = nlohmann::json::object();
    std::weak_ptr<bool> alive = alive_;
    auto scheduler = engine::Director::instance().getScheduler();
    // Kept weakly beside the id, so that stopRefit() unschedules on the scheduler that issued the
    // id, and skips that when the scheduler is gone.
    refitScheduler_ = scheduler;
    refitId_ = scheduler->schedule([this, alive](double) {
        if (alive.lock()) screen().refitLoadingRow();
    });
    startFlow(true);
}

void UpdateMediator::startFlow(bool withChecks) {
    if (taskFlow) taskFlow->stop();
    taskFlow = std::make_shared<TaskFlow>("launcher");
    taskFlow->context = this;
    // The Windows target has no update steps.
    if (withChecks &&
        engine::Director::instance().getTargetPlatform() != engine::Director::TARGET_PLATFORM_WINDOWS) {
        taskFlow->push(std::make_shared<CheckUpdate>("checkUpdate"));
        taskFlow->push(std::make_shared<CheckDownload>("checkDownload"));
    }
    taskFlow->push(std::make_shared<SignIn>("signIn"));
    // Held weakly until the tick comes: if another startFlow() replaces this flow before then, the
    // lock fails and just the newer one starts.
    std::weak_ptr<TaskFlow> flow = taskFlow;
    callLater([flow] {
        if (auto f = flow.lock()) f->start();
    });
}

void UpdateMediator::onDestroy() {
    // The destructor calls this again after an explicit call; an empty alive_ marks the work as
    // done.
    if (!alive_) return;
    stopRefit();
    if (taskFlow) taskFlow->stop();
    taskFlow.reset();
    alive_.reset();
}

void UpdateMediator::stopRefit() {
    // SignIn and onDestroy() both come here, and the invalid id makes the second call do nothing.
    if (refitId_ == engine::Scheduler::INVALID_ID) return;
    if (auto scheduler = refitScheduler_.lock()) scheduler->unschedule(refitId_);
    refitId_ = engine::Scheduler::INVALID_ID;
}

void UpdateMediator::setLoadingText(const std::string& text) {
    screen().setLoadingText(text);
}

void UpdateMediator::fail(const std::string& text) {
    screen().setLoadingText(text);
    screen().showFailure(
        text, [this] { retry(); }, [this] { goOn(); });
}

void UpdateMediator::retry() {
    if (!alive_) return;
    screen().hideFailure();
    downloadInfo = nlohmann::json::object();
    startFlow(true);
}

void UpdateMediator::goOn() {
    if (!alive_) return;
    screen().hideFailure();
    engine::log("[UpdateMediator] going on with the installed content");
    // The new flow holds signIn alone, so patches not yet installed are left for a later check.
    startFlow(false);
}

}  // namespace korin
