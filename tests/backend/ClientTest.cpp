// Command line, frame pacing and the headless run of the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/backend/ClientBackend.hpp"
#include "platform/backend/ClientOptions.hpp"
#include "platform/backend/FramePacer.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/nodes/ColorLayer.hpp"

using backend::ClientOptions;

TEST(ClientOptions, ParsesEveryOption) {
    std::string error;
    auto o = ClientOptions::parse(
        {"--headless", "--frames", "12", "--screenshot", "out.png", "--window", "640x360", "--stats"},
        &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_FALSE(o->unpaced);
    EXPECT_TRUE(o->stats);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 360);

    auto d = ClientOptions::parse(std::vector<std::string>{}, &error);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->headless);
    EXPECT_FALSE(d->stats);
    EXPECT_EQ(d->frames, -1);
    EXPECT_EQ(d->width, 1136);
    EXPECT_EQ(d->height, 640);
}

TEST(ClientOptions, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},         {"--frames", "0"},     {"--frames", "-3"},   {"--frames", "5x"},
        {"--window", "640"},  {"--window", "0x480"}, {"--window", "640x"}, {"--window", "9000x100"},
        {"--window", "x480"}, {"--screenshot"},      {"--screenshot", ""}, {"--fullscreen"},
        {"--unpaced"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ClientOptions::parse(args, &error))
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

namespace {
// A clock that only moves when the pacer sleeps or the test says a frame's work took time.
struct FakeTime {
    double now = 100;
    std::vector<double> sleeps;
    // A sleep of at most `step` (0: the whole wait); `due` from `dueAt` on.
    double step = 0;
    double dueAt = 1e9;
    backend::FramePacer pacer{1.0 / 60, [this] { return now; },
                              [this](double s) {
                                  if (step > 0 && s > step) s = step;
                                  sleeps.push_back(s);
                                  now += s;
                              },
                              [this] { return now >= dueAt; }};
};
}  // namespace

TEST(FramePacer, WaitsForTheBoundaryAndHandsOnTheMeasuredDelta) {
    FakeTime t;
    EXPECT_DOUBLE_EQ(t.pacer.tick(), 1.0 / 60);  // first frame: one interval
    t.now += 0.005;                              // quick work: the pacer sleeps the rest
    EXPECT_NEAR(t.pacer.tick(), 1.0 / 60, 1e-9);
    EXPECT_FALSE(t.sleeps.empty());
    t.sleeps.clear();
    t.now += 0.040;  // a slow frame: no sleep, its real length
    EXPECT_NEAR(t.pacer.tick(), 0.040, 1e-9);
    EXPECT_TRUE(t.sleeps.empty());
    t.now += 0.001;  // late frames do not make the next ones hurry
    EXPECT_NEAR(t.pacer.tick(), 1.0 / 60, 1e-9);
    t.now += 5;  // a stall is bounded
    EXPECT_DOUBLE_EQ(t.pacer.tick(), backend::FramePacer::kMaxDelta);
}

// An answer taken in during the wait runs its frame at once; the boundaries restart from it.
TEST(FramePacer, ADeliveryTakenInDuringTheWaitEndsItEarly) {
    FakeTime t;
    t.step = 0.001;
    t.pacer.tick();  // at 100
    t.dueAt = 100.006;
    EXPECT_NEAR(t.pacer.tick(), 0.006, 1e-9);
    EXPECT_NEAR(t.now, 100.006, 1e-9);
    t.dueAt = 1e9;
    EXPECT_NEAR(t.pacer.tick(), 1.0 / 60, 1e-9) << "a whole interval after the early frame";
    EXPECT_NEAR(t.now, 100.006 + 1.0 / 60, 1e-9);

    // Due before the first sleep: the wait still takes in what is there first.
    t.dueAt = 0;
    t.sleeps.clear();
    EXPECT_NEAR(t.pacer.tick(), 0.001, 1e-9);
    EXPECT_EQ(t.sleeps.size(), 1u);
}

TEST(FramePacer, ReadoutFollowsTheWork) {
    FakeTime t;
    t.pacer.tick();
    for (int i = 0; i < 200; ++i) {
        t.now += 0.004;
        t.pacer.endWork();
        t.pacer.tick();
    }
    EXPECT_NEAR(t.pacer.workTime(), 0.004, 1e-4);
    EXPECT_NEAR(t.pacer.frameTime(), 1.0 / 60, 1e-4);
}

