#include <gtest/gtest.h>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/korin/warn/Warn.hpp"

namespace {

using korin::sdk::ChannelOperations;
using korin::sdk::ChannelSdk;

// A channel that records the operations called and answers a chosen type.
struct FakeChannel {
    int logins = 0;
    int type = 7;
    ChannelOperations operations() {
        ChannelOperations o = ChannelOperations::of(korin::ChannelSdk::instance());
        o.login = [this] { ++logins; };
        o.channelType = [this] { return type; };
        o.channelName = [] { return std::string("fake"); };
        return o;
    }
};

class ChannelSdkBridge : public ::testing::Test {
protected:
    void SetUp() override { korin::Warn::loadWords("ab"); }
    void TearDown() override { korin::Warn::load(); }
    FakeChannel channel;
};

TEST_F(ChannelSdkBridge, EveryOperationMustExist) {
    const char* names[] = {"login", "exit", "updateRoleInfoWith", "userId"};
    for (const char* name : names) {
        ChannelOperations o = channel.operations();
        if (std::string(name) == "login") o.login = nullptr;
        if (std::string(name) == "exit") o.exit = nullptr;
        if (std::string(name) == "updateRoleInfoWith") o.updateRoleInfoWith = nullptr;
        if (std::string(name) == "userId") o.userId = nullptr;
        try {
            ChannelSdk::load(o);
            ADD_FAILURE() << name << " was not required";
        } catch (const korin::AssertionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ChannelSdk.") + name + " missing");
        }
    }
    EXPECT_NO_THROW(ChannelSdk::load(channel.operations()));
}

TEST_F(ChannelSdkBridge, CancelledOrFailedLoginReopensTheLoginEveryTime) {
    auto sdk = ChannelSdk::load(channel.operations());
    sdk->deliver(ChannelSdk::LOGIN_CANCEL, {});
    sdk->deliver(ChannelSdk::LOGIN_CANCEL, {});
    sdk->deliver(ChannelSdk::LOGIN_FAILED, {});
    EXPECT_EQ(channel.logins, 3);
}

TEST_F(ChannelSdkBridge, LoginLogsUserButNeverTheTokenAndSwitchesTheFilterByType) {
    struct Row {
        int type;
        bool filtered;
    };
    for (Row row : {Row{14, true}, Row{3, false}}) {
        korin::Warn::loadWords("ab");
        channel.type = row.type;
        auto sdk = ChannelSdk::load(channel.operations());
        std::vector<std::string> seen;
        sdk->addEventListener(ChannelSdk::LOGIN_SUCCESS, korin::Listener([&](const korin::Event& e) {
                                  seen.push_back(e.arg<std::string>(2));
                              }));
        engine::LogCapture log;
        sdk->deliver(ChannelSdk::LOGIN_SUCCESS, {"u-42", "悟空", "s3cret-t0ken"});
        EXPECT_TRUE(log.contains("u-42"));
        EXPECT_TRUE(log.contains("悟空"));
        EXPECT_TRUE(log.contains("channel: name=fake, type=" + std::to_string(row.type)));
        EXPECT_FALSE(log.contains("s3cret-t0ken"));
        // Later listeners still get the token.
        EXPECT_EQ(seen, std::vector<std::string>{"s3cret-t0ken"});
        EXPECT_EQ(korin::Warn::hasWarning("xab"), row.filtered) << row.type;
        EXPECT_EQ(korin::Warn::createNoWarning("xab"), row.filtered ? "x**" : "xab") << row.type;
    }
}

TEST_F(ChannelSdkBridge, DisabledBridgeOnlyLogsButStillDispatches) {
    auto sdk = ChannelSdk::load(channel.operations());
    sdk->setDisable();
    EXPECT_TRUE(sdk->isDisabled());
    engine::LogCapture log;
    sdk->login();
    EXPECT_EQ(channel.logins, 0);
    EXPECT_TRUE(log.contains("sdk is disabled: login"));
    EXPECT_EQ(sdk->channelType(), 0);
    EXPECT_EQ(sdk->userId(), "");
    EXPECT_FALSE(sdk->channelHasExitDialog());
    sdk->setDisable();
    EXPECT_TRUE(log.contains("sdk is disabled: setDisable"));

    int calls = 0;
    sdk->addEventListener(ChannelSdk::LOGOUT_SUCCESS, korin::Listener([&](const korin::Event&) { ++calls; }));
    sdk->deliver(ChannelSdk::LOGOUT_SUCCESS, {});
    EXPECT_EQ(calls, 1);
}

// The bridge over this platform's native object: native events arrive on the frame loop.
TEST_F(ChannelSdkBridge, NativeEventsReachTheInstance) {
    auto& native = korin::ChannelSdk::instance();
    auto& sdk = ChannelSdk::instance();
    std::vector<std::string> users;
    korin::Listener listener([&](const korin::Event& e) { users.push_back(e.arg<std::string>(1)); });
    sdk.addEventListener(ChannelSdk::SWITCH_ACCOUNT, listener);
    native.raiseSwitchAccount("9", "八戒", "tok");
    EXPECT_TRUE(users.empty());
    engine::FramePollers::instance().runAll();
    EXPECT_EQ(users, std::vector<std::string>{"八戒"});
    sdk.removeEventListener(ChannelSdk::SWITCH_ACCOUNT, listener);
}

}  // namespace
