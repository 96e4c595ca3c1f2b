#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/ChannelSdk.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/Settings.hpp"
#include "tests/native/TempWritable.hpp"

namespace fs = std::filesystem;
using korin::Runtime;

TEST(Runtime, VersionIsKeptInTheStoreAndRelaunchIsARequest) {
    kztest::TempWritable temp;
    auto& runtime = Runtime::instance();
    EXPECT_EQ(runtime.getVersion(), 0);
    runtime.setVersion(3);
    EXPECT_EQ(runtime.getVersion(), 3);
    engine::UserDefault::instance().clear();
    engine::UserDefault::instance().load(temp.root().string() + "/UserDefault.json");
    EXPECT_EQ(runtime.getVersion(), 3) << "flushed to disk";

    std::vector<Runtime::LaunchRequest> seen;
    runtime.setLaunchHandler([&](Runtime::LaunchRequest r) { seen.push_back(r); });
    runtime.relaunch();
    EXPECT_EQ(runtime.takeLaunchRequest(), Runtime::LaunchRequest::Relaunch);
    EXPECT_EQ(runtime.takeLaunchRequest(), Runtime::LaunchRequest::None);
    runtime.restartToUpdate();
    EXPECT_EQ(seen, (std::vector<Runtime::LaunchRequest>{Runtime::LaunchRequest::Relaunch,
                                                         Runtime::LaunchRequest::Updater}));
    runtime.setLaunchHandler({});
    runtime.takeLaunchRequest();

    EXPECT_EQ(runtime.getPlatformCode(), 5);
    EXPECT_EQ(runtime.getCacheDir() + "/", engine::FileUtils::instance().writablePath());
}

