/*
 * Answers account-service calls with a log line and an empty, zero or false result, and passes
 * events to a single sink from the frame loop. The operations go through enter(), which logs the
 * name and tells whether the SDK is still enabled; login(), logout() and exit() add a failure
 * event only while failing_ is set. raise() appends to queue_, and deliver(), registered as a
 * frame poller by the constructor, hands the events out in order of arrival.
 */
#include "platform/native/ChannelSdk.hpp"

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"

namespace korin {

ChannelSdk& ChannelSdk::instance() {
    static ChannelSdk sdk;
    return sdk;
}

ChannelSdk::ChannelSdk() {
    pollerId_ = engine::FramePollers::instance().add([this] { deliver(); });
}

// True means enabled, not that the operation succeeded: the failure events and the role log depend
// on it, while the fixed-value operations ignore it.
bool ChannelSdk::enter(const char* operation) {
    if (disabled_) {
        engine::log(std::string("[ChannelSdk] disabled: ") + operation);
        return false;
    }
    engine::log(std::string("[ChannelSdk] no channel on this platform: ") + operation);
    return true;
}

void ChannelSdk::login() {
    if (enter("login") && failing_) raise(LOGIN_FAILED);
}
void ChannelSdk::logout() {
    if (enter("logout") && failing_) raise(LOGOUT_FAILED);
}
void ChannelSdk::exit() {
    if (enter("exit") && failing_) raise(EXIT_FAILED);
}
bool ChannelSdk::channelHasExitDialog() {
    enter("channelHasExitDialog");
    return false;
}
void ChannelSdk::updateRoleInfoWith(const ChannelRoleInfo& role, bool isNewRole) {
    if (!enter("updateRoleInfoWith")) return;
    engine::log("[ChannelSdk] role " + role.gameRoleID + " on server " + role.serverID +
                (isNewRole ? " (new)" : ""));
}
int ChannelSdk::channelType() {
    enter("channelType");
    return 0;
}
std::string ChannelSdk::channelName() {
    enter("channelName");
    return "";
}
std::string ChannelSdk::channelVersion() {
    enter("channelVersion");
    return "";
}
std::string ChannelSdk::getConfigValue(const std::string&) {
    enter("getConfigValue");
    return "";
}
bool ChannelSdk::isFunctionTypeSupported(int) {
    enter("isFunctionTypeSupported");
    return false;
}
void ChannelSdk::enterUserCenter() {
    enter("enterUserCenter");
}
void ChannelSdk::enterCustomerCenter() {
    enter("enterCustomerCenter");
}
void ChannelSdk::enterBBS() {
    enter("enterBBS");
}
void ChannelSdk::showToolBar(int) {
    enter("showToolBar");
}
void ChannelSdk::hideToolBar() {
    enter("hideToolBar");
}
void ChannelSdk::setShowExitDialog(bool) {
    enter("setShowExitDialog");
}
void ChannelSdk::enterNotice() {
    enter("enterNotice");
}
std::string ChannelSdk::userId() {
    enter("userId");
    return "";
}

void ChannelSdk::setDisable() {
    engine::log("[ChannelSdk] disabling the channel SDK");
    // The flag gates enter() alone: events already queued, or raised later, still reach the sink.
    disabled_ = true;
}

void ChannelSdk::raiseLoginSuccess(const std::string& uid, const std::string& name,
                                   const std::string& token) {
    raise(LOGIN_SUCCESS, {uid, name, token});
}

void ChannelSdk::raiseSwitchAccount(const std::string& uid, const std::string& name,
                                    const std::string& token) {
    raise(SWITCH_ACCOUNT, {uid, name, token});
}

void ChannelSdk::raise(const std::string& event, std::vector<std::string> args) {
    queue_.emplace_back(event, std::move(args));
}

void ChannelSdk::deliver() {
    // Only what was queued before this frame: events raised by a listener wait a frame.
    std::size_t count = queue_.size();
    // With two events queued and a listener raising a third, count starts at 2 and the third stays
    // queued. The empty test ends the loop when a listener calls reset().
    while (count-- > 0 && !queue_.empty()) {
        auto event = std::move(queue_.front());
        queue_.pop_front();
        // The copy keeps the running function alive if the listener installs another sink. With no
        // sink the event is dropped.
        EventSink sink = sink_;
        if (sink) sink(event.first, event.second);
    }
}

// The poller stays registered, so deliver() goes on serving events raised afterwards.
void ChannelSdk::reset() {
    queue_.clear();
    disabled_ = false;
    failing_ = false;
    sink_ = nullptr;
}

}  // namespace korin
