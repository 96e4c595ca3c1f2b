/*
 * Runs the application object, its texture counting, the layouts and a record-built screen on a
 * headless stage, checking what a running app would show. Each test starts from the application
 * and emptied texture cache that the fixture's SetUp makes, and most push a scene first because
 * counts and touches go to the top one. Time moves only through the driver: row and column layouts
 * are checked after a step, while absolute layout is checked right after the child is added. Cache
 * behaviour is read both from captured log lines and from the texture cache itself.
 */
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/app/Service.hpp"
#include "src/korin/display/UICheckBox.hpp"
#include "src/korin/display/UIHLayer.hpp"
#include "src/korin/display/UIImage.hpp"
#include "src/korin/display/UIProgress.hpp"
#include "src/korin/display/UISlider.hpp"
#include "src/korin/display/UITextBMFont.hpp"
#include "src/korin/display/UITextField.hpp"
#include "src/korin/display/UITextInput.hpp"
#include "src/korin/display/UIVLayer.hpp"
#include "src/korin/display/ui.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

// Keeps just the lines with one of three five-character prefixes and cuts the path after the
// prefix down to its file name. The pictures lie in a folder named after the process id, so full
// paths would differ from run to run; "U => /tmp/x_12/t3.bmp" becomes "U => t3.bmp".
std::vector<std::string> cacheLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines())
        if (l.rfind("D => ", 0) == 0 || l.rfind("U => ", 0) == 0 || l.rfind("R => ", 0) == 0)
            out.push_back(l.substr(0, 5) + std::filesystem::path(l.substr(5)).filename().string());
    return out;
}

// Scene A counts t1 and t2, scene B counts t2 and t3, so t2 is the shared picture that has to
// outlive B. The widgets are added to their scenes before their sets are attached.
TEST_F(DisplayTest, TextureCountingAcrossPushAndPop) {
    pictureFolder("kz_h8_textures", {"t1.bmp", "t2.bmp", "t3.bmp"});
    auto a = pushScene();
    auto holderA = makeWidget<UILayer>("UILayer", {});
    a->addChild(holderA);
    app().attachToCache(holderA, {"t1.bmp", "t2.bmp"});
    app().loadAssets({"t1.bmp", "t2.bmp"});
    engine::LogCapture log;
    auto b = pushScene();
    auto holderB = makeWidget<UILayer>("UILayer", {});
    b->addChild(holderB);
    app().loadAssets({"t2.bmp", "t3.bmp"});
    app().attachToCache(holderB, {"t2.bmp", "t3.bmp"});
    // pushScene released what B does not need before B attached its set; release t1 now
    // the way a scene counting at onCreate would see it.
    log.clear();
    // The log was emptied just above, so the lines collected next belong to this pop alone. Only B
    // counted t3.bmp, so it is unloaded; t2.bmp is still in A's set and must stay, which both the
    // log and the cache have to confirm.
    app().popScene();
    auto lines = cacheLines(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "U => t3.bmp"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "U => t2.bmp"), lines.end());
    EXPECT_NE(engine::TextureCache::instance().getTextureForKey("t2.bmp"), nullptr);
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey("t3.bmp"), nullptr);

    // A widget attached twice counts only its second set; a global path is never removed.
    app().setGlobalCache("t1.bmp");
    // The new set replaces {t1, t2} and is not added to it: t1 drops to 0 and t2 stays at 1 where
    // adding would give 2. With its count at 0, t1.bmp stays loaded because it was made global
    // first.
    app().attachToCache(holderA, {"t2.bmp"});
    EXPECT_EQ(app().topCount("t1.bmp"), 0);
    EXPECT_EQ(app().topCount("t2.bmp"), 1);
    EXPECT_NE(engine::TextureCache::instance().getTextureForKey("t1.bmp"), nullptr);
}

