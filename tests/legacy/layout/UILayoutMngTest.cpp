#include <gtest/gtest.h>

#include "LayoutFixture.hpp"
#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UILabelTTF.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"

namespace {

// A custom control that records its completion and what it saw of its named children.
class Recorder : public UILayer {
public:
    explicit Recorder(UIRecord r) : UILayer(std::move(r)) {
        add_listener(UIControlEvent::CREATION_COMPLETE, KzHandler([this](KzEventDispatcher*, const KzArgs&) {
                         saw_icon_at_completion = field("icon") != nullptr;
                         log().push_back(name_.value_or("?"));
                     }));
    }
    static std::vector<std::string>& log() {
        static std::vector<std::string> order;
        return order;
    }
    bool saw_icon_at_completion = false;
};

class UILayoutMngTest : public LayoutFixture {
protected:
    UILayoutMngTest() {
        Recorder::log().clear();
        UILayoutMng::register_creator("TestRecorder", UICreator::generate<Recorder>());
    }
    ~UILayoutMngTest() override { UILayoutMng::unregister_creator("TestRecorder"); }
};

// A screen with several control kinds, handlers bound by name, driven through the engine.
TEST_F(UILayoutMngTest, BuiltRecordDrivesClickAndChangeIntoHandlerMethods) {
    auto root =
        rec(R"({"class":"UILayer","name":"hud","touchChildren":true,"percentWidth":100,"percentHeight":100,
        "anchorX":0,"anchorY":0,"children":[
        {"class":"UIImage","name":"bg","texture":"bar"},
        {"class":"UIButton","name":"attack","texture":"btn","clickHandler":"on_attack","touchEnabled":true,
         "horizontalAlign":"right","right":50,"verticalAlign":"bottom","bottom":45,"width":100,"height":90},
        {"class":"UICheckBox","name":"auto","texture":"btn","selectedTexture":"btn_on","touchEnabled":true,
         "x":100,"y":100,"width":100,"height":90,
         "clickHandler":"on_toggle","changeListener":"on_changed"},
        {"class":"UILabelTTF","name":"title","text":"西行","x":568,"y":600}]})");
    auto built = UILayoutMng::instantiate(root);
    ASSERT_TRUE(built && built->completed);
    auto hud = std::dynamic_pointer_cast<UILayer>(built->control);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->class_name_, "UILayer");
    EXPECT_TRUE(hud->field_as<UIImage>("bg"));
    EXPECT_EQ(hud->field_as<UILabelTTF>("title")->get_string(), "西行");
    auto box = hud->field_as<UICheckBox>("auto");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->data_.get(), &(*root)["children"][2]);  // records are shared, not copied

    RecordingHandlers handlers;
    hud->bind_event_handler(&handlers);
    auto stage = staged();
    stage->add_child(hud);

    EXPECT_EQ(hud->field("attack")->get_position(), std::make_pair(1136.0 - 50 - 50, 45.0 + 45));
    driver.tap(1036, 90);  // the attack button's centre
    driver.tap(100, 100);  // the check box
    driver.tap(700, 400);  // nothing
    auto methods = handlers.methods();
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods[0], "on_attack");
    EXPECT_EQ(handlers.calls[0].target, hud->field("attack").get());
    // The click handler and the box's own toggle both hear CLICK (in no fixed order); the
    // toggle dispatches CHANGE.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "on_toggle"), 1);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "on_changed"), 1);
    EXPECT_EQ(handlers.calls.back().target, box.get());
    EXPECT_TRUE(box->is_selected());
}

TEST_F(UILayoutMngTest, BadRecordsAreTracedAndTheRestIsBuilt) {
    engine::LogCapture log;
    auto root = rec(R"({"class":"UILayer","name":"screen","children":[
        {"class":"UISlider","name":"slider"},
        {"class":"UIHLayer","children":[{"class":"UICheckBox","name":"lost","texture":"btn"}]},
        {"class":"UIProgressTimer","name":"hp"},
        {"name":"classless"},
        {"class":"UIScale9","name":"frame","texture":"bar","insetTop":1},
        {"class":"UIImage","name":"icon","texture":"btn"}]})");
    auto built = UILayoutMng::instantiate(root);
    ASSERT_TRUE(built);
    auto& screen = *built->control;
    EXPECT_TRUE(log.contains("[UILayoutMng] No creator for 'UISlider'."));
    EXPECT_TRUE(log.contains("[UILayoutMng] No creator for 'UIHLayer'."));
    EXPECT_TRUE(log.contains("UIProgressTimer 'hp': the record needs the text 'texture'"));
    EXPECT_TRUE(log.contains("UIScale9 'frame': the record needs the number 'insetBottom'"));
    EXPECT_TRUE(log.contains("has no class"));
    EXPECT_EQ(screen.fields().size(), 1u);
    EXPECT_TRUE(screen.field("icon"));
    EXPECT_EQ(std::static_pointer_cast<UILayer>(built->control)->children_.size(), 1u);

    // A root whose class has no creator builds nothing.
    EXPECT_FALSE(UILayoutMng::instantiate(rec(R"({"class":"UISlider"})")).has_value());
}

