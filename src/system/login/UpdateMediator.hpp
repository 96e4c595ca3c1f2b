#pragma once
// The launch screen's mediator: it runs the task flow "launcher" (version check, the
// downloads of every newer patch, then the hand-over to the game layer) and shows its
// progress on the screen.
//
// Failures never leave the screen stuck: a version request that fails, a version list that
// is not a JSON object with "path" and "arr", and a download error show what failed with a
// retry (a fresh flow from the version check) and a way on with the installed content (the
// hand-over alone).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/core/Scheduler.hpp"
#include "src/korin/TaskFlow.hpp"
#include "src/korin/app/Mediator.hpp"
#include "src/system/login/UpdateScreen.hpp"

namespace korin {

class UpdateMediator : public Mediator {
public:
    // Failure texts shown on the screen.
    static constexpr const char* TEXT_CHECK_FAILED = "无法获取更新列表，请检查网络";
    static constexpr const char* TEXT_BAD_LIST = "更新列表有误";
    static constexpr const char* TEXT_DOWNLOAD_FAILED = "下载更新失败";

    UpdateMediator() = default;
    ~UpdateMediator() override;

    // The update module: files the view class "UpdateUI" and the class "UpdateMediator", and
    // binds the mediator to the view class (once per application object).
    static void registerModule();
    UpdateMediator(const UpdateMediator&) = delete;
    UpdateMediator& operator=(const UpdateMediator&) = delete;

    // The screen it drives; without one, onCreate() takes its view.
    void setScreen(std::shared_ptr<UpdateScreen> screen) { screen_ = std::move(screen); }
    UpdateScreen& screen() { return *screen_; }

    // Builds the flow "launcher" and starts it on the next tick; re-fits the loading row
    // every frame until the hand-over.
    void onCreate() override;
    // Stops the flow and every callback of the mediator (the view left the stage).
    void onDestroy() override;

    void setLoadingText(const std::string& text);

    // Shows the failure with its two choices; the flow stays where it failed.
    void fail(const std::string& text);
    // A fresh flow from the version check (the installed version may have moved on).
    void retry();
    // The hand-over with the installed content.
    void goOn();
    // Called by the hand-over: the loading row no longer needs re-fitting.
    void stopRefit();

    // Korin's next-tick call, skipped when the mediator has been destroyed by then.
    void callLater(std::function<void()> fn);

    // The decoded version list; an empty object until the check answers.
    nlohmann::json downloadInfo = nlohmann::json::object();
    std::shared_ptr<TaskFlow> taskFlow;

    // The mediator of a task of the flow "launcher" (its root's context).
    static UpdateMediator* of(const Task& task);

private:
    void startFlow(bool withChecks);

    std::shared_ptr<UpdateScreen> screen_;
    std::weak_ptr<engine::Scheduler> refitScheduler_;
    engine::ScheduleId refitId_ = engine::Scheduler::INVALID_ID;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace korin