// A picture path gives the image the picture's size and counts the picture on the top
// scene; a frame name shows the frame, a nine-slice keeping the record's size; the same or
// an empty content changes nothing; a nine-slice given a picture path is refused.
TEST_F(DisplayTest, ImageContentFromPicturesAndFrames) {
    // A picture of 6 x 4 has unequal sides and differs from the fixture's default 2 x 2, so a
    // swapped or defaulted size would show.
    pictureFolder("kz_h13_image", {"pic.bmp"}, 6, 4);
    auto texture = engine::TextureCache::instance().addImage("pic.bmp");
    ASSERT_NE(texture, nullptr);
    auto frame = engine::SpriteFrame::createWithTexture(texture);
    // The frame is registered under a plain name without a file extension, which is how the later
    // contents refer to it instead of to a picture path.
    engine::SpriteFrameCache::instance().addSpriteFrame(frame, "h13_frame");
    auto scene = pushScene();

    auto image = makeWidget<UIImage>("UIImage", {});
    scene->addChild(image);
    image->setContent("pic.bmp");
    auto* sprite = dynamic_cast<engine::Sprite*>(image->cobj().get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 6);
    EXPECT_EQ(sprite->getContentSize().height, 4);
    EXPECT_EQ(app().topCount("pic.bmp"), 1);
    const auto shown = sprite->getSpriteFrame();
    // The size 30 x 30 is a marker. Applying pic.bmp a second time would put the width back to 6,
    // so a width still at 30 proves that neither the repeated nor the empty content touched the
    // sprite.
    sprite->setContentSize(engine::Size(30, 30));
    image->setContent("pic.bmp");  // the same content: nothing is done again
    image->setContent("");
    EXPECT_EQ(sprite->getSpriteFrame(), shown);
    EXPECT_EQ(sprite->getContentSize().width, 30);

    image->setContent("h13_frame");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    // The record with insets yields a nine-slice node. Its skin is the 6 x 4 frame, yet the
    // preferred size has to stay at the record's 40 x 24, so setting the frame must not resize the
    // node.
    auto nine = makeWidget<UIImage>(
        "UIImage",
        {{"width", 40}, {"height", 24}, {"insetLeft", 2}, {"insetRight", 2}, {"skin", "h13_frame"}});
    auto* slice = dynamic_cast<engine::NineSliceSprite*>(nine->cobj().get());
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->getPreferredSize().width, 40);
    EXPECT_EQ(slice->getPreferredSize().height, 24);
    try {
        // The line after this call is reached only if nothing was thrown, and then fails the test.
        // The message is compared as well, so an assertion raised for another reason does not
        // pass.
        nine->setContent("pic.bmp");
        FAIL() << "a nine-slice took a picture path";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "image is pic.bmp");
    }
}

// A bitmap-font text reads its font file and both alignments from its record, lets its
// opacity scale its colour, and keeps its text's own width when given width 0.
TEST_F(DisplayTest, BitmapFontTextFollowsItsRecord) {
    // The engine's fixture font over a picture page of its size.
    const auto dir = pictureFolder("kz_h13_bmfont", {"tiny.bmp"}, 64, 32);
    {
        // The font file names its page picture, and the folder holds a BMP, so the page name is
        // rewritten before the copy is saved. Input and output are closed by the end of this
        // block, so the copy is complete on disk before the label reads it.
        std::ifstream in(std::string(KZ_SOURCE_DIR) + "/tests/fixtures/engine/bmfont/tiny.fnt");
        std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        font.replace(font.find("tiny.png"), 8, "tiny.bmp");
        std::ofstream(dir / "digits.fnt") << font;
    }
    const std::string fnt = (dir / "digits.fnt").string();
    auto text = makeWidget<UITextBMFont>(
        "UITextBMFont", {{"fontFamily", fnt}, {"text", "12"}, {"textHAlign", 2}, {"textVAlign", 1}});
    auto* label = dynamic_cast<engine::BitmapFontLabel*>(text->cobj().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFntFile(), fnt);
    EXPECT_EQ(text->getText(), "12");
    EXPECT_EQ(label->getAlignment(), engine::TextAlignH::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextAlignV::CENTER);
    EXPECT_TRUE(label->isOpacityModifyRGB());
    text->setWidth(80);
    EXPECT_EQ(label->getDimensions().width, 80);
    // Width 0 does not reach the label as a new dimension: the 80 set just before stays in place.
    text->setWidth(0);
    EXPECT_EQ(label->getDimensions().width, 80);
    // With neither alignment nor font file in the record, the text falls back to left alignment.
    auto plain = makeWidget<UITextBMFont>("UITextBMFont", {{"text", "x"}});
    EXPECT_EQ(dynamic_cast<engine::BitmapFontLabel*>(plain->cobj().get())->getAlignment(),
              engine::TextAlignH::LEFT);
}

