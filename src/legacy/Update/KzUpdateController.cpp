/*
 * Asks the web service on a timer whether the running game must update, and acts on the answer.
 * The cycle runs from check_activity_update through poll to on_reply. A reply that asks for
 * nothing or cannot be used arms the timer again, while a forced update or a non-empty list ends
 * the cycle there. The held list is walked later by reload_update_script, which looks up each
 * entry in the g_update_func table. The timer and request callbacks hold weak pointers, so neither
 * keeps the controller alive.
 */
#include "src/legacy/Update/KzUpdateController.hpp"

#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Json.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Update/KzUpdateHandler.hpp"

namespace {

const utility::Trace log_update("[KzUpdateController]");

std::string stored(const char* key) {
    return engine::UserDefault::instance().getStringForKey(key);
}

// The version goes into the query: keep it to the characters a version has, so a stored
// text can never change what the request asks for.
std::string query_escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Other bytes become % and two hex digits: '&' is 0x26, so c >> 4 gives 2, c & 15 gives 6 and
    // the output is %26. The loop variable is unsigned because a negative char would index outside
    // hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

void KzUpdateController::check_activity_update() {
    if (g_os == PLATFORM_IOS) return;
    // A pending timer goes first, so repeated calls push the poll back instead of stacking a
    // second one.
    if (check_update_timer_) KzTimerMng::del_timer(check_update_timer_);
    std::weak_ptr<KzUpdateController> weak = weak_from_this();
    check_update_timer_ = KzTimerMng::add_timer(UPDATE_CHECK_TIME, [weak](double) {
        auto self = weak.lock();
        if (!self) return;
        // Each arming polls once.
        KzTimerMng::del_timer(self->check_update_timer_);
        // Emptied before poll, so the next arming finds no spent timer to delete.
        self->check_update_timer_.reset();
        self->poll();
    });
}

void KzUpdateController::poll() {
    std::string version = stored("activity-version-code");
    // With no stored version the request asks as 1.0.0, so the query value is never empty.
    if (version.empty()) version = "1.0.0";
    std::weak_ptr<KzUpdateController> weak = weak_from_this();
    korin::HttpBridge::instance().request(Configure::get("URL_ACTIVTIY_UPDATE") + query_escape(version),
                                          [weak](int status, const std::string& body) {
                                              if (auto self = weak.lock()) self->on_reply(status, body);
                                          });
}

void KzUpdateController::on_reply(int status, const std::string& body) {
    if (status != 200) {
        check_activity_update();
        return;
    }
    // On Android the reply is dropped unparsed until Copy-Assets-Resource is stored as "true";
    // this holds back a forced update as well as a list.
    if (g_os == PLATFORM_ANDROID && stored("Copy-Assets-Resource") != "true") {
        check_activity_update();
        return;
    }
    auto parsed = korin::Json::parse(body);
    // A body that is not a version object counts as a failed poll.
    if (!parsed.ok() || !parsed.value->is_object()) {
        log_update("[ERR] the version reply is not a JSON object");
        check_activity_update();
        return;
    }
    const nlohmann::json& reply = *parsed.value;
    // The package version is tested before the list: a reply that has both starts the forced
    // update and its list is ignored. A missing or non-string current_version falls through to the
    // list.
    auto current = reply.find("current_version");
    if (current != reply.end() && current->is_string() &&
        KzUtil::version_compare(current->get<std::string>(), stored("common-version-code")) == 1) {
        force_update();
        return;
    }
    auto arr = reply.find("arr");
    if (arr != reply.end() && arr->is_array() && !arr->empty()) {
        auto path = reply.find("path");
        const std::string source = path != reply.end() && path->is_string() ? path->get<std::string>() : "";
        log_update("download root: " + source);
        korin::HttpBridge::instance().update_activity({{"source", source}, {"downlist", *arr}});
        // Held because each entry's version_id picks a handler in reload_update_script. No timer
        // is armed on this path.
        hotupdate_down_list_ = *arr;
        return;
    }
    check_activity_update();
}

void KzUpdateController::force_update() {
    KzAlert::create(
        "检测到有版本需要强制更新", ALERT_OK,
        [] {
            // The action captures nothing, so it does not depend on this controller, a member of
            // the session destroyed here first.
            destroy_session();
            if (auto& socket = g_socket()) socket->sys_restart();
            if (auto& center = g_center_socket()) center->sys_restart();
            korin::HttpBridge::instance().restart_to_update();
        },
        {}, std::string("更新"));
}

void KzUpdateController::reload_update_script() {
    // The reload comes before any lookup because it clears and refills the table; a handler found
    // earlier would be gone.
    ModuleRegistry::instance().reload(KzUpdateHandler::MODULE);
    if (!hotupdate_down_list_) return;
    const auto& table = g_update_func();
    for (const auto& entry : *hotupdate_down_list_) {
        if (!entry.is_object()) continue;
        auto id = entry.find("version_id");
        if (id == entry.end() || !id->is_string()) continue;
        auto handler = table.find(id->get<std::string>());
        if (handler != table.end() && handler->second) handler->second();
    }
}

void KzUpdateController::destroy() {
    if (check_update_timer_) KzTimerMng::del_timer(check_update_timer_);
    check_update_timer_.reset();
}

std::shared_ptr<KzUpdateController> kz_update_controller() {
    return KzSession::get<KzUpdateController>(KzUpdateController::MEMBER);
}

namespace {

struct FileMember {
    FileMember() { KzSession::file_member<KzUpdateController>(KzUpdateController::MEMBER); }
} file_member;

}  // namespace

static KzModuleRegistrar registrar("legacy.Update.KzUpdateController", [] { return std::any{}; });
