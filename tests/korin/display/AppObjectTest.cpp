/*
 * Drives the application object through pushes, pops and replacements of scenes, and checks what
 * happens to textures, listeners and mediators on the way; the asset loader and the audio player
 * are tested at the end. A scene takes its list of textures from its record, so a test decides
 * through the record what the application counts for that scene. The outcome is read from the
 * texture cache, from the count on the top scene and from the log, where D, U and R mark a texture
 * released, removed and reloaded. The fixtures register their classes once, but make the bindings
 * again for each test.
 */
#include <algorithm>
#include <set>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/app/AssetLoader.hpp"
#include "src/korin/app/AudioPlayer.hpp"
#include "src/korin/app/Mediator.hpp"
#include "src/korin/app/MediatorMap.hpp"
#include "src/korin/display/ui.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

// A scene whose asset set comes from its record's "assets" list, so that a push can be
// told what the scene counts.
class AssetScene : public UIScene {
protected:
    // The base builds the scene first, then the paths are added. Without an "assets" array nothing
    // is added, and an entry that is not a string makes get() throw.
    void construct(const nlohmann::json& rec) override {
        UIScene::construct(rec);
        if (auto it = rec.find("assets"); it != rec.end() && it->is_array())
            for (auto& p : *it) assets.insert(p.get<std::string>());
    }
};

class AppTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // GoogleTest makes a new fixture object for every test, so the flag has to be static for
        // the class to be registered just once. The scene binding below stands outside the flag
        // and is made each time.
        static bool registered = false;
        if (!registered) {
            registered = true;
            ClassBuilder<AssetScene>("AssetScene", "UIScene");
        }
        app().bindScene(ClassRegistry::instance().find("AssetScene"), "assets");
        pictureFolder("kz_h8b_app", {"t1.bmp", "t2.bmp", "t3.bmp", "t4.bmp"});
    }
    static nlohmann::json sceneWith(std::initializer_list<const char*> paths) {
        // Starts as an array so that an empty list of paths gives [] and not null.
        nlohmann::json list = nlohmann::json::array();
        for (auto p : paths) list.push_back(p);
        return {{"assets", list}};
    }
    // Asks for more than cached(): the entry has to be in the cache and also have its GPU texture.
    // A released picture is cached but not resident, a removed one is neither.
    static bool resident(const std::string& path) {
        auto t = engine::TextureCache::instance().getTextureForKey(path);
        return t && t->hasGLTexture();
    }
    static bool cached(const std::string& path) {
        return engine::TextureCache::instance().getTextureForKey(path) != nullptr;
    }
};

// The release, remove and reload lines, in the order they were logged.
std::vector<std::string> cacheLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    // rfind with position 0 compares the beginning of the line alone, so these marks further along
    // a line do not count.
    for (auto& l : log.lines())
        if (l.rfind("D => ", 0) == 0 || l.rfind("U => ", 0) == 0 || l.rfind("R => ", 0) == 0)
            out.push_back(l);
    return out;
}
using Lines = std::vector<std::string>;

TEST_F(AppTest, PushReleasesWhatOnlyTheCoveredSceneNeedsAndPopReloadsIt) {
    app().pushScene("assets", sceneWith({"t1.bmp", "t2.bmp"}));
    ASSERT_TRUE(resident("t1.bmp") && resident("t2.bmp"));

    engine::LogCapture log;
    // The covered scene needs t1 and t2, the new one t2 and t3. Only t1 is of no use to the top
    // scene, so it alone is released; t2 is shared and keeps its GPU copy.
    app().pushScene("assets", sceneWith({"t2.bmp", "t3.bmp"}));
    EXPECT_EQ(cacheLines(log), (Lines{"D => t1.bmp"}));
    EXPECT_TRUE(cached("t1.bmp"));  // the image stays, only the GPU copy went
    EXPECT_FALSE(resident("t1.bmp"));
    EXPECT_TRUE(resident("t2.bmp"));

    log.clear();
    app().popScene();
    // No remaining scene needs t3, so it leaves the cache altogether, while t1 gets its GPU copy
    // back. The removal comes before the reload.
    EXPECT_EQ(cacheLines(log), (Lines{"U => t3.bmp", "R => t1.bmp"}));
    EXPECT_FALSE(cached("t3.bmp"));
    EXPECT_TRUE(resident("t1.bmp"));
    EXPECT_TRUE(resident("t2.bmp"));
    // Back to the first scene's own single count; the count made by the popped scene has gone with
    // it.
    EXPECT_EQ(app().topCount("t2.bmp"), 1);
    EXPECT_FALSE(log.contains("##########"));
}

