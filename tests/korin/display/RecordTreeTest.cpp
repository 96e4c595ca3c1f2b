/*
 * Builds widget trees from layout records and checks how names, includes, lazy children and
 * windows behave in them, then drives animations and the keyboard by hand. Records are stored
 * under a symbol with addData, built by new_ and searched by name with field, which looks within
 * one naming root only. Scenes are pushed before building wherever assets are counted or widgets
 * shown. Animation tests advance the driver by exact times, so their values follow from the
 * durations.
 */
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "src/korin/Action.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/UIButton.hpp"
#include "src/korin/display/UILazyLayer.hpp"
#include "src/korin/display/UIPopup.hpp"
#include "src/korin/display/UIProgress.hpp"
#include "src/korin/display/UITextField.hpp"
#include "src/korin/display/UITextInput.hpp"
#include "src/korin/display/UIWindow.hpp"
#include "src/korin/display/ui.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

// An explicit empty object for layouts that need no pictures.
const nlohmann::json NO_ASSETS = nlohmann::json::object();

std::string textOf(UIWidget& root, const std::string& name) {
    auto w = ui::field<UITextField>(root, name);
    return w ? w->getText() : "<none>";
}

// Both layouts hold a text named "title", and they do not clash because the included panel keeps
// its own names. The standalone group does the same without an include, so "item" is found on the
// group and not on the view.
TEST_F(DisplayTest, IncludedFilesAndStandaloneChildrenAreTheirOwnNamingRoots) {
    pictureFolder("kz_h8b_records", {"t5.bmp"});
    ui::addData("inner",
                {{"classname", "UILayer"},
                 {"assets", {{"t5.bmp", true}}},
                 {"x", 999},  // the included root's own keys do not apply
                 {"children", {{{"classname", "UITextField"}, {"name", "title"}, {"text", "inner"}}}}});
    ui::addData("outer",
                {{"classname", "UILayer"},
                 {"assets", NO_ASSETS},
                 {"children",
                  {{{"classname", "UIFile"},
                    {"customClass", "UILayer"},
                    {"symbol", "inner"},
                    {"name", "panel"},
                    {"x", 30}},
                   {{"classname", "UILayer"},
                    {"name", "group"},
                    {"standalone", true},
                    {"children", {{{"classname", "UITextField"}, {"name", "item"}, {"text", "in group"}}}}},
                   {{"classname", "UITextField"}, {"name", "title"}, {"text", "outer"}}}}});
    auto scene = pushScene();
    std::vector<std::string> guides;
    // The listener has to be in place before the view joins the scene, since that is when each
    // layout's symbol is announced.
    app().addEventListener(Event::GUIDE,
                           Listener([&](const Event& e) { guides.push_back(e.arg<std::string>(0)); }));
    auto view = ui::new_("outer");
    auto panel = ui::field(*view, "panel");
    auto group = ui::field(*view, "group");
    ASSERT_TRUE(panel && group);
    // The including record's x of 30 wins over the 999 in the included layout's root.
    EXPECT_DOUBLE_EQ(panel->getX(), 30);
    EXPECT_EQ(textOf(*panel, "title"), "inner");
    EXPECT_EQ(textOf(*view, "title"), "outer");
    EXPECT_EQ(textOf(*group, "item"), "in group");
    EXPECT_EQ(ui::field(*view, "item"), nullptr);
    // The count is already 1 before the view is added to the scene, so building the layout is
    // enough to count its assets on the top scene.
    EXPECT_EQ(app().topCount("t5.bmp"), 1);  // the included layout's assets count for it

    scene->addChild(view);
    EXPECT_EQ(guides, (std::vector<std::string>{"inner", "outer"}));  // the inner part completes first
    // Capturing starts only here, so the unload line must come from removing the view, which also
    // brings the count back to 0.
    engine::LogCapture log;
    scene->removeChild(view);
    EXPECT_TRUE(log.contains("U => t5.bmp"));
    EXPECT_EQ(app().topCount("t5.bmp"), 0);
}

