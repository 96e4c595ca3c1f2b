/*
 * Drives the legacy compatibility layer through a simulated engine and checks what game code
 * relies on. One fixture covers the load and unload cycle, with the platform object, the frame
 * clock and the screen points that go with it. Plain tests cover the module registry and the
 * colour and point helpers, and a second fixture taps stacked layers to see who receives a touch.
 * The loaded state and the registry outlive a single test, so the first fixture resets both before
 * each case.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/Layer.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyRecords.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

class LegacyCompatTest : public ::testing::Test {
protected:
    // Unloading first matters because load() asserts when the layer is already loaded. The kept
    // module results are dropped too, otherwise the boot module's earlier result would be reused
    // and boots would stay at 0. Registering again on each run ties the counter to the current
    // fixture object.
    void SetUp() override {
        LegacyCompat::unload();
        ModuleRegistry::instance().forget_results();
        // The boot module proper belongs to the game layer's boot; a stand-in counts loads.
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [this] {
            ++boots;
            return std::any{};
        });
    }
    // Runs before the fixture's members are destroyed, so the driver still exists while the layer
    // unloads.
    void TearDown() override { LegacyCompat::unload(); }

    engine::TestDriver driver;
    int boots = 0;
};

TEST_F(LegacyCompatTest, LoadMakesThePlatformOnceAndRunsTheBootModule) {
    // Before load() there is no platform object, and asking for it is an assertion failure rather
    // than an empty result.
    EXPECT_THROW(platform(), korin::AssertionError);
    LegacyCompat::load();
    EXPECT_EQ(boots, 1);
    EXPECT_EQ(platform().resources_path, "res/");
    EXPECT_EQ(platform().user.sign_str, "dummy_auth_word");
    EXPECT_EQ(platform().get_storage_path().back(), '/');
    // A second load() without an unload() between them is refused.
    EXPECT_THROW(LegacyCompat::load(), korin::AssertionError);

    // Every hook takes its arguments and does nothing.
    auto& p = platform();
    p.send_log("Tag: Unknow protocol\n Player: 1");
    p.open_plugin();
    p.login_server_log("3");
    p.register_notification("accS3");
    p.create_role_log("name", "3");
    p.set_log_enabled(true);
    p.turn_on_push(false);
    p.write_push_setting("push_record_power", "1");
    p.switch_account();
    p.authorize();
    p.role_level_log();
}

TEST_F(LegacyCompatTest, MillisecondIsTheSumOfFrameDeltas) {
    LegacyCompat::load();
    EXPECT_EQ(os::millisecond(), 0);
    driver.step(0.016);
    driver.step(0.017);
    // 0.016 s and 0.017 s add up to 33 ms. The tolerance absorbs floating-point rounding in the
    // sum.
    EXPECT_NEAR(os::millisecond(), 33, 1e-9);
}

// A game layer handed over again under a new director (the same process, its engine
// restarted): the clock goes on counting on the new scheduler from where it stood, once and
// only once per frame however often it is told to follow.
TEST_F(LegacyCompatTest, MillisecondFollowsTheSchedulerOfANewDirector) {
    LegacyCompat::load();
    driver.step(0.016);
    driver.director().reset();
    // This frame runs on the new scheduler before the clock follows it, so its 10 ms are never
    // counted and the total stays at 16.
    driver.step(0.010);
    EXPECT_NEAR(os::millisecond(), 16, 1e-9) << "the old scheduler's callback ran on";
    LegacyCompat::follow_scheduler();
    // The repeated call must not add a second callback: 16 + 17 gives 33, while counting the next
    // frame twice would give 50.
    LegacyCompat::follow_scheduler();
    driver.step(0.017);
    EXPECT_NEAR(os::millisecond(), 33, 1e-9);
    // Unloaded, nothing counts on.
    LegacyCompat::unload();
    driver.step(0.016);
    // Unloading also sets the total back to zero; it does not just stop the clock at 33.
    EXPECT_EQ(os::millisecond(), 0);
}

TEST_F(LegacyCompatTest, VisibleRectPointsOfA960By640Screen) {
    driver.director().getView().setFrameSize(960, 640);
    LegacyCompat::load();
    // The origin is the bottom left corner and y grows upwards, so the top is at 640 and the
    // middle at 480, 320.
    EXPECT_EQ(VisibleRect::left(), makePoint(0, 320));
    EXPECT_EQ(VisibleRect::rightTop(), makePoint(960, 640));
    EXPECT_EQ(VisibleRect::center(), makePoint(480, 320));
    EXPECT_EQ(VisibleRect::bottom(), makePoint(480, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), makePoint(960, 0));
    EXPECT_EQ(VisibleRect::getScaleX(), 1);
}

TEST_F(LegacyCompatTest, ProtocolKeyAndDigest) {
    const std::string key = get_protocol_key();
    // Only the length of the key is checked here, while the digest below is compared with the
    // well-known MD5 result for "abc" in lower-case hex.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(strmd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ModuleRegistryTest, RequireExLoadsOnceAndReloadRunsAgain) {
    auto& reg = ModuleRegistry::instance();
    int runs = 0;
    // The module returns its own run number, so the value shows which run produced the result
    // being handed out.
    reg.register_module("legacy.Core.KzProbe", [&] { return std::any(++runs); });
    EXPECT_EQ(ModuleRegistry::module_name("Core/KzProbe"), "legacy.Core.KzProbe");
    EXPECT_EQ(std::any_cast<int>(require_ex("Core/KzProbe")), 1);
    EXPECT_EQ(std::any_cast<int>(require_ex("Core/KzProbe")), 1);
    EXPECT_EQ(runs, 1);
    // reload takes the full dotted name, whereas require_ex takes the short path. The new result
    // replaces the kept one, so the next require gives 2 without a third run.
    EXPECT_EQ(std::any_cast<int>(reg.reload("legacy.Core.KzProbe")), 2);
    EXPECT_EQ(std::any_cast<int>(require_ex("Core/KzProbe")), 2);

    EXPECT_THROW(require_ex("Core/KzMissing"), std::runtime_error);
    // A module that fails leaves nothing kept: the next require runs it again.
    int failures = 0;
    reg.register_module("legacy.Bad", [&]() -> std::any {
        ++failures;
        throw std::runtime_error("broken");
    });
    EXPECT_THROW(require_ex("Bad"), std::runtime_error);
    EXPECT_THROW(require_ex("Bad"), std::runtime_error);
    EXPECT_EQ(failures, 2);
    // This module requires itself while it is still loading. The registry has to end that with an
    // exception instead of recursing without limit.
    reg.register_module("legacy.Loop", [] { return require_ex("Loop"); });
    EXPECT_THROW(require_ex("Loop"), std::runtime_error);
}

TEST(LegacyRecordsTest, PointsAndColours) {
    const LegacyPoint a = makePoint(1, 2), b = makePoint(10, 20);
    EXPECT_EQ(addPoints(a, b), makePoint(11, 22));
    EXPECT_EQ(a, makePoint(1, 2));

    struct Row {
        LegacyColor in;
        uint32_t packed;
    };
    // Channels are cut to whole numbers and wrap at 256 instead of being clamped: 300 becomes 44,
    // -1 becomes 255, 255.9 becomes 255 and 256 becomes 0. Red sits in the highest of the three
    // bytes, and the fourth component, 99, is left out.
    for (const Row& r : {Row{makeColor3(300, -1, 16), 44u * 65536 + 255 * 256 + 16},
                         Row{makeColor4(1, 2, 3, 99), 1u * 65536 + 2 * 256 + 3},
                         Row{makeColor3(255.9, 0, 256), 255u * 65536}}) {
        EXPECT_EQ(packNodeColor(r.in), r.packed);
    }
    auto node = engine::Node::create();
    node->setColorPacked(16 * 65536 + 32 * 256 + 48);
    EXPECT_EQ(getNodeColor(*node), makeColor3(16, 32, 48));
    // Green runs opposite to the other two channels, so a mix-up with it would show. The 16, 32,
    // 48 case above is the one that tells red from blue.
    for (int v : {0, 1, 127, 255}) {
        setNodeColor(*node, makeColor3(v, 255 - v, v));
        EXPECT_EQ(getNodeColor(*node), makeColor3(v, 255 - v, v));
    }
}

class LayerTouchTest : public ::testing::Test {
protected:
    // The lower layer claims every touch it is offered, so its log entries show exactly what the
    // layers over it let through.
    void SetUp() override {
        below = engine::Layer::create();
        above = engine::Layer::create();
        driver.scene()->addChild(below, 0);
        driver.scene()->addChild(above, 1);
        registerLayerTouchHandler(below, [this](const std::string& phase, double, double, int) {
            log.push_back("below:" + phase);
            return true;
        });
    }
    engine::TestDriver driver;
    std::shared_ptr<engine::Layer> below, above;
    std::vector<std::string> log;
};

TEST_F(LayerTouchTest, TheFlagDecidesOnlyWhenFalse) {
    struct Row {
        // An empty flag means setLayerTouchEnabled is never called for that row's layer.
        std::optional<bool> flag;
        bool claims;
        std::vector<std::string> expected;
    };
    // With false the upper layer is passed over even though it would claim. Unset and true behave
    // alike: the callback's answer decides. A layer that declines gets the began phase only, and
    // the touch moves on to the one below.
    const std::vector<Row> rows = {
        {false, true, {"below:began", "below:ended"}},
        {std::nullopt, true, {"above:began", "above:ended"}},
        {std::nullopt, false, {"above:began", "below:began", "below:ended"}},
        {true, true, {"above:began", "above:ended"}},
    };
    for (const Row& row : rows) {
        auto layer = engine::Layer::create();
        driver.scene()->addChild(layer, 2);
        const bool claims = row.claims;
        registerLayerTouchHandler(layer, [this, claims](const std::string& phase, double, double, int) {
            log.push_back("above:" + phase);
            return claims;
        });
        if (row.flag) setLayerTouchEnabled(layer, *row.flag);
        log.clear();
        driver.tap(10, 10);
        EXPECT_EQ(log, row.expected);
        // Left in place, this layer would still receive the next row's tap and spoil its log.
        layer->removeFromParent();
    }
}

TEST_F(LayerTouchTest, ReRegisteringReplacesAndNoCallbackRemoves) {
    int second = 0;
    registerLayerTouchHandler(above, [&](const std::string&, double, double, int) { return false; });
    registerLayerTouchHandler(above, [&](const std::string&, double, double, int) {
        ++second;
        return true;
    });
    // Counted after both registrations, so the drop by exactly one further down shows that a null
    // callback removes the listener itself.
    const size_t listeners = driver.director().getEventDispatcher().listenerCount();
    driver.tap(1, 1);
    EXPECT_EQ(second, 2);  // began and ended
    EXPECT_TRUE(log.empty());

    registerLayerTouchHandler(above, nullptr);
    EXPECT_EQ(getLayerTouchListener(above.get()), nullptr);
    EXPECT_EQ(driver.director().getEventDispatcher().listenerCount(), listeners - 1);
    driver.tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));

    // A claimed touch keeps reaching the callback after the flag turns false.
    log.clear();
    driver.touchBegan(1, 1);
    setLayerTouchEnabled(below, false);
    driver.touchEnded(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));
}

}  // namespace