TEST_F(AppTest, StartSceneLeavesTheNextSceneItsSharedTexture) {
    app().pushScene("assets", sceneWith({"t1.bmp", "t2.bmp"}));
    engine::LogCapture log;
    app().startScene("assets", sceneWith({"t2.bmp", "t3.bmp"}));
    EXPECT_EQ(app().sceneCount(), 1u);
    // The old scene lets go of both before the new one loads what it needs.
    EXPECT_EQ(cacheLines(log), (Lines{"U => t1.bmp", "U => t2.bmp"}));
    EXPECT_FALSE(cached("t1.bmp"));
    // The log shows t2 as removed, so it is resident here because the new scene has loaded it
    // again.
    EXPECT_TRUE(resident("t2.bmp"));
    EXPECT_TRUE(resident("t3.bmp"));
    EXPECT_EQ(app().topCount("t2.bmp"), 1);

    // A widget of the new scene that counts t2 as well keeps it when the scene's own
    // count goes.
    auto holder = makeWidget<UILayer>("UILayer", {});
    app().topScene()->addChild(holder);
    // The scene already counts t2 once, and the widget adds a second count on the same entry.
    app().attachToCache(holder, {"t2.bmp"});
    EXPECT_EQ(app().topCount("t2.bmp"), 2);
    log.clear();
    // Leaving the stage takes off the widget's count, 2 to 1. The scene's own count remains, so
    // nothing is logged and t2 stays.
    app().topScene()->removeChild(holder);
    EXPECT_EQ(app().topCount("t2.bmp"), 1);
    EXPECT_TRUE(cacheLines(log).empty());
    EXPECT_TRUE(resident("t2.bmp"));
}

TEST_F(AppTest, AWidgetCountedWhileItsSceneWasCoveredMovesToThatScene) {
    // The comma runs the push first, then takes the scene that is now on top as the value of a.
    auto a = (app().pushScene("assets", sceneWith({"t1.bmp"})), app().topScene());
    app().pushScene("assets", sceneWith({"t2.bmp"}));
    // Built into the covered scene while another is on top: counted on the top entry.
    auto late = makeWidget<UILayer>("UILayer", {});
    a->addChild(late);
    app().loadAssets({"t4.bmp"});
    app().attachToCache(late, {"t4.bmp"});
    engine::LogCapture log;
    // The popped entry holds the count for t4, but the widget sits in the scene below. The count
    // has to move there, or t4 would be removed under a widget that still uses it.
    app().popScene();
    EXPECT_FALSE(log.contains("##########"));
    EXPECT_TRUE(resident("t4.bmp"));
    EXPECT_EQ(app().topCount("t4.bmp"), 1);
    // Now it is A's: leaving the stage uncounts it there and removes the texture.
    a->removeChild(late);
    // The pop has written its own lines into the same capture, so just the last line is compared.
    EXPECT_EQ(cacheLines(log).back(), "U => t4.bmp");
    EXPECT_FALSE(cached("t4.bmp"));
}