// checkRecord returns an empty text for a good record and otherwise the path to the fault with its
// reason, such as "children[0].symbol: no layout 'nope'". The path lets an author find the faulty
// child in a nested record.
TEST_F(DisplayTest, RecordsTheBuilderWouldRefuseAreFoundBeforeBuilding) {
    ui::addData("known", {{"classname", "UILayer"}});
    const auto file = [](const std::string& symbol) {
        return nlohmann::json{{"classname", "UIFile"}, {"customClass", "UILayer"}, {"symbol", symbol}};
    };
    struct Case {
        const char* what;
        nlohmann::json record;
        std::string fault;  // "" : good
    };
    const std::vector<Case> cases = {
        {"good",
         {{"classname", "UILayer"}, {"children", {{{"classname", "UITextField"}}, file("known")}}},
         ""},
        {"a list", nlohmann::json::array(), "root: expected a record"},
        {"no class", {{"name", "x"}}, "classname: expected a text"},
        {"unknown class",
         {{"classname", "UILayer"}, {"children", {{{"classname", "UpdateUI2"}}}}},
         "children[0].classname: no widget class 'UpdateUI2'"},
        {"children not a list",
         {{"classname", "UILayer"}, {"children", {{"a", 1}}}},
         "children: expected a list"},
        {"missing include",
         {{"classname", "UILayer"}, {"children", {file("nope")}}},
         "children[0].symbol: no layout 'nope'"},
        {"itself",
         {{"classname", "UILayer"}, {"children", {file("me")}}},
         "children[0].symbol: the layout includes itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the symbol the record would be stored under. That is how an
        // include of "me" is recognised as the layout including itself, although no layout "me"
        // was added.
        EXPECT_EQ(ui::checkRecord(c.record, "me"), c.fault);
    }
}

// Neither layout includes itself directly; the loop closes only when pong, built inside ping, asks
// for ping again. Just that one include is refused, so pong and its text "kept" are still there.
TEST_F(DisplayTest, ALayoutIncludingItselfIsRefusedWhereTheCycleCloses) {
    const auto file = [](const std::string& symbol) {
        return nlohmann::json{
            {"classname", "UIFile"}, {"customClass", "UILayer"}, {"symbol", symbol}, {"name", symbol}};
    };
    ui::addData("ping", {{"classname", "UILayer"}, {"children", {file("pong")}}});
    ui::addData("pong", {{"classname", "UILayer"},
                         {"children",
                          {file("ping"), {{"classname", "UITextField"}, {"name", "kept"}, {"text", "k"}}}}});
    pushScene();
    engine::LogCapture log;
    auto view = ui::new_("ping");
    ASSERT_TRUE(view);
    EXPECT_TRUE(log.contains("A layout includes itself(ping -> pong -> ping), refused."));
    auto pong = ui::field(*view, "pong");
    ASSERT_TRUE(pong);
    EXPECT_EQ(textOf(*pong, "kept"), "k") << "the rest of the layout is built";
}

// Until it is first shown, the layer holds no children. The callback is set before that moment,
// and the later hide and show must neither build a second child nor call it again.
TEST_F(DisplayTest, LazyLayerBuildsItsChildrenOnceWhenFirstShown) {
    ui::addData("lazy",
                {{"classname", "UILayer"},
                 {"assets", NO_ASSETS},
                 {"children",
                  {{{"classname", "UILazyLayer"},
                    {"name", "page"},
                    {"lazyInit", true},
                    {"visible", false},
                    {"children", {{{"classname", "UITextField"}, {"name", "tip"}, {"text", "later"}}}}}}}});
    auto scene = pushScene();
    auto view = ui::new_("lazy");
    scene->addChild(view);
    auto page = ui::field<UILazyLayer>(*view, "page");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getChildren().empty());
    int callbacks = 0;
    page->setLazyCallback([&] { ++callbacks; });
    page->setVisible(true);
    ASSERT_EQ(page->getChildren().size(), 1u);
    EXPECT_EQ(textOf(*page, "tip"), "later");  // named on the lazy layer, not on the view
    EXPECT_EQ(ui::field(*view, "tip"), nullptr);
    // Children built late must also go through initialisation, since the view itself joined the
    // scene long before.
    EXPECT_TRUE(ui::field(*page, "tip")->initialized);
    page->setVisible(false);
    page->setVisible(true);
    EXPECT_EQ(page->getChildren().size(), 1u);
    EXPECT_EQ(callbacks, 1);
}

// A window that counts its completion hook and its close runs.
class CountingWindow : public UIWindow {
public:
    // The window is created from its class name in the record, so the counters are static and can
    // be read without an instance. They keep their values between runs, which is why the test sets
    // them to 0 first.
    static inline int completes = 0, closes = 0;
    void createComplete() override {
        ++completes;
        // The base hook still has to run; counting alone would cut off the window's own completion
        // work.
        UIWindow::createComplete();
    }
    void executeClose() override {
        ++closes;
        UIWindow::executeClose();
    }
};