TEST_F(UILayoutMngTest, NamesLandOnTheirNamingRootAndConflictsKeepTheFirst) {
    engine::LogCapture log;
    auto root = rec(R"({"class":"UILayer","name":"outer","children":[
        {"class":"UIImage","name":"icon","texture":"btn"},
        {"class":"UIImage","name":"icon","texture":"bar"},
        {"class":"UIImage","name":"hit","texture":"bar"},
        {"class":"UILayer","name":"panel","children":[{"class":"UIImage","name":"inner","texture":"btn"}]},
        {"class":"UILayer","name":"map","standalone":true,"children":[
            {"class":"UIImage","name":"background","texture":"btn"}]}]})");
    auto outer = UILayoutMng::instantiate(root)->control;
    EXPECT_TRUE(log.contains("[UILayoutMng] Variable name conflict(layout=outer, name=icon)."));
    EXPECT_TRUE(log.contains("[UILayoutMng] Variable name conflict(layout=outer, name=hit)."));
    EXPECT_EQ(outer->field("icon")->data_.get(), &(*root)["children"][0]);
    EXPECT_TRUE(outer->field("inner"));        // a plain panel shares the naming root
    EXPECT_FALSE(outer->field("background"));  // a standalone one starts its own
    EXPECT_TRUE(outer->field("map")->field("background"));
    // Both icons are in the tree.
    EXPECT_EQ(std::static_pointer_cast<UILayer>(outer)->children_.size(), 5u);
}

TEST_F(UILayoutMngTest, ChildrenCompleteBeforeTheirParentAndZOrderFollowsTheList) {
    auto root = rec(R"({"class":"TestRecorder","name":"root","children":[
        {"class":"TestRecorder","name":"a","children":[{"class":"UIImage","name":"icon","texture":"btn"},
                                                       {"class":"TestRecorder","name":"a1"}]},
        {"class":"TestRecorder","name":"b"}]})");
    auto built = UILayoutMng::instantiate(root);
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"a1", "a", "b", "root"}));
    auto top = std::static_pointer_cast<Recorder>(built->control);
    EXPECT_TRUE(top->saw_icon_at_completion);  // named children are stored before completion
    EXPECT_EQ(top->core_->getParent(), nullptr);
    EXPECT_EQ(top->field("a")->core_->getLocalZOrder(), 1);
    EXPECT_EQ(top->field("b")->core_->getLocalZOrder(), 2);
}

TEST_F(UILayoutMngTest, RegistriesKeepTheFirstAndUnknownSymbolsAssert) {
    engine::LogCapture log;
    UILayoutMng::add_layout("dup_test", rec(R"({"class":"UILayer","name":"first"})"));
    UILayoutMng::add_layout("dup_test", rec(R"({"class":"UILayer","name":"second"})"));
    EXPECT_TRUE(log.contains("[UILayoutMng] The layout data already exist(symbol='dup_test')."));
    EXPECT_EQ((*UILayoutMng::get_layout("dup_test"))["name"], "first");
    UILayoutMng::register_creator("UIButton", UICreator::generate<UIImage>());
    EXPECT_TRUE(log.contains("[UILayoutMng] The creator already exist(name='UIButton')."));
    auto made = UILayoutMng::get_creator("UIButton")(rec(R"({"class":"UIButton"})"), nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<UIImage>(made.control));

    try {
        UILayoutMng::create("no_such_layout");
        ADD_FAILURE();
    } catch (const korin::AssertionError& e) {
        EXPECT_NE(std::string(e.what()).find("Layout data is nil!!!"), std::string::npos);
    }
    EXPECT_TRUE(log.contains("[UILayoutMng] The layout data is not found(symbol='no_such_layout')."));
}

