/*
 * Forwards channel operations to the native object through a table of functions and brings the
 * native events back as dispatched events. The first call of instance fills the table from the
 * native object, has load check it and attach the login reactions, and last installs the event
 * sink that feeds deliver. Disabling swaps the table's entries for logging stubs, so callers keep
 * the same methods before and after.
 */
#include "src/korin/sdk/ChannelSdk.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/korin/warn/Warn.hpp"

namespace korin::sdk {
namespace {

void logLine(const std::string& line) {
    engine::log("[ChannelSdk] " + line);
}

// A stub for an operation of the disabled SDK: logs, answers the type's empty value.
template <class R, class... A>
std::function<R(A...)> disabledStub(std::function<R(A...)>& /*type*/, const char* name) {
    // R() is false for bool, 0 for int, an empty text for std::string and nothing for void. The
    // stub keeps only the pointer to the name, so the name must outlive it; eachOperation passes
    // literals.
    return [name](A...) -> R {
        logLine(std::string("sdk is disabled: ") + name);
        return R();
    };
}

template <class F>
void requireOperation(const F& fn, const char* name) {
    kzAssert(static_cast<bool>(fn), std::string("ChannelSdk.") + name + " missing");
}

// Applies fn(member, name) to every operation of the table, in table order.
template <class Fn>
void eachOperation(ChannelOperations& o, Fn&& fn) {
    // Both the check in load and the stubbing in disable walk this list. An operation added to the
    // table but not here would be neither checked for presence nor switched off.
    fn(o.login, "login");
    fn(o.logout, "logout");
    fn(o.exit, "exit");
    fn(o.channelHasExitDialog, "channelHasExitDialog");
    fn(o.updateRoleInfoWith, "updateRoleInfoWith");
    fn(o.channelType, "channelType");
    fn(o.channelName, "channelName");
    fn(o.channelVersion, "channelVersion");
    fn(o.getConfigValue, "getConfigValue");
    fn(o.isFunctionTypeSupported, "isFunctionTypeSupported");
    fn(o.enterUserCenter, "enterUserCenter");
    fn(o.enterCustomerCenter, "enterCustomerCenter");
    fn(o.enterBBS, "enterBBS");
    fn(o.showToolBar, "showToolBar");
    fn(o.hideToolBar, "hideToolBar");
    fn(o.setShowExitDialog, "setShowExitDialog");
    fn(o.enterNotice, "enterNotice");
    fn(o.userId, "userId");
}

}  // namespace

// Within this namespace a plain ChannelSdk is the bridge, so the native class needs its korin::
// prefix. Each function holds the native object by reference, which must therefore outlive the
// table.
ChannelOperations ChannelOperations::of(korin::ChannelSdk& n) {
    ChannelOperations o;
    o.login = [&n] { n.login(); };
    o.logout = [&n] { n.logout(); };
    o.exit = [&n] { n.exit(); };
    o.channelHasExitDialog = [&n] { return n.channelHasExitDialog(); };
    o.updateRoleInfoWith = [&n](const ChannelRoleInfo& role, bool isNew) {
        n.updateRoleInfoWith(role, isNew);
    };
    o.channelType = [&n] { return n.channelType(); };
    o.channelName = [&n] { return n.channelName(); };
    o.channelVersion = [&n] { return n.channelVersion(); };
    o.getConfigValue = [&n](const std::string& key) { return n.getConfigValue(key); };
    o.isFunctionTypeSupported = [&n](int type) { return n.isFunctionTypeSupported(type); };
    o.enterUserCenter = [&n] { n.enterUserCenter(); };
    o.enterCustomerCenter = [&n] { n.enterCustomerCenter(); };
    o.enterBBS = [&n] { n.enterBBS(); };
    o.showToolBar = [&n](int place) { n.showToolBar(place); };
    o.hideToolBar = [&n] { n.hideToolBar(); };
    o.setShowExitDialog = [&n](bool show) { n.setShowExitDialog(show); };
    o.enterNotice = [&n] { n.enterNotice(); };
    o.userId = [&n] { return n.userId(); };
    return o;
}

ChannelSdk::ChannelSdk(ChannelOperations operations) : ops_(std::move(operations)) {
    // setDisable calls through this member, so disable can later exchange it for a stub like the
    // operations.
    disable_ = [this] { disable(); };
}

std::shared_ptr<ChannelSdk> ChannelSdk::load(ChannelOperations operations) {
    // Checked before the table is moved into a bridge, so login and the other forwarding methods
    // can call their entries without testing them.
    eachOperation(operations, [](auto& fn, const char* name) { requireOperation(fn, name); });
    std::shared_ptr<ChannelSdk> sdk(new ChannelSdk(std::move(operations)));
    // The listeners hold a plain pointer: a shared one kept by the bridge's own listeners would
    // make it own itself and never be freed.
    ChannelSdk* self = sdk.get();
    self->addEventListener(LOGIN_SUCCESS, Listener([self](const Event& e) { self->onLoginSuccess(e); }),
                           self);
    self->addEventListener(LOGIN_CANCEL, Listener([self](const Event&) { self->login(); }), self);
    self->addEventListener(LOGIN_FAILED, Listener([self](const Event&) { self->login(); }), self);
    return sdk;
}

ChannelSdk& ChannelSdk::instance() {
    static std::shared_ptr<ChannelSdk> sdk = [] {
        auto& native = korin::ChannelSdk::instance();
        auto loaded = load(ChannelOperations::of(native));
        ChannelSdk* self = loaded.get();
        // The sink is installed after load, so the login reactions are registered before the first
        // native event arrives. The plain pointer stays good because the static above holds the
        // bridge until the program ends.
        native.setEventSink([self](const std::string& event, const std::vector<std::string>& args) {
            self->deliver(event, args);
        });
        return loaded;
    }();
    return *sdk;
}

void ChannelSdk::deliver(const std::string& event, const std::vector<std::string>& args) {
    Args values;
    values.reserve(args.size());
    for (const auto& a : args) values.emplace_back(a);
    dispatchEvent(event, std::move(values));
}

void ChannelSdk::onLoginSuccess(const Event& event) {
    // An event with fewer arguments, or another type in these places, gives null here and an empty
    // text in the log line.
    const std::string* uid = event.tryArg<std::string>(0);
    const std::string* name = event.tryArg<std::string>(1);
    // The token (argument 2) is a credential: it is passed on to listeners, never logged.
    logLine("login success: uid=" + (uid ? *uid : std::string()) +
            ", name=" + (name ? *name : std::string()));
    const int type = channelType();
    logLine("channel: name=" + channelName() + ", type=" + std::to_string(type));
    if (type != kFilteredChannelType) {
        // These replacements act on every caller of Warn: no text is reported, and each text comes
        // back unchanged.
        Warn::hasWarning = [](const std::string&) { return false; };
        Warn::createNoWarning = [](const std::string& text) { return text; };
    }
}

void ChannelSdk::disable() {
    logLine("disabling the sdk bridge");
    disabled_ = true;
    eachOperation(ops_, [](auto& fn, const char* name) { fn = disabledStub(fn, name); });
    disable_ = [] { logLine("sdk is disabled: setDisable"); };
}

}  // namespace korin::sdk
