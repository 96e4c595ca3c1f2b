#pragma once
// The program's bridge to the distribution channel's SDK. It is an event dispatcher over
// the native channel object: the native layer's events (login results, logout, account
// switch, exit dialog) are dispatched here under the texts below, with user id, user name
// and token (texts) after the login events. Operations go to the native object through a
// table of functions, so that setDisable can replace them all by logging stubs.
//
// On load the bridge checks that every operation exists and registers its own reactions:
// a successful login logs the user id and name (never the token) and, on any channel type
// but 14, switches the word filter off for the rest of the run; a cancelled or failed login
// reopens the channel login.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/ChannelSdk.hpp"
#include "src/korin/EventDispatcher.hpp"

namespace korin::sdk {

// The native object's operations, one function each.
struct ChannelOperations {
    std::function<void()> login;
    std::function<void()> logout;
    std::function<void()> exit;
    std::function<bool()> channelHasExitDialog;
    std::function<void(const ChannelRoleInfo&, bool isNewRole)> updateRoleInfoWith;
    std::function<int()> channelType;
    std::function<std::string()> channelName;
    std::function<std::string()> channelVersion;
    std::function<std::string(const std::string& key)> getConfigValue;
    std::function<bool(int type)> isFunctionTypeSupported;
    std::function<void()> enterUserCenter;
    std::function<void()> enterCustomerCenter;
    std::function<void()> enterBBS;
    std::function<void(int place)> showToolBar;
    std::function<void()> hideToolBar;
    std::function<void(bool show)> setShowExitDialog;
    std::function<void()> enterNotice;
    std::function<std::string()> userId;

    // The operations of the native channel object of this platform.
    static ChannelOperations of(korin::ChannelSdk& native);
};

class ChannelSdk : public EventDispatcher {
public:
    static constexpr const char* LOGIN_SUCCESS = korin::ChannelSdk::LOGIN_SUCCESS;
    static constexpr const char* LOGIN_CANCEL = korin::ChannelSdk::LOGIN_CANCEL;
    static constexpr const char* LOGIN_FAILED = korin::ChannelSdk::LOGIN_FAILED;
    static constexpr const char* LOGOUT_SUCCESS = korin::ChannelSdk::LOGOUT_SUCCESS;
    static constexpr const char* LOGOUT_FAILED = korin::ChannelSdk::LOGOUT_FAILED;
    static constexpr const char* SWITCH_ACCOUNT = korin::ChannelSdk::SWITCH_ACCOUNT;
    // EXIT_SUCCESS is a macro of the C library.
    static constexpr const char* EXIT_SUCCESS_EVENT = korin::ChannelSdk::EXIT_SUCCESS_EVENT;
    static constexpr const char* EXIT_FAILED = korin::ChannelSdk::EXIT_FAILED;
    // The channel type on which the word filter stays in force after a login.
    static constexpr int kFilteredChannelType = 14;

    // The bridge over the native object; loaded on first use.
    static ChannelSdk& instance();
    // Loads a bridge over the given operations: asserts "ChannelSdk.<operation> missing" for
    // an absent one, then registers the bridge's own listeners. The native layer's events
    // reach the bridge through the native object's event sink (instance() installs it).
    static std::shared_ptr<ChannelSdk> load(ChannelOperations operations);

    void login() { ops_.login(); }
    void logout() { ops_.logout(); }
    void exit() { ops_.exit(); }
    bool channelHasExitDialog() { return ops_.channelHasExitDialog(); }
    void updateRoleInfoWith(const ChannelRoleInfo& role, bool isNewRole) {
        ops_.updateRoleInfoWith(role, isNewRole);
    }
    int channelType() { return ops_.channelType(); }
    std::string channelName() { return ops_.channelName(); }
    std::string channelVersion() { return ops_.channelVersion(); }
    std::string getConfigValue(const std::string& key) { return ops_.getConfigValue(key); }
    bool isFunctionTypeSupported(int type) { return ops_.isFunctionTypeSupported(type); }
    void enterUserCenter() { ops_.enterUserCenter(); }
    void enterCustomerCenter() { ops_.enterCustomerCenter(); }
    void enterBBS() { ops_.enterBBS(); }
    void showToolBar(int place) { ops_.showToolBar(place); }
    void hideToolBar() { ops_.hideToolBar(); }
    void setShowExitDialog(bool show) { ops_.setShowExitDialog(show); }
    void enterNotice() { ops_.enterNotice(); }
    std::string userId() { return ops_.userId(); }

    // Final: every operation above, and setDisable itself, becomes a stub that only logs
    // and gives nothing back. Listeners and dispatching keep working.
    void setDisable() { disable_(); }
    bool isDisabled() const { return disabled_; }

    // Dispatches a native event with its text arguments.
    void deliver(const std::string& event, const std::vector<std::string>& args);

private:
    explicit ChannelSdk(ChannelOperations operations);
    void disable();
    void onLoginSuccess(const Event& event);

    ChannelOperations ops_;
    std::function<void()> disable_;
    bool disabled_ = false;
};

}  // namespace korin::sdk