TEST_F(UILayoutMngTest, ALayoutThatIncludesItselfIsRefusedWhereTheCycleCloses) {
    // Records registered by code skip the data check: the builder refuses the cycle itself.
    UILayoutMng::add_layout("self_loop", rec(R"({"class":"UILayer","children":[
        {"class":"UIImage","name":"kept"},
        {"class":"UIFile","name":"again","customClass":"TestRecorder","symbol":"self_loop"}]})"));
    UILayoutMng::add_layout("loop_a", rec(R"({"class":"UILayer","children":[
        {"class":"UIFile","name":"b","customClass":"TestRecorder","symbol":"loop_b"}]})"));
    UILayoutMng::add_layout("loop_b", rec(R"({"class":"UILayer","children":[
        {"class":"UIFile","name":"a","customClass":"TestRecorder","symbol":"loop_a"},
        {"class":"UIFile","name":"gone","customClass":"TestRecorder","symbol":"no_such_layout"}]})"));
    engine::LogCapture log;
    auto self = UILayoutMng::create("self_loop");
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->control->field("kept")) << "the rest of the layout is built";
    EXPECT_TRUE(self->control->field("again"));
    EXPECT_TRUE(log.contains("[UILayoutMng] A layout includes itself(self_loop -> self_loop), refused."));
    auto a = UILayoutMng::create("loop_a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(log.contains("[UILayoutMng] A layout includes itself(loop_a -> loop_b -> loop_a), refused."));
    // A missing included layout leaves that control empty instead of ending the build.
    EXPECT_TRUE(a->control->field("b")->field("gone"));
    EXPECT_TRUE(log.contains("[UILayoutMng] The layout data is not found(symbol='no_such_layout')."));
}

// The game's own layout records: a "UIFile" skill button filled from "gamepad_skill_button".
TEST_F(UILayoutMngTest, FileRecordBuildsItsCustomClassFromTheRecordAndFillsIt) {
    frame("icon_skill_1_1", 66, 66);
    frame("battleui_skill_bg", 76, 76);
    frame("battleui_skill_cd_timer", 64, 64);
    UILayoutMng::add_data_layouts();
    UILayoutMng::add_data_layouts();  // registering again keeps the first records
    ASSERT_TRUE(UILayoutMng::get_layout("gamepad_skill_button"));

    auto holder = std::make_shared<UILayer>();
    auto file = rec(R"({"class":"UIFile","name":"skill2","customClass":"TestRecorder",
        "symbol":"gamepad_skill_button","width":90,"height":90,"touchOffsetX":-0.5,"touchOffsetY":-0.5,
        "touchEnabled":true})");
    auto made = UICreator::create_file(file, holder);
    ASSERT_TRUE(made.control);
    EXPECT_TRUE(made.completed);
    EXPECT_EQ(made.control->class_name_, "TestRecorder");
    EXPECT_EQ(made.control->width_, 90);
    EXPECT_EQ(made.control->get_bounds(), (UIBounds{-45, 45, -45, 45}));
    EXPECT_TRUE(made.control->field_as<UIImage>("icon"));
    EXPECT_TRUE(made.control->field_as<UIProgressTimer>("progress"));
    EXPECT_EQ(made.control->get_parent(), holder);
    EXPECT_EQ(Recorder::log(), std::vector<std::string>{"skill2"});  // completed once

    // The test layout: slider and row records are skipped, the first check box is built.
    frame("checkbox_off", 40, 40);
    frame("checkbox_on", 40, 40);
    auto test = UILayoutMng::create("test");
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->control->field_as<UICheckBox>("check"));
    EXPECT_FALSE(test->control->field("slider"));
    EXPECT_FALSE(test->control->field("row"));
    EXPECT_TRUE(test->control->field_as<UILabelTTF>("label"));
}

TEST_F(UILayoutMngTest, StandaloneStopsHandlerBindingUnlessForced) {
    engine::LogCapture log;
    auto root = rec(R"({"class":"UILayer","children":[
        {"class":"UIButton","name":"jump","texture":"btn","clickHandler":"on_attack"},
        {"class":"UILayer","name":"sub","standalone":true,"children":[
            {"class":"UIButton","name":"deep","texture":"btn","clickHandler":"on_attack"}]}]})");
    auto top = UILayoutMng::instantiate(root)->control;
    RecordingHandlers handlers;
    top->bind_event_handler(&handlers);
    auto deep = top->field("sub")->field("deep");
    EXPECT_TRUE(*top->field("jump")->has_listener(UIControlEvent::CLICK));
    EXPECT_FALSE(*deep->has_listener(UIControlEvent::CLICK));
    top->field("sub")->bind_event_handler(&handlers, true);
    EXPECT_TRUE(*deep->has_listener(UIControlEvent::CLICK));
}

}  // namespace