TEST(ClientBackend, HeadlessRunsTheFramesAskedAndWritesTheScreenshot) {
    engine::TestDriver driver(false);
    auto& director = engine::Director::instance();
    auto scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color3(0, 200, 0), 255, 320, 180));
    const auto shot = std::filesystem::path(KZ_BINARY_DIR) / "backend_headless_shot.png";
    std::filesystem::remove(shot);

    ClientOptions o;
    o.headless = true;
    o.frames = 5;
    o.width = 320;
    o.height = 180;
    o.screenshot = shot.string();
    backend::ClientBackend client(o);
    ASSERT_TRUE(client.open());
    director.runWithScene(scene);
    EXPECT_TRUE(engine::AudioEngine::instance().isSilent());
    EXPECT_EQ(client.run(), 0);
    EXPECT_EQ(client.framesRun(), 5);
    EXPECT_EQ(director.getTotalFrames(), 5u);
    EXPECT_EQ(director.getView().getFrameSize(), engine::Size(320, 180));
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);

    // A screenshot into a folder that does not exist fails the run.
    o.screenshot = (std::filesystem::path(KZ_BINARY_DIR) / "no-such-dir" / "x.png").string();
    o.frames = 1;
    backend::ClientBackend again(o);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.run(), 1);
}

TEST(ClientBackend, HeadlessStopsWhenTheDirectorEnds) {
    engine::TestDriver driver;
    ClientOptions o;
    o.headless = true;
    backend::ClientBackend client(o);
    ASSERT_TRUE(client.open());
    engine::Director::instance().getScheduler()->schedule(
        [n = 0](double) mutable {
            if (++n == 3) engine::Director::instance().end();
        },
        0);
    EXPECT_EQ(client.run(), 0);
    EXPECT_EQ(client.framesRun(), 3);
}

TEST(ClientBackend, HeadlessFramesArePacedLikeTheWindowUnlessUnpaced) {
    // Each frame advances the game by one animation interval; paced, it also waits until
    // that much real time has passed since the previous one.
    for (bool unpaced : {false, true}) {
        SCOPED_TRACE(unpaced ? "unpaced" : "paced");
        engine::TestDriver driver(false);
        auto& director = engine::Director::instance();
        director.runWithScene(engine::Scene::create());
        FakeTime t;
        ClientOptions o;
        o.headless = true;
        o.unpaced = unpaced;
        o.frames = 300;
        backend::ClientBackend client(o, t.pacer);
        ASSERT_TRUE(client.open());
        const double start = t.now;
        EXPECT_EQ(client.run(), 0);
        EXPECT_NEAR(director.getTotalTime(), 5.0, 1e-9) << "300 frames are five seconds of game time";
        if (unpaced) {
            EXPECT_TRUE(t.sleeps.empty());
        } else {
            EXPECT_NEAR(t.now - start, 299.0 / 60, 1e-6) << "and five seconds of real time";
        }
    }
    std::string error;
    auto o = ClientOptions::parse({"--headless", "--unpaced"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->unpaced);
}

// The first frame that shows a named scene is logged once; an unnamed scene is not.
TEST(ClientBackend, TheFirstFrameOfANamedSceneIsLoggedOnceItIsShown) {
    engine::TestDriver driver(false);
    auto& director = engine::Director::instance();
    auto named = engine::Scene::create();
    named->setName("first");
    director.runWithScene(named);
    ClientOptions o;
    o.headless = true;
    o.unpaced = true;
    o.frames = 3;
    backend::ClientBackend client(o);
    ASSERT_TRUE(client.open());
    engine::LogCapture log;
    auto shown = [&](const std::string& name) {
        return std::count(log.lines().begin(), log.lines().end(),
                          "[ClientBackend] scene \"" + name + "\" shown");
    };
    ASSERT_TRUE(client.frame());
    EXPECT_EQ(shown("first"), 1);
    ASSERT_TRUE(client.frame());
    EXPECT_EQ(shown("first"), 1) << "once per scene";

    director.replaceScene(engine::Scene::create());  // unnamed
    auto again = engine::Scene::create();
    again->setName("first");
    EXPECT_FALSE(client.frame());
    EXPECT_EQ(std::count_if(
                  log.lines().begin(), log.lines().end(),
                  [](const std::string& l) { return l.find("[ClientBackend] scene") != std::string::npos; }),
              1);
    director.replaceScene(again);  // a new scene of the same name is another first frame
    o.frames = -1;
    backend::ClientBackend next(o);
    ASSERT_TRUE(next.open());
    next.frame();
    EXPECT_EQ(shown("first"), 2);
}