TEST(Runtime, ImagePathOfFrameFiles) {
    kztest::TempWritable temp;
    const fs::path dir = fs::path(temp.content()) / "res/images/ui";
    fs::create_directories(dir);
    auto plist = [](const std::string& metadata) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/>"
               "<key>metadata</key><dict>" +
               metadata + "</dict></dict></plist>";
    };
    std::ofstream(dir / "named.plist") << plist(
        "<key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>sheet_a.png</string>");
    std::ofstream(dir / "real.plist") << plist(
        "<key>realTextureFileName</key><string>real.png</string>"
        "<key>textureFileName</key><string>other.pvr</string>");
    std::ofstream(dir / "bare.plist") << plist("<key>format</key><integer>2</integer>");
    std::ofstream(dir / "broken.plist") << "<plist><dict><key>metadata";

    auto& runtime = Runtime::instance();
    runtime.clearImagePathCache();
    struct Case {
        std::string path, texture;
    };
    const std::vector<Case> cases = {
        {"res/images/ui/named.plist", "res/images/ui/sheet_a.png"},
        {"res/images/ui/real.plist", "res/images/ui/real.png"},
        {"res/images/ui/bare.plist", "res/images/ui/bare.png"},
        {"res/images/ui/broken.plist", "res/images/ui/broken.png"},
        {"res/images/ui/absent.plist", "res/images/ui/absent.png"},
        {"res/images/ui/sheet_a.png", "res/images/ui/sheet_a.png"},
        {"res/images/x.plist.png", "res/images/x.plist.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(runtime.getImagePath(c.path), c.texture) << c.path;
    runtime.clearImagePathCache();
}

TEST(Settings, LaterSourcesOverrideEarlierOnes) {
    auto& s = korin::Settings::instance();
    s.resetToDefaults();
    EXPECT_EQ(s.get("protocol_key").size(), 32u);
    EXPECT_EQ(s.getInt("socket_connect_timeout_ms", 0), 10000);

    kztest::TempWritable temp;
    const std::string file = (temp.root() / "kz.conf").string();
    std::ofstream(file)
        << "# comment\nweb_root = http://file/\nhttp_timeout_ms=500\nnot a setting secret123\n";
    engine::LogCapture log;
    ASSERT_TRUE(s.loadFile(file));
    EXPECT_FALSE(log.contains("secret123")) << "a malformed line is named by number only";
    EXPECT_EQ(s.get("web_root"), "http://file/");
    EXPECT_EQ(s.getInt("http_timeout_ms", 0), 500);

    ::setenv("KZ_WEB_ROOT", "http://env/", 1);
    s.loadEnvironment();
    ::unsetenv("KZ_WEB_ROOT");
    EXPECT_EQ(s.get("web_root"), "http://env/");

    const char* argv[] = {"kzclient", "--web_root=http://arg/", "--http_timeout_ms=abc", "plain"};
    s.loadArguments(4, argv);
    EXPECT_EQ(s.get("web_root"), "http://arg/");
    EXPECT_EQ(s.getInt("http_timeout_ms", 42), 42) << "not a number: the fallback";
    EXPECT_FALSE(s.loadFile((temp.root() / "absent.conf").string()));
    s.resetToDefaults();
}

TEST(Md5, DigestsAreLowerCaseHex) {
    EXPECT_EQ(korin::strmd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(korin::strmd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(korin::strmd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    kztest::TempWritable temp;
    const std::string text(200000, 'q');
    std::ofstream(temp.root() / "f.bin", std::ios::binary) << text;
    EXPECT_EQ(korin::md5File((temp.root() / "f.bin").string()), korin::strmd5(text));
    EXPECT_FALSE(korin::md5File((temp.root() / "none").string()).has_value());
}

class ChannelSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk.reset();
        sdk.setEventSink([this](const std::string& e, const std::vector<std::string>& args) {
            events.emplace_back(e, args);
        });
    }
    void TearDown() override { sdk.reset(); }
    korin::ChannelSdk& sdk = korin::ChannelSdk::instance();
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
};

TEST_F(ChannelSdkTest, RaisedEventsArriveOnTheFrameLoopAndTheTokenIsNeverLogged) {
    engine::LogCapture log;
    sdk.raiseLoginSuccess("u1", "小明", "tok-secret");
    sdk.raise(korin::ChannelSdk::LOGOUT_SUCCESS);
    EXPECT_TRUE(events.empty());
    engine::FramePollers::instance().runAll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, korin::ChannelSdk::LOGIN_SUCCESS);
    EXPECT_EQ(events[0].second, (std::vector<std::string>{"u1", "小明", "tok-secret"}));
    EXPECT_EQ(events[1].first, korin::ChannelSdk::LOGOUT_SUCCESS);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("tok-secret"), std::string::npos);
}

TEST_F(ChannelSdkTest, FailingLoginRetriedFromItsListenerDoesNotRecurse) {
    sdk.setFailing(true);
    int failures = 0;
    sdk.setEventSink([&](const std::string& e, const std::vector<std::string>&) {
        if (e == korin::ChannelSdk::LOGIN_FAILED) {
            ++failures;
            sdk.login();  // what the bridge does after a failed login
        }
    });
    sdk.login();
    for (int frame = 1; frame <= 3; ++frame) {
        engine::FramePollers::instance().runAll();
        EXPECT_EQ(failures, frame) << "one failure per frame";
    }
    sdk.logout();
    sdk.exit();
}

TEST_F(ChannelSdkTest, DisabledOperationsOnlyLogButEventsStillFlow) {
    sdk.setFailing(true);
    sdk.setDisable();
    engine::LogCapture log;
    sdk.login();
    EXPECT_EQ(sdk.channelType(), 0);
    EXPECT_TRUE(log.contains("disabled"));
    engine::FramePollers::instance().runAll();
    EXPECT_TRUE(events.empty()) << "a disabled SDK raises nothing itself";
    sdk.raise(korin::ChannelSdk::EXIT_SUCCESS_EVENT);
    engine::FramePollers::instance().runAll();
    ASSERT_EQ(events.size(), 1u);
}
