#pragma once
// Runs the launcher headless: a recording screen, the director driven frame by frame, a
// fresh writable folder (content folder and key-value store), the web root setting pointed
// at a local server, and the game layer's start replaced by a counter.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/HttpClient.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/Settings.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/GameLayerStart.hpp"
#include "src/system/login/UpdateMediator.hpp"
#include "tests/native/TempWritable.hpp"

namespace kztest {

class RecordingScreen : public korin::UpdateScreen {
public:
    void setProgress(double percent) override {
        progress = percent;
        bar.push_back(percent);
    }
    double getProgress() const override { return progress; }
    void changeProgressTo(double percent, double seconds) override {
        moves.push_back({percent, seconds});
        bar.push_back(percent);
        progress = percent;
    }
    void stopProgress() override { ++stops; }
    void setLoadingText(const std::string& text) override { texts.push_back(text); }
    void refitLoadingRow() override { ++refits; }
    void showFailure(const std::string& text, std::function<void()> retry_,
                     std::function<void()> goOn_) override {
        failure = text;
        retry = std::move(retry_);
        goOn = std::move(goOn_);
    }
    void hideFailure() override { failure.clear(); }

    bool hasText(const std::string& fragment) const {
        for (const auto& t : texts)
            if (t.find(fragment) != std::string::npos) return true;
        return false;
    }

    double progress = -1;
    std::vector<double> bar;
    std::vector<std::pair<double, double>> moves;
    std::vector<std::string> texts;
    int stops = 0;
    int refits = 0;
    std::string failure;
    std::function<void()> retry, goOn;
};

class LauncherFixture {
public:
    LauncherFixture() {
        korin::Korin::create();
        korin::Runtime::instance().setLaunchHandler(nullptr);
        korin::Runtime::instance().takeLaunchRequest();
        korin::GameLayerStart::set([this] { ++handOvers; });
    }
    ~LauncherFixture() {
        mediator.reset();
        korin::Korin::destroy();
        korin::GameLayerStart::set(nullptr);
        korin::Runtime::instance().takeLaunchRequest();
        korin::Settings::instance().resetToDefaults();
    }

    void setRoot(const std::string& root) { korin::Settings::instance().set("web_root", root); }

    // A new launch screen and mediator, as the launch scene makes at each start.
    void launch() {
        if (mediator) mediator->onDestroy();
        screen = std::make_shared<RecordingScreen>();
        mediator = std::make_unique<korin::UpdateMediator>();
        mediator->setScreen(screen);
        mediator->onCreate();
    }

    // Frames until the condition holds (false after a few seconds of wall time: the
    // loopback server answers within milliseconds).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(1.0 / 60);
            korin::HttpClient::instance().wait(1);
        }
        return true;
    }
    bool relaunched() const {
        return korin::Runtime::instance().launchRequest() == korin::Runtime::LaunchRequest::Relaunch;
    }
    bool settled() const { return relaunched() || handOvers > 0 || !screen->failure.empty(); }

    TempWritable writable;
    engine::TestDriver driver;
    std::shared_ptr<RecordingScreen> screen;
    std::unique_ptr<korin::UpdateMediator> mediator;
    int handOvers = 0;
};

}  // namespace kztest