// The height of the design is 640 in all three cases, and the width and policy depend on the
// frame. The stage has to take the same width as the view, or widgets would be laid out against
// another area than the one shown.
TEST_F(DisplayTest, DesignResolutionFollowsTheFrameRatio) {
    struct Case {
        double w, h, designW;
        engine::ResolutionPolicy policy;
    };
    // At height 640 the 1280 x 720 frame gives a width of 1280 * 640 / 720, about 1137.8, which is
    // used as it is. The 1024 x 768 frame would give about 853.3 and gets 1060 instead. A frame of
    // 0 x 0 has no ratio and must end at the same 1060 without a division spoiling the result.
    for (Case c : {Case{1280, 720, 1280.0 * 640 / 720, engine::ResolutionPolicy::NO_BORDER},
                   Case{1024, 768, 1060, engine::ResolutionPolicy::SHOW_ALL},
                   Case{0, 0, 1060, engine::ResolutionPolicy::SHOW_ALL}}) {
        engine::Director::instance().getView().setFrameSize(c.w, c.h);
        // The resolution is chosen while the application object is created, so the frame size has
        // to be set first and the object made anew for each case.
        Korin::create();
        auto& view = engine::Director::instance().getView();
        EXPECT_NEAR(view.getDesignResolutionSize().width, c.designW, 1e-9) << c.w;
        EXPECT_EQ(view.getDesignResolutionSize().height, 640);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        EXPECT_NEAR(app().stage->getWidth(), c.designW, 1e-9);
    }
}

