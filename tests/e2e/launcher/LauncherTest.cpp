// The launch screen as a player meets it: the whole client against the stand-in servers,
// driven by taps on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/Runtime.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/korin/display/UIScene.hpp"
#include "src/system/login/UpdateMediator.hpp"
#include "src/system/login/UpdateUI.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"

namespace {

namespace fs = std::filesystem;

// The game layer's boot ends with this trace: the launcher has handed over.
constexpr const char* HANDED_OVER = "platform code:";

class Launcher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.start()) << servers.error(); }

    std::shared_ptr<korin::UpdateUI> view() {
        auto scene = korin::Korin::exists() ? korin::Korin::instance().topScene() : nullptr;
        return scene ? std::dynamic_pointer_cast<korin::UpdateUI>(scene->view) : nullptr;
    }
    ::testing::AssertionResult failureShown() {
        return client.runUntil([&] { return view() && view()->failureShown(); },
                               "the launcher's failure row");
    }
    int installedVersion() { return korin::Runtime::instance().getVersion(); }
    int countLines(const std::string& fragment) {
        int n = 0;
        for (const auto& line : client.logLines()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
};

TEST_F(Launcher, DownloadsEveryPatchInOrderRelaunchesAndHandsOver) {
    ASSERT_TRUE(client.boot(servers.webRoot()));
    const std::regex downloading(R"(正在下载中\.\.\.\(\d+/\d+K\))");
    ASSERT_TRUE(
        client.runUntil([&] { return view() && std::regex_match(view()->loadingText(), downloading); },
                        "the first download's kilobyte text"));
    ASSERT_TRUE(client.screenshot("launcher-download"));
    ASSERT_TRUE(client.waitForLog(HANDED_OVER));
    EXPECT_EQ(installedVersion(), 3);
    EXPECT_TRUE(client.logged("[Runtime] relaunch requested"));
    EXPECT_TRUE(client.logged("version.php?version=3&platform=android"));
    for (const char* patch : {"content_1.txt", "content_2.txt", "content_3.txt"})
        EXPECT_TRUE(fs::exists(fs::path(client.writable().content()) / "patch_notes" / patch)) << patch;
}

TEST_F(Launcher, RefusedWebServiceOffersRetryAndGoOnByTouch) {
    servers.stopWebService();
    ASSERT_TRUE(client.boot(servers.webRoot()));
    ASSERT_TRUE(failureShown());
    EXPECT_EQ(view()->loadingText(), korin::UpdateMediator::TEXT_CHECK_FAILED);
    ASSERT_TRUE(client.screenshot("launcher-failure"));

    // Retry runs the check again: a second request, refused again, the failure again.
    const int checks = countLines("version.php?version=0");
    ASSERT_TRUE(client.tapCaption("重试"));
    ASSERT_TRUE(
        client.runUntil([&] { return countLines("version.php?version=0") > checks; }, "a second check"));
    ASSERT_TRUE(failureShown());

    ASSERT_TRUE(client.tapCaption("进入游戏"));
    ASSERT_TRUE(client.waitForLog(HANDED_OVER));
    EXPECT_EQ(installedVersion(), 0);
}

// Patch 2's archive is gone from the service: patch 1 installs, the downloads stop before
// patch 2 with the failure shown. With the archive back, a tap on retry installs 2 and 3 and
// the launcher starts again on the new content.
TEST_F(Launcher, MissingArchiveStopsAtVersionOneUntilRetryFindsItBack) {
    const fs::path archive = servers.webData() / "patches/content_2.zip";
    const fs::path away = servers.webData() / "content_2.zip.away";
    fs::rename(archive, away);
    ASSERT_TRUE(client.boot(servers.webRoot()));
    ASSERT_TRUE(failureShown());
    EXPECT_EQ(view()->loadingText(), korin::UpdateMediator::TEXT_BAD_LIST);
    EXPECT_EQ(installedVersion(), 1);
    EXPECT_TRUE(client.logged("cannot install list entry content_2.zip"));
    EXPECT_FALSE(client.logged("download content_3.zip"));
    EXPECT_FALSE(client.logged("relaunch requested"));

    fs::rename(away, archive);
    ASSERT_TRUE(client.tapCaption("重试"));
    ASSERT_TRUE(client.waitForLog("[Runtime] relaunch requested"));
    EXPECT_EQ(installedVersion(), 3);
    ASSERT_TRUE(client.waitForLog(HANDED_OVER));
    for (const char* patch : {"content_1.txt", "content_2.txt", "content_3.txt"})
        EXPECT_TRUE(fs::exists(fs::path(client.writable().content()) / "patch_notes" / patch)) << patch;
}

}  // namespace
