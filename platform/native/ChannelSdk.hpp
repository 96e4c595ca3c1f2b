#pragma once
// The distribution channel's account services. This desktop build has no channel: every
// operation only logs and gives nothing back, as a switched-off SDK does. Events travel
// through the one event sink that the framework's bridge installs; they are queued and
// delivered on the frame loop, so a listener that calls login() again (the bridge does,
// after a cancel) never recurses.
//
// The test-facing side stands in for the channel: raise*() queue the events a real SDK
// would raise, and setFailing(true) makes login(), logout() and exit() answer with their
// failure events. The token is passed on to the sink and never written to the log.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korin {

struct ChannelRoleInfo {
    std::string serverID;
    std::string serverName;
    std::string gameRoleName;
    std::string gameRoleID;
    std::string gameRoleBalance;
    std::string vipLevel;
    std::string gameRoleLevel;
    std::string partyName;
};

class ChannelSdk {
public:
    // Event texts, shared with the framework's bridge.
    static constexpr const char* LOGIN_SUCCESS = "channel_login_success";
    static constexpr const char* LOGIN_CANCEL = "channel_login_cancel";
    static constexpr const char* LOGIN_FAILED = "channel_login_failed";
    static constexpr const char* LOGOUT_SUCCESS = "channel_logout_success";
    static constexpr const char* LOGOUT_FAILED = "channel_logout_failed";
    static constexpr const char* SWITCH_ACCOUNT = "channel_switch_account";
    // EXIT_SUCCESS itself is a macro of the C library, so this one member carries a suffix.
    static constexpr const char* EXIT_SUCCESS_EVENT = "channel_exit_success";
    static constexpr const char* EXIT_FAILED = "channel_exit_failed";

    // event text, then its arguments (user id, user name, token for the login events).
    using EventSink = std::function<void(const std::string& event, const std::vector<std::string>& args)>;

    static ChannelSdk& instance();

    void login();
    void logout();
    void exit();
    bool channelHasExitDialog();
    void updateRoleInfoWith(const ChannelRoleInfo& role, bool isNewRole);
    int channelType();
    std::string channelName();
    std::string channelVersion();
    std::string getConfigValue(const std::string& key);
    bool isFunctionTypeSupported(int type);
    void enterUserCenter();
    void enterCustomerCenter();
    void enterBBS();
    void showToolBar(int place);
    void hideToolBar();
    void setShowExitDialog(bool show);
    void enterNotice();
    std::string userId();
    // Final: from now on every operation above only logs that the SDK is disabled.
    void setDisable();
    bool isDisabled() const { return disabled_; }

    void setEventSink(EventSink sink) { sink_ = std::move(sink); }

    // Stand-in for the channel (tests, and a person trying the client).
    void raiseLoginSuccess(const std::string& uid, const std::string& name, const std::string& token);
    void raiseSwitchAccount(const std::string& uid, const std::string& name, const std::string& token);
    void raise(const std::string& event, std::vector<std::string> args = {});
    void setFailing(bool failing) { failing_ = failing; }
    // Forgets queued events and state (tests).
    void reset();

private:
    ChannelSdk();
    // Logs the operation; answers false when the SDK is disabled.
    bool enter(const char* operation);
    void deliver();

    bool disabled_ = false;
    bool failing_ = false;
    EventSink sink_;
    std::deque<std::pair<std::string, std::vector<std::string>>> queue_;
    int pollerId_ = 0;
};

}  // namespace korin
