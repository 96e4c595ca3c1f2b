/*
 * Drives the engine's frame loop by hand and checks what each frame does: the order of its phases,
 * event dispatch, scene changes, pausing, ending and reset. Callbacks append to a local log or
 * bump a local counter, and the test compares that record after stepping. The global allocation
 * functions are replaced as well, so that one test can count heap use while a flag is up. The View
 * tests at the end stand apart: they build their own View and check how a design area is fitted
 * into a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Renderer.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "platform/engine/core/TestDriver.hpp"

// Heap allocations counted while armed (this test program's own operator new).
namespace {
// Atomic because the replaced operator new serves the whole program, whatever thread allocates. It
// starts off, so allocations made by the test framework or by a test's setup are not counted.
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
}  // namespace

// Zero is raised to one byte because malloc(0) may return null, which would turn a legal request
// into bad_alloc. The default array form forwards here, so new[] is counted too. Since the memory
// comes from malloc, both deletes below must hand it to free.
void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: the compiler would otherwise pair the callers' new with free and warn.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form, which the compiler may pick when it knows the object's size. It needs its own
// replacement so that this path ends in free as well.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

// Google Test builds a new fixture for each test. Members are initialised in declaration order, so
// the driver exists before the Director reference is taken.
class DirectorTest : public ::testing::Test {
protected:
    TestDriver driver;
    Director& d = Director::instance();
};

class CountingRenderer : public Renderer {
public:
    // Not owned. It has to be set before the first frame, since beginFrame dereferences it without
    // a check.
    std::vector<std::string>* log = nullptr;
    void beginFrame() override { log->push_back("draw"); }
};

// Every phase leaves one word in the log, so a single step shows the whole order. The scheduler's
// share is three entries: the action first, then the node's update, then the plain timer.
TEST_F(DirectorTest, FrameRunsPollersThenSchedulerThenAfterUpdateThenDrawing) {
    std::vector<std::string> log;
    // The id is kept for the removal at the end. The poller list is shared by the whole process
    // and the lambda refers to this test's log, so a poller left behind would write to a dead
    // vector in a later frame.
    const int poller = FramePollers::instance().add([&] { log.push_back("poll"); });
    auto n = Node::create();
    driver.scene()->addChild(n);
    n->runAction(CallFunction::create([&] { log.push_back("action"); }));
    n->scheduleUpdate([&](double) { log.push_back("update"); });
    d.getScheduler()->schedule([&](double) { log.push_back("timer"); });
    d.getEventDispatcher().addCustomEventListener(Director::EVENT_AFTER_UPDATE,
                                                  [&](EventCustom&) { log.push_back("after"); });
    CountingRenderer renderer;
    renderer.log = &log;
    d.setRenderer(&renderer);
    driver.step();
    // The renderer lives on this stack frame, so it is detached before it goes out of scope.
    d.setRenderer(nullptr);
    FramePollers::instance().remove(poller);
    EXPECT_EQ(log, (std::vector<std::string>{"poll", "action", "update", "timer", "after", "draw"}));
}

// The after-update event goes out every frame: once the dispatcher is warm it must not
// touch the heap, whatever the listeners capture, and still reach them in priority order.
TEST_F(DirectorTest, AfterUpdateDispatchIsAllocationFree) {
    std::vector<int> order;
    // Room for all entries up front: a vector growing during the counted loop would itself
    // allocate and spoil the result.
    order.reserve(64);
    std::array<char, 64> bulky{};  // too big for std::function's inline storage
    auto& events = d.getEventDispatcher();
    // Registered first but with priority 5, so it runs after the listener at -3: lower numbers go
    // first. bulky is all zeros, so this one pushes 2.
    events.addCustomEventListener(
        Director::EVENT_AFTER_UPDATE, [&order, bulky](EventCustom&) { order.push_back(2 + bulky[0]); }, 5);
    events.addCustomEventListener(
        Director::EVENT_AFTER_UPDATE, [&order](EventCustom&) { order.push_back(1); }, -3);
    events.addCustomEventListener("other", [&order](EventCustom&) { order.push_back(9); });
    events.dispatchCustomEvent(Director::EVENT_AFTER_UPDATE);  // warm-up
    // The count is cleared before the flag goes up, and the flag comes down before the first
    // check, so only the ten dispatches are measured.
    allocations = 0;
    countAllocations = true;
    for (int i = 0; i < 10; ++i) events.dispatchCustomEvent(Director::EVENT_AFTER_UPDATE);
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
    // Eleven dispatches, the warm-up included, reach two listeners each: 22 entries. The listener
    // for "other" would have added a 9. Entries 20 and 21 belong to the last dispatch.
    ASSERT_EQ(order.size(), 22u);
    EXPECT_EQ(order[20], 1);
    EXPECT_EQ(order[21], 2);
}

// A named event reaches the custom listeners still registered, whichever way the others
// went: one by one, by name, with their node, or all at once.
TEST_F(DirectorTest, ANamedEventReachesOnlyTheCustomListenersStillRegistered) {
    auto& events = d.getEventDispatcher();
    std::vector<std::string> heard;
    // who is captured by value, because the string it refers to may be a temporary that is gone
    // when the event arrives. heard is captured by reference and outlives the dispatches.
    const auto listen = [&](const std::string& who, const std::string& event) {
        return events.addCustomEventListener(event, [&heard, who](EventCustom&) { heard.push_back(who); });
    };
    auto one = listen("one", "ev");
    listen("named", "gone");
    listen("kept", "ev");
    auto node = Node::create();
    auto withNode = CustomListener::create("ev", [&heard](EventCustom&) { heard.push_back("node"); });
    events.addEventListenerWithSceneGraphPriority(withNode, node.get());
    // A touch listener between them is no custom listener.
    events.addEventListenerWithFixedPriority(TouchListener::create(), 7);

    // Each removal takes out one listener by a different route: "one" by pointer, "named" by event
    // name, and the node's by its target. "kept" shares its event with two of them and must
    // survive.
    events.removeEventListener(one.get());
    events.removeCustomEventListeners("gone");
    events.removeEventListenersForTarget(node.get());
    events.dispatchCustomEvent("ev");
    events.dispatchCustomEvent("gone");
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));

    // heard is not cleared, so "kept" standing in it just once shows that its listener went too.
    // The dispatcher still accepts new listeners afterwards.
    events.removeAllEventListeners();
    listen("after", "ev");
    events.dispatchCustomEvent("ev");
    EXPECT_EQ(heard, (std::vector<std::string>{"kept", "after"}));
}

TEST_F(DirectorTest, ReplaceSceneTakesOverAfterTheUpdateAndTheOldSceneIsCleanedUp) {
    auto first = driver.scene();
    auto n = Node::create();
    first->addChild(n);
    int ticks = 0;
    n->schedule([&](double) { ++ticks; });
    auto second = Scene::create();
    d.replaceScene(second);
    // replaceScene only books the change. The old scene stays current until the next step, and its
    // callback still gets that frame, which is why ticks reaches 1.
    EXPECT_EQ(d.getRunningScene(), first);
    driver.step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(d.getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // By now the old scene has been cleaned up along with its child's schedule, so another frame
    // leaves ticks at 1.
    driver.step();
    EXPECT_EQ(ticks, 1);
}

// The notification node hangs under no scene. The replacement happens within the first of the two
// steps, and two ticks show that the node missed neither frame.
TEST_F(DirectorTest, NotificationNodeSurvivesSceneChanges) {
    auto notify = Node::create();
    d.setNotificationNode(notify);
    int ticks = 0;
    notify->schedule([&](double) { ++ticks; });
    d.replaceScene(Scene::create());
    driver.steps(2);
    EXPECT_TRUE(notify->isRunning());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(d.getNotificationNode(), notify);
}

TEST_F(DirectorTest, PauseAndResumeNotifyAndStopTheScheduler) {
    std::vector<std::string> log;
    d.getEventDispatcher().addCustomEventListener(Director::EVENT_PAUSE,
                                                  [&](EventCustom&) { log.push_back("pause"); });
    d.getEventDispatcher().addCustomEventListener(Director::EVENT_RESUME,
                                                  [&](EventCustom&) { log.push_back("resume"); });
    d.getEventDispatcher().addCustomEventListener(Director::EVENT_AFTER_UPDATE,
                                                  [&](EventCustom&) { log.push_back("after"); });
    int ticks = 0;
    d.getScheduler()->schedule([&](double) { ++ticks; });
    driver.enterBackground();
    driver.enterBackground();  // already paused: no second notification
    // Paused frames run neither the timer nor the after-update event. The single tick and the
    // single "after" both come from the step that follows the resume.
    driver.steps(3);
    driver.enterForeground();
    driver.step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "after"}));
}

TEST_F(DirectorTest, EndStopsTheProgramAndTheRunningScene) {
    auto scene = driver.scene();
    int ticks = 0;
    d.getScheduler()->schedule([&](double) { ++ticks; });
    // Ending acts at once: the checks below hold before any further step. The later step must then
    // leave the timer alone.
    d.end();
    EXPECT_TRUE(d.isEnded());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(d.getRunningScene(), nullptr);
    driver.step();
    EXPECT_EQ(ticks, 0);
}

TEST_F(DirectorTest, ResetGivesAFreshDirector) {
    auto oldScheduler = d.getScheduler();
    // Each setting is moved away from its default first, so that the checks can tell a reset from
    // a value nobody touched. The reset works in place, and the reference d stays usable.
    d.setProjection(Projection::_3D);
    d.setDepthTest(false);
    d.getView().setDesignResolutionSize(100, 100, ResolutionPolicy::EXACT_FIT);
    d.getEventDispatcher().addCustomEventListener("x", [](EventCustom&) {});
    d.reset();
    EXPECT_NE(d.getScheduler(), oldScheduler);
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getProjection(), Projection::DEFAULT);
    EXPECT_TRUE(d.isDepthTest());
    EXPECT_EQ(d.getEventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(d.getView().getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(d.getTotalFrames(), 0u);
}

TEST_F(DirectorTest, TargetPlatformIsNotWindows) {
    EXPECT_EQ(d.getTargetPlatform(), Director::TARGET_PLATFORM_LINUX);
    EXPECT_NE(d.getTargetPlatform(), Director::TARGET_PLATFORM_WINDOWS);
    EXPECT_GE(d.getTargetPlatform(), 4);
    EXPECT_LE(d.getTargetPlatform(), 8);
}

TEST_F(DirectorTest, AdvanceAddsUpExactlyAndCustomListenersMayRemoveThemselves) {
    // One second in steps of 0.3 takes four frames. Three full steps give 0.9 and four would give
    // 1.2, so the steps cannot all be full ones if the total is to be 1.0.
    driver.advance(1.0, 0.3);
    EXPECT_NEAR(d.getTotalTime(), 1.0, 1e-12);
    EXPECT_EQ(d.getTotalFrames(), 4u);
    int calls = 0;
    // Declared ahead of the lambda, which captures it by reference: the pointer is filled in when
    // the registration returns, before the first dispatch. The listener then removes itself while
    // its own event is going out, and the second dispatch finds nobody.
    std::shared_ptr<CustomListener> self;
    self = d.getEventDispatcher().addCustomEventListener("once", [&](EventCustom&) {
        ++calls;
        d.getEventDispatcher().removeEventListener(self.get());
    });
    d.getEventDispatcher().dispatchCustomEvent("once");
    d.getEventDispatcher().dispatchCustomEvent("once");
    EXPECT_EQ(calls, 1);
}

// One row of the table below. A single scale is enough because these policies stretch both axes
// alike; EXACT_FIT, which does not, is checked on its own.
struct PolicyCase {
    ResolutionPolicy policy;
    double frameW, frameH, designW, designH;
    // The design size after the policy has been applied, which may differ from the one asked for:
    // FIXED_HEIGHT turns 960 x 640 into 1138 x 640, from 1280 / 1.125 rounded up.
    Size expectDesign;
    Size expectVisible;
    // Lower-left corner of the visible part, in design units. When 853.33 of 1060 units are
    // visible, it lies at (1060 - 853.33) / 2 = 103.33.
    Vec2 expectOrigin;
    double expectScale;
};

TEST(View, ResolutionPolicies) {
    // SHOW_ALL takes the smaller of the two frame-to-design ratios and NO_BORDER the larger. The
    // second and third rows show it on equal input: 1024 / 1060 is about 0.966, 768 / 640 is 1.2.
    const PolicyCase cases[] = {
        // 1280 x 720 frame, 1137.78 x 640 design: the no-border fill of a wide screen.
        {ResolutionPolicy::NO_BORDER, 1280, 720, 1280.0 * 640 / 720, 640, Size(1280.0 * 640 / 720, 640),
         Size(1280.0 * 640 / 720, 640), Vec2(0, 0), 1.125},
        // 1024 x 768 frame shown whole: 1060 x 640 scaled by 1024 / 1060, borders above and below.
        {ResolutionPolicy::SHOW_ALL, 1024, 768, 1060, 640, Size(1060, 640), Size(1060, 640), Vec2(0, 0),
         1024.0 / 1060},
        // No-border on a taller frame cuts the sides.
        {ResolutionPolicy::NO_BORDER, 1024, 768, 1060, 640, Size(1060, 640), Size(1024 / 1.2, 640),
         Vec2((1060 - 1024 / 1.2) / 2, 0), 1.2},
        {ResolutionPolicy::FIXED_HEIGHT, 1280, 720, 960, 640, Size(std::ceil(1280 / 1.125), 640),
         Size(std::ceil(1280 / 1.125), 640), Vec2(0, 0), 1.125},
        {ResolutionPolicy::FIXED_WIDTH, 1280, 720, 960, 640, Size(960, std::ceil(720 / (1280.0 / 960))),
         Size(960, std::ceil(720 / (1280.0 / 960))), Vec2(0, 0), 1280.0 / 960},
    };
    for (const auto& c : cases) {
        View v;
        v.setFrameSize(c.frameW, c.frameH);
        v.setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_NEAR(v.getDesignResolutionSize().width, c.expectDesign.width, 1e-9);
        EXPECT_NEAR(v.getDesignResolutionSize().height, c.expectDesign.height, 1e-9);
        EXPECT_NEAR(v.getVisibleSize().width, c.expectVisible.width, 1e-9);
        EXPECT_NEAR(v.getVisibleSize().height, c.expectVisible.height, 1e-9);
        EXPECT_NEAR(v.getVisibleOrigin().x, c.expectOrigin.x, 1e-9);
        EXPECT_NEAR(v.getVisibleOrigin().y, c.expectOrigin.y, 1e-9);
        EXPECT_NEAR(v.getScaleX(), c.expectScale, 1e-9);
        EXPECT_NEAR(v.getScaleY(), c.expectScale, 1e-9);
    }
    // Each axis gets its own ratio, 200 / 100 and 100 / 100, so the picture is distorted to fill
    // the frame.
    View exact;
    exact.setFrameSize(200, 100);
    exact.setDesignResolutionSize(100, 100, ResolutionPolicy::EXACT_FIT);
    EXPECT_DOUBLE_EQ(exact.getScaleX(), 2);
    EXPECT_DOUBLE_EQ(exact.getScaleY(), 1);
}

TEST(View, FramePointsMapToDesignPoints) {
    View v;
    v.setFrameSize(1024, 768);
    v.setDesignResolutionSize(1060, 640, ResolutionPolicy::SHOW_ALL);
    // Show-all letterboxes: the design area's bottom-left corner sits above the border.
    const double scale = 1024.0 / 1060;
    // Comes to about 74.87: the design area is 618.26 high in a frame of 768, and the rest is
    // split evenly. Frame y grows downwards and design y upwards, so design y 0 is at frame y 768
    // - 74.87.
    const double border = (768 - 640 * scale) / 2;
    const Vec2 p = v.frameToDesign(0, 768 - border);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    const Vec2 q = v.frameToDesign(1024, border);
    EXPECT_NEAR(q.x, 1060, 1e-9);
    EXPECT_NEAR(q.y, 640, 1e-9);
}

}  // namespace
}  // namespace engine