namespace {

// The battle HUD records, with stand-ins for the battle classes that the battle registers.
// Controls that assert, as custom controls meeting records they cannot use: one while it is
// made, one when it completes.
class Failing : public UILayer {
public:
    explicit Failing(UIRecord r) : UILayer(std::move(r)) { korin::assertFail("the failing control"); }
};
class FailingAtCompletion : public UILayer {
public:
    explicit FailingAtCompletion(UIRecord r) : UILayer(std::move(r)) {
        add_listener(UIControlEvent::CREATION_COMPLETE, KzHandler([](KzEventDispatcher*, const KzArgs&) {
                         korin::assertFail("no pad among the children");
                     }));
    }
};

// A record that cannot be made is left out with a trace; an included layout whose build
// fails leaves its whole file record out. Siblings and the rest of the outer layout are built.
TEST_F(UILayoutMngTest, ARecordOrIncludedLayoutThatCannotBeBuiltIsLeftOut) {
    UILayoutMng::register_creator("TestFailing", UICreator::generate<Failing>());
    UILayoutMng::register_creator("TestFailingAtCompletion", UICreator::generate<FailingAtCompletion>());
    UILayoutMng::add_layout("bad_record_inside", rec(R"({"class":"UILayer","children":[
        {"class":"UIImage","name":"fine"},
        {"class":"TestFailing","name":"bad"}]})"));
    UILayoutMng::add_layout("failing_build", rec(R"({"class":"UILayer","children":[
        {"class":"TestFailingAtCompletion","name":"wheel"}]})"));
    engine::LogCapture log;
    auto built = UILayoutMng::instantiate(rec(R"({"class":"UILayer","name":"screen","children":[
        {"class":"UIImage","name":"before"},
        {"class":"UIFile","name":"part","customClass":"TestRecorder","symbol":"bad_record_inside"},
        {"class":"UIFile","name":"whole","customClass":"TestRecorder","symbol":"failing_build"},
        {"class":"UIImage","name":"after"}]})"));
    ASSERT_TRUE(built);
    auto screen = std::static_pointer_cast<UILayer>(built->control);
    EXPECT_TRUE(screen->field("before"));
    EXPECT_TRUE(screen->field("after"));
    ASSERT_TRUE(screen->field("part"));
    EXPECT_TRUE(screen->field("part")->field("fine"));
    EXPECT_FALSE(screen->field("part")->field("bad"));
    EXPECT_TRUE(
        log.contains("[UILayoutMng] TestFailing 'bad' cannot be built (the failing control), left out."));
    EXPECT_FALSE(screen->field("whole"));
    EXPECT_EQ(screen->children_.size(), 3u);  // before, part, after
    EXPECT_TRUE(
        log.contains("[UILayoutMng] The layout 'failing_build' of UIFile 'whole' cannot be built (no pad "
                     "among the children), left out."));
    UILayoutMng::unregister_creator("TestFailing");
    UILayoutMng::unregister_creator("TestFailingAtCompletion");
}

TEST_F(UILayoutMngTest, BattleSceneLayoutBuildsOnAStage) {
    const std::vector<std::string> custom = {"KzBattleDramaConversationBackground",
                                             "KzBattleGamepadAttack",
                                             "KzBattleGamepadJump",
                                             "KzBattleGamepadWeapon",
                                             "KzBattleGamepadWheel",
                                             "KzBattleLayout_EnemyState",
                                             "KzBattleLayout_FriendState",
                                             "KzBattleLayout_MyState",
                                             "KzBattleMap",
                                             "KzBattleTimer"};
    for (const auto& cls : custom)
        UILayoutMng::register_creator(
            cls, cls == custom[0] ? UICreator::generate<UIImage>() : UICreator::generate<UILayer>());
    for (const char* f : {"icon_skill_1_1", "battleui_skill_bg", "battleui_skill_cd_timer"}) frame(f, 64, 64);
    UILayoutMng::add_data_layouts();
    auto stage = staged();
    stage->set_context(std::string("field"));
    auto built = UILayoutMng::create("battle_scene");
    ASSERT_TRUE(built);
    auto layout = std::static_pointer_cast<UILayer>(built->control);
    RecordingHandlers handlers;
    layout->bind_event_handler(&handlers);
    stage->add_child(layout);
    EXPECT_DOUBLE_EQ(layout->width_, stage->width_);
    ASSERT_TRUE(layout->field("battle"));
    EXPECT_TRUE(layout->field("battle")->field("background"));
    EXPECT_FALSE(layout->field("background"));
    auto gamepad = layout->field("gamepad");
    ASSERT_TRUE(gamepad);
    EXPECT_EQ(std::any_cast<std::string>(gamepad->get_context()), "field");
    for (const char* skill : {"skill1", "skill2", "skill3", "skill4"}) {
        auto button = gamepad->field(skill);
        ASSERT_TRUE(button) << skill;
        EXPECT_EQ(button->class_name_, "KzBattleGamepadWeapon");
        EXPECT_TRUE(button->field_as<UIProgressTimer>("progress")) << skill;
        EXPECT_EQ(button->get_stage(), stage);
    }
    EXPECT_TRUE(layout->field("conversation"));
    for (const auto& cls : custom) UILayoutMng::unregister_creator(cls);
}

}  // namespace