TEST_F(AppTest, GlobalPathsAreNeverReleasedAndEmptySetsNeedNoScene) {
    app().attachToCache(makeWidget<UILayer>("UILayer", {}), {});  // no scene, nothing happens
    try {
        // Here there is a path to count and no scene to count it on, which throws. The empty set
        // above goes through because it has nothing to count.
        app().attachToCache(makeWidget<UILayer>("UILayer", {}), {"t1.bmp"});
        FAIL();
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "no scene stack");
    }
    app().setGlobalCache("t1.bmp");
    // From here t1 is covered, uncovered, replaced and cleaned away. For an ordinary path these
    // steps would log a release, a reload and a removal; for a global one the log has to stay
    // empty.
    app().pushScene("assets", sceneWith({"t1.bmp"}));
    engine::LogCapture log;
    app().pushScene("assets", sceneWith({}));
    app().popScene();
    app().startScene("assets", sceneWith({}));
    app().clean();
    EXPECT_EQ(app().sceneCount(), 0u);
    EXPECT_TRUE(cacheLines(log).empty());
    EXPECT_TRUE(resident("t1.bmp"));
}

// clean() forgets the application object's own listeners too: a frame after it calls none,
// and one cleaning during a dispatch stops the listeners behind it.
TEST_F(AppTest, CleanForgetsEveryListenerOfTheApplicationObject) {
    std::vector<std::string> calls;
    app().addEventListener(Event::AFTER_UPDATE, Listener([&](const Event&) {
                               calls.push_back("first");
                               // Called while the event is still being handed out. The dispatch
                               // must not go on to the second listener, although that one was
                               // registered when it began.
                               app().clean();
                           }));
    app().addEventListener(Event::AFTER_UPDATE, Listener([&](const Event&) { calls.push_back("second"); }));
    app().addEventListener(Event::SCENE_CHANGE, Listener([&](const Event&) { calls.push_back("change"); }));
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(app().hasEventListener(Event::AFTER_UPDATE));
    EXPECT_FALSE(app().hasEventListener(Event::SCENE_CHANGE));
    driver.step();
    // A push sends SCENE_CHANGE, so "change" would turn up in the list if that listener had
    // survived.
    pushScene();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // New listeners after clean() are heard as usual.
    app().addEventListener(Event::AFTER_UPDATE, Listener([&](const Event&) { calls.push_back("later"); }));
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
}

TEST_F(AppTest, SceneChangeAndGuideFollowPushAndPop) {
    ui::addData("guided", {{"classname", "UILayer"}, {"assets", nlohmann::json::object()}});
    std::vector<std::string> events;
    app().addEventListener(Event::SCENE_CHANGE, Listener([&](const Event&) { events.push_back("change"); }));
    app().addEventListener(
        Event::GUIDE, Listener([&](const Event& e) { events.push_back("guide " + e.arg<std::string>(0)); }));
    auto a = pushScene();
    a->view = ui::new_("guided");
    a->addChild(a->view);  // the view completes: GUIDE with its symbol
    pushScene();
    app().popScene();
    // The first push gives "change" and adding the view gives the first guide entry. The second
    // push gives "change" again; the pop gives one more and then repeats the guide, because the
    // scene with the view is on top once more.
    EXPECT_EQ(events,
              (std::vector<std::string>{"change", "guide guided", "change", "change", "guide guided"}));
}

// ---- mediators ----

class Bus : public EventDispatcher {};

// The mediator map creates the objects, so a test cannot hand them anything beforehand. The list
// of calls and the bus are static for that reason, and SetUp() renews both.
class PanelMediator : public Mediator {
public:
    static inline std::vector<std::string> calls;
    static inline std::shared_ptr<Bus> bus;
    void onCreate() override {
        // Records whether the view and the event proxy were already there when onCreate() ran,
        // since the handler set up next depends on that order.
        calls.push_back(view.lock() && eventProxy ? "create" : "create without view");
        // Registered through the mediator and not on the bus directly, so the listener goes away
        // together with the mediator.
        handle(bus, "ping", Listener([](const Event&) { calls.push_back("ping"); }));
    }
    void onDestroy() override { calls.push_back("destroy"); }
};

class MediatorTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        static bool registered = false;
        if (!registered) {
            registered = true;
            // The name "onOk" given here is what the button's "click" entry refers to; the record
            // holds just the text.
            ClassBuilder<PanelMediator>("PanelMediator", "EventDispatcher")
                .method("onOk", [](PanelMediator&, const Event&) { PanelMediator::calls.push_back("ok"); });
            ui::class_("MediatedPanel", "UILayer");
            ui::class_("MediatedPanelChild", "MediatedPanel");
        }
        // Both are static and would otherwise carry over the calls and listeners of the test
        // before.
        PanelMediator::calls.clear();
        PanelMediator::bus = std::make_shared<Bus>();
        auto& reg = ClassRegistry::instance();
        // Binding gives back the view class, not the mediator class.
        EXPECT_EQ(app().bindMediator(reg.find("PanelMediator"), reg.find("MediatedPanel")),
                  reg.find("MediatedPanel"));
        // Both classes get the same record, so the subclass differs from the bound class in
        // nothing but its type.
        for (const char* cls : {"MediatedPanel", "MediatedPanelChild"})
            ui::addData(cls, {{"classname", cls},
                              {"assets", nlohmann::json::object()},
                              {"width", 200},
                              {"height", 100},
                              {"children",
                               {{{"classname", "UIButton"},
                                 {"name", "ok"},
                                 {"width", 50},
                                 {"height", 50},
                                 {"touchEnabled", true},
                                 {"click", "onOk"}}}}});
    }
};

TEST_F(MediatorTest, AViewGetsItsMediatorAtCreationCompleteAndLosesItOffStage) {
    auto scene = pushScene();
    auto view = ui::new_("MediatedPanel");
    int completes = 0;
    view->addEventListener(Event::CREATION_COMPLETE, Listener([&](const Event&) {
                               ++completes;
                               // Heard before the mediator map's one-shot listener? Either way
                               // the mediator exists by the end of the add.
                           }));
    // The view must not be initialised yet, or adding it would take the other path, where the
    // mediator comes on entering the stage.
    ASSERT_FALSE(view->initialized);
    scene->addChild(view);
    EXPECT_EQ(completes, 1);
    auto mediator = app().mediatorMap().mediatorOf(view.get());
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(PanelMediator::calls, (std::vector<std::string>{"create"}));

    // The point lies within the 50 by 50 button, whose record gives it no offset.
    driver.tap(25, 25);  // the record's "onOk" is bound to the mediator
    PanelMediator::bus->dispatchEvent("ping");
    EXPECT_EQ(PanelMediator::calls, (std::vector<std::string>{"create", "ok", "ping"}));

    scene->removeChild(view);
    PanelMediator::bus->dispatchEvent("ping");  // the proxy's listener went with the view
    // The second ping has left no entry: the mediator's listener was already gone when the bus
    // sent it. "destroy" appears once.
    EXPECT_EQ(PanelMediator::calls, (std::vector<std::string>{"create", "ok", "ping", "destroy"}));
    EXPECT_EQ(app().mediatorMap().mediatorOf(view.get()), nullptr);

    // A view entering again gets a new mediator; a subclass of the bound class gets none.
    auto again = ui::new_("MediatedPanel");
    scene->addChild(again);
    auto second = app().mediatorMap().mediatorOf(again.get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, mediator);
    auto child = ui::new_("MediatedPanelChild");
    scene->addChild(child);
    // The binding holds for the exact class, so deriving from MediatedPanel is not enough.
    EXPECT_EQ(app().mediatorMap().mediatorOf(child.get()), nullptr);
}

TEST_F(MediatorTest, AnInitialisedViewGetsItsMediatorOnEntering) {
    auto scene = pushScene();
    auto holder = makeWidget<UILayer>("UILayer", {});  // off stage
    auto view = ui::new_("MediatedPanel");
    // Set by hand, so the view will not go through creation complete and the mediator has to come
    // from its entering the stage.
    view->initialized = true;
    holder->addChild(view);
    EXPECT_TRUE(PanelMediator::calls.empty());
    // The view enters the stage along with its parent; nothing is added to the scene directly but
    // the holder.
    scene->addChild(holder);
    EXPECT_NE(app().mediatorMap().mediatorOf(view.get()), nullptr);
    EXPECT_EQ(PanelMediator::calls, (std::vector<std::string>{"create"}));
}

// ---- asset loader ----