// The callback must not run inside callLater itself, and it must be dropped after its one run: the
// three further steps leave the counter at 1.
TEST_F(DisplayTest, CallLaterRunsOnceOnTheNextTick) {
    int runs = 0;
    app().callLater([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    driver.step();
    EXPECT_EQ(runs, 1);
    driver.steps(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(DisplayTest, ServicesNeedANameAndAFreeMember) {
    // Registers a service that has to be refused and compares the reason. A missing exception ends
    // only this lambda, so the name is printed and the remaining checks still run.
    auto check = [&](const std::string& name, const char* text) {
        try {
            app().register_(std::make_shared<Service>(name));
            FAIL() << name;
        } catch (const AssertionError& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    check("", "unnamed service");
    // Service names share one space with the application's own members, so "stage" is taken from
    // the start, and "net" is taken as soon as the first service of that name is registered.
    check("stage", "variable conflict");
    app().register_(std::make_shared<Service>("net"));
    check("net", "variable conflict");
    app().clean();  // a service without clean-up of its own is fine
    EXPECT_EQ(app().getService("net"), nullptr);
}

// The row is given no gap, so its default counts. The share is 100 percent of what the fixed
// widths leave, 300 - 100 - 50 = 150, and the gaps are not subtracted from it.
TEST_F(DisplayTest, RowSharesPercentWidthAndLaysOutOncePerFrame) {
    auto scene = pushScene();
    auto row = UIHLayer::create({{"width", 300}, {"height", 50}});
    scene->addChild(row);
    auto fixed = makeWidget<UILayer>("UILayer", {{"width", 100}, {"height", 20}});
    auto share = makeWidget<UILayer>("UILayer", {{"percentWidth", 100}, {"height", 20}});
    auto hidden = makeWidget<UILayer>("UILayer", {{"width", 50}, {"height", 20}, {"visible", false}});
    int completes = 0;
    share->addEventListener(Event::CREATION_COMPLETE, Listener([&](const Event&) { ++completes; }));
    row->addChild(fixed);
    row->addChild(hidden);
    row->addChild(share);
    EXPECT_EQ(share->getWidth(), 0);  // nothing until the frame's update is over
    driver.step();
    // The hidden child takes no place but its width counts against the share.
    EXPECT_DOUBLE_EQ(share->getWidth(), 150);
    EXPECT_DOUBLE_EQ(fixed->getX(), 0);
    // The share starts after the fixed child's 100 and one default gap of 6. The hidden child
    // between them adds neither its width of 50 nor a second gap.
    EXPECT_DOUBLE_EQ(share->getX(), 106);
    EXPECT_EQ(completes, 1);
    // A further frame must not announce the same creation again.
    driver.step();
    EXPECT_EQ(completes, 1);

    auto column = UIVLayer::create({{"width", 100}, {"height", 300}, {"gap", 10}});
    scene->addChild(column);
    auto first = makeWidget<UILayer>("UILayer", {{"width", 10}, {"height", 40}});
    auto second = makeWidget<UILayer>("UILayer", {{"width", 10}, {"height", 40}});
    column->addChild(first);
    column->addChild(second);
    driver.step();
    EXPECT_DOUBLE_EQ(first->getY(), 0);  // the first child sits at the bottom
    // Positions grow upwards: the first child's height of 40 plus the gap of 10 puts the second at
    // 50.
    EXPECT_DOUBLE_EQ(second->getY(), 50);
}

TEST_F(DisplayTest, AbsoluteLayoutAlignsByOffsets) {
    auto scene = pushScene();
    auto layer = makeWidget<UILayer>("UILayer", {{"width", 200}, {"height", 100}});
    scene->addChild(layer);
    auto child = makeWidget<UILayer>("UILayer", {{"width", 20},
                                                 {"height", 10},
                                                 {"horizontalAlign", "center"},
                                                 {"center", 22.5},
                                                 {"verticalAlign", "bottom"},
                                                 {"bottom", 5}});
    layer->addChild(child);
    // The offset moves the child's centre from the layer's centre: 200 / 2 + 22.5 gives 122.5, and
    // half the child's width of 20 is taken off, so x is 112.5. No frame is driven before this
    // check, unlike with rows and columns.
    EXPECT_DOUBLE_EQ(child->getX(), 100 + 22.5 - 10);
    EXPECT_DOUBLE_EQ(child->getY(), 5);
}

// A handler object whose methods records name.
class ScreenHandlers : public EventDispatcher {
public:
    // Keeps the names in the order of the calls, so one comparison checks both which handlers ran
    // and in what sequence.
    std::vector<std::string> calls;
};

TEST_F(DisplayTest, RecordBuiltScreenWorksWithTouchesAndTypedText) {
    // The class registry outlives a single test, so the static flag keeps the handler class from
    // being registered again when the test is repeated in one process.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ClassBuilder<ScreenHandlers>("ScreenHandlers")
            .method("onOk", [](ScreenHandlers& h, const Event&) { h.calls.push_back("ok"); })
            .method("onCheck", [](ScreenHandlers& h, const Event&) { h.calls.push_back("check"); })
            .method("onSlide", [](ScreenHandlers& h, const Event&) { h.calls.push_back("slide"); });
    }
    // The record mixes good widgets with deliberate troubles: a percent above 100, two children
    // named "label", one named "width" like a property of the view, and a click handler that does
    // not exist. Building has to report these and still deliver a working screen.
    ui::addData("screen", {{"classname", "UILayer"},
                           {"assets", nlohmann::json::object()},
                           {"width", 800},
                           {"height", 600},
                           {"children",
                            {{{"classname", "UIButton"},
                              {"name", "ok"},
                              {"x", 10},
                              {"y", 10},
                              {"width", 80},
                              {"height", 40},
                              {"touchEnabled", true},
                              {"text", "OK"},
                              {"click", "onOk"}},
                             {{"classname", "UICheckBox"},
                              {"name", "check"},
                              {"x", 100},
                              {"y", 10},
                              {"width", 40},
                              {"height", 40},
                              {"touchEnabled", true},
                              {"change", "onCheck"}},
                             {{"classname", "UIProgress"}, {"name", "bar"}, {"percent", 150}},
                             {{"classname", "UISlider"},
                              {"name", "volume"},
                              {"x", 300},
                              {"y", 10},
                              {"width", 200},
                              {"height", 20},
                              {"touchEnabled", true},
                              {"skin", {{"slider", "thumb.bmp"}}},
                              {"change", "onSlide"}},
                             {{"classname", "UITextField"}, {"name", "label"}, {"text", "hello"}},
                             {{"classname", "UITextField"}, {"name", "label"}, {"text", "twin"}},
                             {{"classname", "UITextField"}, {"name", "width"}, {"text", "clash"}},
                             {{"classname", "UITextInput"},
                              {"name", "input"},
                              {"x", 10},
                              {"y", 200},
                              {"width", 200},
                              {"height", 30},
                              {"touchEnabled", true},
                              {"text", "name"},
                              {"maxLength", 4},
                              {"click", "onMissing"}}}}});
    pictureFolder("kz_h8b_screen", {"thumb.bmp"}, 20, 20);
    auto scene = pushScene();
    // The capture starts before the build so that messages from both building and binding are
    // caught.
    engine::LogCapture log;
    auto view = ui::new_("screen");
    ASSERT_NE(view, nullptr);
    auto handlers = std::make_shared<ScreenHandlers>();
    // Records name their handlers as text, so the object needs its class bound before bindEvent
    // can look up "onOk" and the others.
    handlers->bindClass(ClassRegistry::instance().find("ScreenHandlers"));
    ui::bindEvent(*view, *handlers);
    EXPECT_TRUE(log.contains("No handler function for 'onMissing'."));
    EXPECT_TRUE(log.contains("Variable name conflict(layout=, name=label)."));
    EXPECT_TRUE(log.contains("Variable name conflict(layout=, name=width)."));
    scene->addChild(view);
    // The first holder of a name keeps it, so "label" finds "hello" and not "twin". A name
    // conflict costs a widget only its lookup: all eight children stay in the tree.
    EXPECT_EQ(ui::field<UITextField>(*view, "label")->getText(), "hello");
    EXPECT_EQ(std::static_pointer_cast<UILayer>(view)->getChildren().size(), 8u);
    EXPECT_DOUBLE_EQ(ui::field<UIProgress>(*view, "bar")->getPercent(), 100);

    // The button covers x 10 to 90 and the check box 100 to 140, so each tap lands in exactly one
    // of them.
    driver.tap(50, 30);
    driver.tap(120, 30);
    EXPECT_EQ(handlers->calls, (std::vector<std::string>{"ok", "check"}));
    EXPECT_TRUE(ui::field<UICheckBox>(*view, "check")->getSelected());

    // The slider is grabbed by its 20 x 20 thumb only and dragged along its track.
    auto volume = ui::field<UISlider>(*view, "volume");
    driver.tap(480, 20);  // the track, away from the thumb
    EXPECT_EQ(volume->getValue(), 0);
    driver.touchBegan(310, 20);
    driver.touchMoved(400, 20);
    // The thumb is 20 wide on a track of 200, which leaves 180 of travel. Dragging from 310 to 400
    // moves it by 90, and 90 / 180 is 0.5; its own x is its centre, 10 + 90 = 100.
    EXPECT_DOUBLE_EQ(volume->getValue(), 0.5);
    EXPECT_DOUBLE_EQ(volume->_slider->getX(), 100);
    driver.touchMoved(900, 20);
    driver.touchEnded(900, 20);
    // The move to 900 is far past the track's end at 500 and stops at 1. The two moves give one
    // "slide" each, and lifting the finger adds none.
    EXPECT_DOUBLE_EQ(volume->getValue(), 1);
    EXPECT_EQ(handlers->calls, (std::vector<std::string>{"ok", "check", "slide", "slide"}));
    handlers->calls.clear();

    auto input = ui::field<UITextInput>(*view, "input");
    // The record's "text" serves a text input as its placeholder, so the typed text starts empty.
    EXPECT_EQ(input->getPlaceHolder(), "name");
    EXPECT_EQ(input->getText(), "");
    driver.tap(50, 210);
    EXPECT_TRUE(engine::Director::instance().getTextInput().isKeyboardOpen());
    driver.typeText("abcdef");
    // The record's maxLength of 4 cuts off what is typed beyond it.
    EXPECT_EQ(input->getText(), "abcd");
    driver.tap(700, 500);  // empty space takes the focus and closes the keyboard
    EXPECT_FALSE(engine::Director::instance().getTextInput().isKeyboardOpen());
    EXPECT_EQ(ui::new_("nothing"), nullptr);
    EXPECT_TRUE(log.contains("The layout data is not found(symbol='nothing')."));
}

}  // namespace
}  // namespace kztest