// The record gives the button no click handler: the name "closeButton" is enough for the window to
// close on a tap.
TEST_F(DisplayTest, WindowCompletesOnceClosesOnceAndIsRemovedByItsAnimation) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        ui::class_<CountingWindow>("CountingWindow", "UIWindow");
    }
    CountingWindow::completes = CountingWindow::closes = 0;
    ui::addData("dialog", {{"classname", "CountingWindow"},
                           {"assets", NO_ASSETS},
                           {"width", 300},
                           {"height", 200},
                           {"children",
                            {{{"classname", "UIButton"},
                              {"name", "closeButton"},
                              {"width", 40},
                              {"height", 40},
                              {"touchEnabled", true}}}}});
    auto scene = pushScene();
    auto window = std::dynamic_pointer_cast<CountingWindow>(ui::new_("dialog"));
    ASSERT_NE(window, nullptr);
    int creationEvents = 0;
    // The listener is added after the build and still gets its one event, so completion comes with
    // show and not with new_.
    window->addEventListener(Event::CREATION_COMPLETE, Listener([&](const Event&) { ++creationEvents; }));
    app().show(window);
    EXPECT_EQ(CountingWindow::completes, 1);
    EXPECT_EQ(creationEvents, 1);
    EXPECT_TRUE(window->opening);

    double x = window->getX(), y = window->getY();
    EXPECT_DOUBLE_EQ(x, (scene->popup->getWidth() - 300) / 2);
    // The button is 40 x 40 at the window's origin, so an offset of 20 hits its centre. The second
    // tap and the direct close come while the window is already closing and must not start another
    // run.
    driver.tap(x + 20, y + 20);  // the close button
    EXPECT_EQ(CountingWindow::closes, 1);
    driver.tap(x + 20, y + 20);
    window->close();
    EXPECT_EQ(CountingWindow::closes, 1);
    // The back-in eased sequence: scale down, hide, wait, remove, over 0.3 s in all.
    driver.advance(0.27);
    EXPECT_TRUE(window->hasNode());
    EXPECT_FALSE(window->getVisible());
    // 0.27 + 0.04 is 0.31, just past the 0.3 s sequence: the window was hidden but still had its
    // node before, and loses it now.
    driver.advance(0.04);
    EXPECT_FALSE(window->hasNode());
    driver.advance(0.3);  // then the mask fades out and goes
    EXPECT_TRUE(scene->popup->getChildren().empty());
}

// The scale starts at 0, overshoots to 1.2 after 0.1 s and settles at 1 after another 0.1 s.
TEST_F(DisplayTest, WindowOpensWithAScaleBounce) {
    auto window = UIWindow::create({{"width", 10}, {"height", 10}});
    pushScene()->addChild(window);
    window->openWithScale();
    EXPECT_EQ(window->getScaleX(), 0);
    driver.advance(0.1);
    EXPECT_NEAR(window->getScaleX(), 1.2, 1e-9);
    driver.advance(0.1);
    EXPECT_NEAR(window->getScaleY(), 1, 1e-9);
}

// The button grows to 1.3 within 0.1 s of the press and needs the same time after release to
// return to 1.
TEST_F(DisplayTest, ButtonScalesWhilePressed) {
    auto button = UIButton::create({{"width", 40}, {"height", 40}, {"touchEnabled", true}});
    pushScene()->addChild(button);
    driver.touchBegan(20, 20);
    driver.advance(0.1);
    EXPECT_NEAR(button->getScaleX(), 1.3, 1e-9);
    driver.touchEnded(20, 20);
    driver.advance(0.1);
    EXPECT_NEAR(button->getScaleX(), 1, 1e-9);
}

TEST_F(DisplayTest, ProgressBarsFollowAValueAction) {
    auto scene = pushScene();
    for (int type : {UIProgress::TYPE_BAR, UIProgress::TYPE_RADIAL}) {
        auto bar = UIProgress::create({{"type", type}});
        scene->addChild(bar);
        EXPECT_DOUBLE_EQ(bar->getPercent(), 100) << type;
        bar->runSingleAction(Action::ChangeTo(1.0, 40));
        driver.advance(0.5);
        // From 100 to 40 in one second, half the time covers half of the 60, so the bar stands at
        // 70. The next 0.6 s overrun the end, and the value must stop at exactly 40.
        EXPECT_NEAR(bar->getPercent(), 70, 1e-6) << type;
        driver.advance(0.6);
        EXPECT_DOUBLE_EQ(bar->getPercent(), 40) << type;
        bar->setPercent(-5);
        EXPECT_DOUBLE_EQ(bar->getPercent(), 0) << type;
    }
}

// Focus and keyboard can end from either side: the return key closes the keyboard first, while a
// tap elsewhere takes the focus first. Each way must leave both cleared and send FOCUS_OUT once,
// so the counter goes to 1 and then 2.
TEST_F(DisplayTest, KeyboardGoneByItselfClearsTheFocusOnce) {
    auto scene = pushScene();
    auto input =
        UITextInput::create({{"x", 0}, {"y", 0}, {"width", 200}, {"height", 30}, {"touchEnabled", true}});
    scene->addChild(input);
    int outs = 0;
    input->addEventListener(Event::FOCUS_OUT, Listener([&](const Event&) { ++outs; }));
    auto& keyboard = engine::Director::instance().getTextInput();

    driver.tap(10, 10);
    EXPECT_EQ(stage()->getFocus(), input);
    driver.typeText("ab\n");  // the return key sends the keyboard away
    EXPECT_FALSE(keyboard.isKeyboardOpen());
    EXPECT_EQ(stage()->getFocus(), nullptr);
    // The return key is not stored as part of the text.
    EXPECT_EQ(input->getText(), "ab");
    EXPECT_EQ(outs, 1);

    driver.tap(10, 10);
    EXPECT_TRUE(keyboard.isKeyboardOpen());
    driver.tap(500, 500);
    EXPECT_FALSE(keyboard.isKeyboardOpen());
    EXPECT_EQ(stage()->getFocus(), nullptr);
    EXPECT_EQ(outs, 2);
}

}  // namespace
}  // namespace kztest