TEST_F(AppTest, AssetLoaderReportsProgressPerFinishedLoad) {
    auto empty = std::make_shared<AssetLoader>();
    int completes = 0, progress = 0;
    empty->addEventListener(Event::COMPLETE, Listener([&](const Event&) { ++completes; }));
    empty->addEventListener(Event::PROGRESS, Listener([&](const Event&) { ++progress; }));
    // With nothing to load, COMPLETE is sent from within start() and no progress is reported.
    empty->start();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(progress, 0);

    auto loader = std::make_shared<AssetLoader>();
    loader->addPath("t3.bmp");
    // t3 is already in the list. It keeps its first place and is not added again, which leaves
    // four paths and not five.
    loader->addPaths(std::vector<std::string>{"t1.bmp", "t3.bmp", "t2.bmp"});
    loader->addPath("t4.bmp");
    ASSERT_EQ(loader->list, (std::vector<std::string>{"t3.bmp", "t1.bmp", "t2.bmp", "t4.bmp"}));
    std::vector<std::pair<double, std::string>> seen;
    bool complete = false;
    loader->addEventListener(Event::PROGRESS, Listener([&](const Event& e) {
                                 seen.emplace_back(e.arg<double>(0), e.arg<std::string>(1));
                             }));
    loader->addEventListener(Event::COMPLETE, Listener([&](const Event&) {
                                 // Tested inside the listener because the order matters: all four
                                 // progress events must have come by now. The flag proves that the
                                 // listener ran at all.
                                 EXPECT_EQ(seen.size(), 4u);  // after the last progress
                                 complete = true;
                             }));
    engine::LogCapture log;
    loader->start();
    EXPECT_TRUE(log.contains("load t3.bmp"));
    EXPECT_TRUE(seen.empty());  // the loads finish on later frames
    driver.steps(6);
    EXPECT_TRUE(complete);
    // The percentage is finished loads over all loads, so with four paths each one adds 25.
    EXPECT_EQ(seen, (std::vector<std::pair<double, std::string>>{
                        {25, "t3.bmp"}, {50, "t1.bmp"}, {75, "t2.bmp"}, {100, "t4.bmp"}}));
    EXPECT_TRUE(cached("t4.bmp"));
}

// ---- audio player ----

// Music loops unless told otherwise, an effect plays once; every effect file played or
// preloaded is remembered so that unloadAllEffects() frees each of them, after which
// unloading an old file only asks the engine.
TEST_F(AppTest, AudioPlayerLoopsMusicAndForgetsTheEffectsItUnloads) {
    auto& audio = engine::AudioEngine::instance();
    audio.setForceSilent(true);
    // The remembered effects belong to the class, not to an object, so files from earlier tests
    // are dropped first. clearCalls() comes after it to keep those unloads out of the list
    // compared below.
    AudioPlayer::unloadAllEffects();
    audio.clearCalls();
    AudioPlayer::playMusic("theme.mp3");
    AudioPlayer::playEffect("hit.wav");
    AudioPlayer::preloadEffect("step.wav");
    AudioPlayer::playEffect("hit.wav");
    EXPECT_EQ(AudioPlayer::effects(), (std::set<std::string>{"hit.wav", "step.wav"}));
    AudioPlayer::unloadAllEffects();
    EXPECT_TRUE(AudioPlayer::effects().empty());
    // This file was forgotten a moment ago, yet the engine is asked again. That is the last call
    // in the list below.
    AudioPlayer::unloadEffect("hit.wav");
    EXPECT_TRUE(AudioPlayer::effects().empty());
    // "hit.wav" was played twice but is remembered once, so unloadAllEffects() frees it once. The
    // two files go in the order of the set, which is alphabetical.
    EXPECT_EQ(audio.calls(), (std::vector<std::string>{"playBackgroundMusic theme.mp3 loop=1",
                                                       "playEffect hit.wav loop=0", "preloadEffect step.wav",
                                                       "playEffect hit.wav loop=0", "unloadEffect hit.wav",
                                                       "unloadEffect step.wav", "unloadEffect hit.wav"}));
}

}  // namespace
}  // namespace kztest
