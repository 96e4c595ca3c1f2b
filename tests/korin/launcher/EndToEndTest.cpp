// The program's start headless, as main() runs it: the entry module, the launch scene built
// from its layout record, and the launcher against the local web service with its shipped
// data (versions "3", 1 and 2; the player has version 1 installed).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/backend/ClientBackend.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/HttpClient.hpp"
#include "platform/native/Settings.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/UIProgress.hpp"
#include "src/korin/display/ui.hpp"
#include "src/main.hpp"
#include "src/system/login/Download.hpp"
#include "src/system/login/GameLayerStart.hpp"
#include "src/system/login/UpdateUI.hpp"
#include "tests/native/TempWritable.hpp"
#include "tools/webservice/WebService.hpp"

namespace {

namespace fs = std::filesystem;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(service.start(0), 0);
        korin::Settings::instance().set("web_root", service.rootUrl());
        korin::Runtime::instance().takeLaunchRequest();
        korin::GameLayerStart::set([this] { ++handOvers; });
        korin::Runtime::instance().setVersion(1);
        entry::load();
    }
    void TearDown() override {
        service.stop();
        korin::Runtime::instance().setLaunchHandler(nullptr);
        korin::Korin::destroy();
        korin::GameLayerStart::set(nullptr);
        korin::Settings::instance().resetToDefaults();
    }

    std::shared_ptr<korin::UpdateUI> view() {
        auto scene = korin::Korin::instance().topScene();
        return scene ? std::dynamic_pointer_cast<korin::UpdateUI>(scene->view) : nullptr;
    }
    // Frames until the condition holds; false after ten seconds of wall time.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(1.0 / 60);
            korin::HttpClient::instance().wait(1);
        }
        return true;
    }

    tools::WebService service{fs::path(KZ_SOURCE_DIR) / "tools/webservice/data"};
    kztest::TempWritable writable;
    engine::TestDriver driver;
    int handOvers = 0;
};

TEST_F(EndToEnd, LaunchScreenDownloadsRelaunchesAndHandsOver) {
    engine::LogCapture log;
    entry::main();
    auto first = view();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(korin::Korin::instance().topScene()->name, "update");
    auto bar = korin::display::ui::field<korin::display::UIProgress>(*first, "progress");
    ASSERT_NE(bar, nullptr);

    // During the first download: the bar at its share and the kilobyte text.
    // The record's first text reads "正在下载中...(34%)"; a download's reads in kilobytes.
    const std::regex downloading(R"(正在下载中\.\.\.\(\d+/\d+K\))");
    ASSERT_TRUE(runUntil([&] { return std::regex_match(first->loadingText(), downloading); }));
    EXPECT_GE(bar->getPercent(), 20 + 80.0 / 3 - 1e-9);
    EXPECT_LT(bar->getPercent(), 100);
    const std::string shot = (fs::path(KZ_BINARY_DIR) / "launcher_download.png").string();
    EXPECT_TRUE(backend::ClientBackend::screenshot(engine::Director::instance(), shot));

    // The relaunch shows a new launch screen, which finds nothing newer and hands over.
    ASSERT_TRUE(runUntil([&] { return handOvers > 0 || (view() && view()->failureShown()); }));
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(log.contains("[Runtime] relaunch requested"));
    EXPECT_TRUE(log.contains("version.php?version=3&platform=android"));
    EXPECT_NE(view(), first);
    EXPECT_EQ(view()->loadingText(), "正在加载数据...");
    EXPECT_EQ(view()->getProgress(), 100);
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 3);
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey(korin::Download::KEY_FILENAME), "");
    EXPECT_TRUE(fs::exists(fs::path(writable.content()) / "patch_notes/content_3.txt"));
    int starts = 0;
    for (const auto& line : log.lines()) starts += line == "start!!!";
    EXPECT_EQ(starts, 2);
}

TEST_F(EndToEnd, FailureShowsItsButtonsAndGoOnHandsOver) {
    korin::Settings::instance().set("web_root", "http://127.0.0.1:1/");  // nothing listens there
    entry::main();
    ASSERT_TRUE(runUntil([&] { return view() && view()->failureShown(); }));
    EXPECT_EQ(view()->loadingText(), korin::UpdateMediator::TEXT_CHECK_FAILED);
    EXPECT_EQ(handOvers, 0);
    auto goOn = korin::display::ui::field(*view(), "goOnButton");
    ASSERT_NE(goOn, nullptr);
    goOn->dispatchEvent(korin::display::TouchEvent::CLICK);
    EXPECT_FALSE(view()->failureShown());
    ASSERT_TRUE(runUntil([&] { return handOvers > 0; }));
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 1);
}

}  // namespace
