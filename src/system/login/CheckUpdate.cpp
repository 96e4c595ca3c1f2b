/*
 * Sends one GET for the version list and, when the answer is well formed, stores it in the
 * mediator and completes, so that the flow's next task can read it. A failure goes to the
 * mediator's fail() without complete(), which holds the flow at this step until retry or go-on
 * replaces it. The request id links start() and stop(): nonzero means that an answer is still
 * awaited.
 */
#include "src/system/login/CheckUpdate.hpp"

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/HttpClient.hpp"
#include "platform/native/Json.hpp"
#include "src/config.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/GameLayerStart.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace korin {

CheckUpdate::~CheckUpdate() {
    stop();
}

// The first fault found is the one named: {"path": 1} gives the "path" text although "arr" is
// absent too. The entries of "arr" are not looked at here; CheckDownload::read() judges them one
// by one.
std::string CheckUpdate::validate(const nlohmann::json& body) {
    if (!body.is_object()) return "not an object";
    if (!body.contains("path") || !body["path"].is_string()) return "no text \"path\"";
    if (!body.contains("arr") || !body["arr"].is_array()) return "no list \"arr\"";
    return "";
}

void CheckUpdate::start() {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    mediator->setLoadingText("正在检查更新...");
    mediator->screen().changeProgressTo(20, 0.2);

    // The platform parameter is "android" on every device.
    const std::string url = config::formatUrl(config::current().URL_VERSION,
                                              {std::to_string(Korin::instance().getVersion()), "android"});
    engine::log("http request: " + url);
    std::weak_ptr<Object> weak = weak_from_this();
    requestId_ = HttpClient::instance().get(url, [this, weak](int status, const std::string& body) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before anything else, so that a later stop() does not cancel a request that has
        // already been answered.
        requestId_ = 0;
        UpdateMediator* m = UpdateMediator::of(*this);
        if (!m) return;
        if (status != 200) {
            engine::log("can't get update list");
            m->fail(UpdateMediator::TEXT_CHECK_FAILED);
            return;
        }
        engine::log("http response: " + body);
        JsonResult parsed = Json::parse(body);
        const std::string error = parsed ? validate(*parsed.value) : parsed.error;
        if (!error.empty()) {
            engine::log("[ERR] [CheckUpdate] bad update list: " + error);
            m->fail(UpdateMediator::TEXT_BAD_LIST);
            return;
        }
        m->downloadInfo = std::move(*parsed.value);
        complete();
    });
    // Once the frame loop waits for the answer, the game layer may begin on its first screen.
    engine::FramePollers::instance().runWhenIdle([] { GameLayerStart::prepare(); });
}

void CheckUpdate::stop() {
    if (requestId_ != 0) HttpClient::instance().cancel(requestId_);
    requestId_ = 0;
}

}  // namespace korin
