/*
 * Drives the gamepad as a player does, by touches and keys on a battle screen built from its
 * layout records, and checks the command texts that come out. A press goes from the test driver to
 * a control, from there to KzBattleGamepad and on to the owner's sender, where the fixture records
 * it; take() returns the record and empties it, so each check sees only what was sent since the
 * last one. Most cases need the order of SetUp: layout and role first, then the gamepad, then
 * set_owner, which fills the skill buttons and sets the role's launch hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Battle/KzBattleGamepadButton.hpp"
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/Battle/KzBattleLayout_EnemyState.hpp"
#include "src/legacy/Battle/KzBattleLayout_FriendState.hpp"
#include "src/legacy/Battle/KzBattleLayout_MyState.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "tests/legacy/battle4/GamepadFixture.hpp"

namespace {

using Lines = std::vector<std::string>;
using engine::KeyCode;

// ---- the battle screen from its records ----------------------------------------------

class BattleScreenTest : public BattleScreenFixture {};

TEST_F(BattleScreenTest, BattleSceneBuildsTypedControlsWithReachableParts) {
    // The capture has to exist before build(), since the messages looked for are logged while the
    // records are turned into controls.
    engine::LogCapture log;
    auto layout = build("battle_scene");
    ASSERT_TRUE(layout);
    EXPECT_FALSE(log.contains("No creator")) << "every class of the records has a creator";
    EXPECT_FALSE(log.contains("Variable name conflict")) << "panels keep their parts to themselves";

    EXPECT_TRUE(layout->field_as<KzBattleMap>("battle"));
    auto timer = layout->field_as<KzBattleTimer>("timer");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->field("timer"));
    // Each panel is asked for its own parts by name. Several panels use the same names, such as
    // "hp" and "level", so the lookup has to go through the panel and not through the root.
    const std::map<std::string, std::vector<std::string>> parts = {
        {"my", {"portrait", "level", "hp", "mp", "hp_txt", "mp_txt"}},
        {"enemy", {"hp", "hp_txt", "name"}},
        {"friend1", {"level", "hp"}},
        {"friend2", {"level", "hp"}}};
    for (const auto& [panel, names] : parts) {
        auto control = layout->field(panel);
        ASSERT_TRUE(control) << panel;
        for (const auto& name : names) EXPECT_TRUE(control->field(name)) << panel << "." << name;
    }
    // field() above shows that a name is present; field_as also asks for the class, so a panel
    // built as a plain control would fail here.
    EXPECT_TRUE(layout->field_as<KzBattleLayout_MyState>("my"));
    EXPECT_TRUE(layout->field_as<KzBattleLayout_EnemyState>("enemy"));
    EXPECT_TRUE(layout->field_as<KzBattleLayout_FriendState>("friend2"));
    // The root keeps none of the panels' or the drama bars' parts.
    for (const char* name : {"hp", "level", "hp_txt", "role_name", "content"})
        EXPECT_FALSE(layout->field(name)) << name;
    auto conversation = layout->field("conversation");
    ASSERT_TRUE(conversation);
    EXPECT_TRUE(conversation->field("role_name"));
    EXPECT_TRUE(conversation->field("layer_top"));

    auto gamepad = layout->field_as<UILayer>("gamepad");
    ASSERT_TRUE(gamepad);
    EXPECT_TRUE(gamepad->field_as<KzBattleGamepadWheel>("wheel"));
    EXPECT_TRUE(gamepad->field_as<KzBattleGamepadAttack>("normal_attack"));
    EXPECT_TRUE(gamepad->field_as<KzBattleGamepadJump>("jump_attack"));
    for (int i = 1; i <= 4; ++i) {
        auto button = gamepad->field_as<KzBattleGamepadWeapon>("skill" + std::to_string(i));
        ASSERT_TRUE(button) << i;
        EXPECT_TRUE(button->field_as<UIProgressTimer>("progress"));
        EXPECT_FALSE(button->is_visible()) << "hidden until a skill is assigned";
    }
}

// The field binds its own handlers without force: the binding stops at the standalone
// gamepad, whose buttons only the gamepad's forced binding reaches.
TEST_F(BattleScreenTest, OnlyTheGamepadsForcedBindingReachesItsButtons) {
    auto layout = build("battle_scene");
    ASSERT_TRUE(layout);
    // Hands out a handler for whatever name it is asked for, so a button left without a CLICK
    // listener can only mean that the binding never got to it.
    struct Owner : KzMethodOwner {
        KzMethod find_class_method(const std::string&) override {
            return [](KzEventDispatcher*, const KzArgs&) {};
        }
    } field_methods;
    layout->bind_event_handler(&field_methods);
    auto gamepad = layout->field_as<UILayer>("gamepad");
    for (const char* name : {"skill1", "skill4", "normal_attack", "jump_attack"})
        EXPECT_FALSE(*gamepad->field(name)->has_listener(UIControlEvent::CLICK)) << name;
    // The counter-check: the same unforced call did bind a control outside the gamepad, so the
    // missing listeners above don't come from a binding that did nothing.
    EXPECT_TRUE(*layout->field("back_button")->has_listener(UIControlEvent::CLICK));

    // Constructing the gamepad is enough to bind its buttons; no owner is set here.
    KzBattleGamepad pad(gamepad);
    for (const char* name : {"skill1", "skill4", "normal_attack", "jump_attack"})
        EXPECT_TRUE(*gamepad->field(name)->has_listener(UIControlEvent::CLICK)) << name;
    // Takes the gamepad's keyboard listener away before the layout it works on goes out of scope.
    pad.destroy();
}

// ---- wheel ----------------------------------------------------------------------------

TEST(KzBattleGamepadWheelSectors, EachDirectionCoversItsFortyFiveDegrees) {
    // Sectors are open at their lower edge and closed at their upper edge.
    const std::pair<double, int> table[] = {{0, 1},     {22.5, 1}, {22.6, 2},  {45, 2},    {67.5, 2},
                                            {67.6, 3},  {90, 3},   {135, 4},   {180, 5},   {202.5, 5},
                                            {202.6, 6}, {270, 7},  {292.5, 7}, {292.6, 8}, {337.5, 8},
                                            {337.6, 1}, {359.9, 1}};
    for (const auto& [degree, dir] : table)
        EXPECT_EQ(KzBattleGamepadWheel::direction_of(degree), dir) << degree;

    // Through calculate(): points exactly on a sector edge stay on it.
    KzBattleGamepadWheel wheel;
    // This wheel comes from no record, so its centre is set by hand. With 175, 175 a touch at 255,
    // 175 is 0 degrees and gives direction 1.
    wheel.base_x_ = 175;
    wheel.base_y_ = 175;
    EXPECT_EQ(wheel.calculate(175, 175).dir, 1) << "no dead zone: the centre moves right";
    for (const auto& [degree, dir] : table) {
        const double r = degree * 3.14159265358979323846 / 180;
        // The angle makes a round trip through cos, sin and back, which can leave 22.5 a hair
        // above the edge. calculate() must still answer 1 there and not 2, so it needs some
        // tolerance for rounding that direction_of alone does not show.
        const auto d = wheel.calculate(175 + 80 * std::cos(r), 175 + 80 * std::sin(r));
        EXPECT_EQ(d.dir, dir) << degree;
    }
}

// Adds the gamepad itself to the fixture, with the model 1 role as its owner. The fixture's
// destructor destroys it, so a test may leave it alive.
class KzBattleGamepadTest : public GamepadFixture {
protected:
    void SetUp() override {
        gamepad = std::make_unique<KzBattleGamepad>(layout);
        gamepad->set_owner(role);
    }
};

TEST_F(KzBattleGamepadTest, WheelSendsOneCommandPerSectorChangeAndOneEndOnLift) {
    auto w = wheel();
    ASSERT_TRUE(w);
    // 30 degrees lies between 22.5 and 67.5, which is direction 2, hence "move_start 2".
    const auto start = wheel_point(30);
    driver.touchBegan(start.x, start.y);
    EXPECT_EQ(take(), (Lines{"move_start 2 -1"}));
    EXPECT_TRUE(w->field("pad")->is_visible());
    EXPECT_FALSE(w->field("normal")->is_visible());

    // The last point, 67 degrees, is just short of the upper edge at 67.5, so all four stay in
    // direction 2.
    for (double degree : {40.0, 50.0, 60.0, 67.0}) {
        const auto p = wheel_point(degree);
        driver.touchMoved(p.x, p.y);
    }
    EXPECT_TRUE(take().empty()) << "moving within one sector sends nothing";
    // 80 degrees is past 67.5 and so in direction 3. The second move shifts the finger by one unit
    // without leaving that sector, so only the first may send.
    const auto up = wheel_point(80);
    driver.touchMoved(up.x, up.y);
    driver.touchMoved(up.x + 1, up.y);
    EXPECT_EQ(take(), (Lines{"move_change 3 -1"}));

    driver.touchEnded(up.x, up.y);
    EXPECT_EQ(take(), (Lines{"move_end"}));
    EXPECT_FALSE(w->field("pad")->is_visible());
    EXPECT_FALSE(w->field("indicator")->is_visible());
    EXPECT_TRUE(w->field("normal")->is_visible());
    // -1 stands for no direction; a value left over here would make the next touch look like a
    // change and not a start.
    EXPECT_EQ(w->dir_, -1);
}

TEST_F(KzBattleGamepadTest, ASecondFingerCannotTakeAHeldControl) {
    // The two fingers point in opposite directions, 5 for the first and 1 for the second, so any
    // influence of the second would show as a "move_change 1" or an early "move_end".
    const auto left = wheel_point(180);
    driver.touchBegan(left.x, left.y, 0);
    const auto right = wheel_point(0);
    driver.touchBegan(right.x, right.y, 1);  // second finger on the held wheel
    driver.touchMoved(right.x, right.y, 1);
    driver.touchEnded(right.x, right.y, 1);
    EXPECT_EQ(take(), (Lines{"move_start 5 -1"}));
    // The wheel still belongs to pointer 0 after pointer 1 has come and gone, and only its lift
    // ends the move.
    driver.touchEnded(left.x, left.y, 0);
    EXPECT_EQ(take(), (Lines{"move_end"}));

    auto jump = layout->field("jump_attack");
    const auto p = middle(*jump);
    // Pointer 2 takes the button and pointer 3 lands on it while it is held. Two "jump" lines
    // would mean the second touch was accepted, or that the release acts too.
    driver.touchBegan(p.x, p.y, 2);
    driver.touchBegan(p.x, p.y, 3);
    driver.touchEnded(p.x, p.y, 3);
    EXPECT_EQ(take(), (Lines{"jump"})) << "acts once, on touch-down";
    driver.touchEnded(p.x, p.y, 2);
    EXPECT_TRUE(take().empty()) << "nothing follows on release";
}

TEST_F(KzBattleGamepadTest, NormalAttackIsThrottledButEveryPressEndsAutoFight) {
    int clicks = 0;
    // Listens on the gamepad's layout and not on the button, because the click counted here is the
    // one the gamepad raises for the whole pad.
    layout->add_listener(UIControlEvent::CLICK,
                         KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++clicks; }));
    auto attack = layout->field("normal_attack");
    driver.advance(1.0);
    // (gap before the press in ms, whether it sends)
    const std::pair<double, bool> presses[] = {
        {0, true}, {150, false}, {200, true}, {170, false}, {190, true}};
    int n = 0;
    for (const auto& [gap, sends] : presses) {
        driver.advance(gap / 1000.0, 0.001);
        tap(*attack);
        // take() empties the record on each pass, so the size is 0 or 1 for this press alone.
        EXPECT_EQ(take().size(), sends ? 1u : 0u) << "press " << n;
        ++n;
    }
    EXPECT_EQ(clicks, n) << "the gamepad's click is raised on every press";
}

TEST_F(KzBattleGamepadTest, SkillButtonsFollowTheOwnersMainSkills) {
    // Model 1's main skills 310 to 340 fill skill1 to skill4 with their clips' icons and the
    // skill table's cool-downs.
    const std::pair<int, double> cd[] = {{1, 5}, {2, 10}, {3, 8}, {4, 15}};
    // Button n belongs to skill 300 + n * 10, so n = 3 gives 330. The role's skills 210 to 230 get
    // no button, and buttons_ is keyed by the skill number, not by n.
    for (const auto& [n, seconds] : cd) {
        auto b = skill(n);
        ASSERT_TRUE(b) << n;
        EXPECT_TRUE(b->is_visible()) << n;
        EXPECT_EQ(b->symbol_, std::optional<int>(300 + n * 10)) << n;
        EXPECT_DOUBLE_EQ(b->cooldown_, seconds) << n;
        EXPECT_EQ(gamepad->buttons_.at(300 + n * 10), b);
    }

    // A role without main skills leaves every skill button hidden.
    auto plain = battle.add(2, 1, 1, 500, 200, {210, 220, 230});
    // Same job as the fixture's role, so the lack of skills 310 to 340 is the only reason for the
    // buttons to stay hidden.
    plain->get_model()->sn_ = 1;
    KzBattleGamepad other(build("gamepad"));
    other.set_owner(plain);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(other.layout_->field("skill" + std::to_string(n))->is_visible()) << n;
    EXPECT_TRUE(other.buttons_.empty());
}

// A fighter under the wheel or a button shows through it: every picture the gamepad draws,
// those shown only while a touch holds the wheel and the owner's skill icons included, is
// drawn at about half opacity, none fully opaque and none invisible.
TEST_F(KzBattleGamepadTest, TheWheelAndTheButtonsAreDrawnHalfTransparent) {
    std::vector<std::string> seen;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& node,
                                                                            const std::string& path) {
        const auto& size = node.getContentSize();
        const bool picture =
            dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::ProgressTimer*>(&node);
        // Pictures without a size draw nothing and are left out. Visibility is not tested, so
        // hidden pictures that have a size are checked too.
        if (picture && size.width > 0 && size.height > 0) {
            seen.push_back(path);
            // On the 0 to 255 scale, 96 is about 38 percent and 160 about 63 percent.
            EXPECT_GE(node.getDisplayedOpacity(), 96) << path;
            EXPECT_LE(node.getDisplayedOpacity(), 160) << path;
        }
        for (const auto& child : node.getChildren()) walk(*child, path + "/" + child->getName());
    };
    const auto touch = wheel_point(90);
    // The finger stays down during the walk, so the pictures shown only while the wheel is held
    // are in place when they are measured.
    driver.touchBegan(touch.x, touch.y);
    walk(*layout->core_, "gamepad");
    driver.touchEnded(touch.x, touch.y);
    // Without a minimum count the test would pass when the walk finds no picture at all.
    EXPECT_GE(seen.size(), 15u) << "the wheel's three pictures and the buttons' pictures";
}

TEST_F(KzBattleGamepadTest, AMissingSkillRecordStopsTheAssignment) {
    KzBattleGamepad other(build("gamepad"));
    // Changed only after SetUp, so the fixture's own gamepad has already been filled from job 1
    // and just the second one meets the missing rows.
    role->get_model()->sn_ = 999;  // a job without skill rows
    engine::LogCapture log;
    other.set_owner(role);
    EXPECT_TRUE(log.contains("prop skill not exist"));
    EXPECT_TRUE(other.buttons_.empty());
}

TEST_F(KzBattleGamepadTest, APressLocksOneSecondUnlessTheSkillStartsThenTheCoolDown) {
    auto b = skill(1);
    tap(*b);
    tap(*b);
    EXPECT_EQ(take(), (Lines{"launch_skill 310"})) << "the second press within 1 s is locked";
    // 1.05 s is just past the one-second lock of the first press. No skill has started, so no
    // cool-down follows and the button works again.
    driver.advance(1.05);
    tap(*b);
    EXPECT_EQ(take(), (Lines{"launch_skill 310"}));

    // The role really starts the skill: the hook flushes the button for its 5 s cool-down.
    driver.advance(1.05);
    ASSERT_TRUE(role->flush_launch_skill);
    // The recording sender never makes the role act, so the test calls the hook that set_owner put
    // on the role, as a real launch would.
    role->flush_launch_skill(310);
    auto progress = b->field_as<UIProgressTimer>("progress");
    // The sweep starts at 99 and not at 100. After 2.5 of 5 s half of it is left, 49.5, with a
    // tolerance of 1 for the frame steps.
    EXPECT_NEAR(progress->get_percentage(), 99, 1e-9);
    driver.advance(2.5);
    EXPECT_NEAR(progress->get_percentage(), 49.5, 1.0) << "the sweep shows the time left";
    tap(*b);
    EXPECT_TRUE(take().empty());
    // 2.5 + 2.6 makes 5.1 s, just past the cool-down, so the sweep is empty and the lock is gone.
    driver.advance(2.6);
    EXPECT_NEAR(progress->get_percentage(), 0, 1e-9);
    EXPECT_FALSE(b->lock_);
    tap(*b);
    EXPECT_EQ(take(), (Lines{"launch_skill 310"}));
}

TEST_F(KzBattleGamepadTest, KeysDriveTheWheelAxesAndTheButtons) {
    // One key event and the commands it must cause; an empty list means that nothing may be sent.
    struct Step {
        bool press;
        KeyCode key;
        Lines sends;
    };
    // All sequences run on the same gamepad with no reset between them. The first three therefore
    // release every key they press, or the next would start with a held axis and send move_change
    // where move_start is expected.
    const std::vector<std::vector<Step>> sequences = {
        // D then W: right, then up-right; releasing W leaves right; releasing D ends.
        {{true, KeyCode::D, {"move_start 1 -1"}},
         {true, KeyCode::W, {"move_change 2 -1"}},
         {false, KeyCode::W, {"move_change 1 -1"}},
         {false, KeyCode::D, {"move_end"}}},
        // A over D takes the axis; releasing D then empties it although A is held.
        {{true, KeyCode::D, {"move_start 1 -1"}},
         {true, KeyCode::A, {"move_change 5 -1"}},
         {false, KeyCode::D, {"move_end"}},
         {false, KeyCode::A, {}}},
        // The arrows are the same keys.
        {{true, KeyCode::ArrowDown, {"move_start 7 -1"}},
         {true, KeyCode::ArrowLeft, {"move_change 6 -1"}},
         {false, KeyCode::ArrowDown, {"move_change 5 -1"}},
         {false, KeyCode::ArrowLeft, {"move_end"}}},
        {{true, KeyCode::J, {"normal_attack"}},
         {true, KeyCode::K, {"jump"}},
         {true, KeyCode::I, {"launch_skill 320"}},
         {true, KeyCode::O, {"launch_skill 330"}},
         {true, KeyCode::L, {"launch_skill 340"}},
         {true, KeyCode::Q, {}}},
    };
    for (size_t s = 0; s < sequences.size(); ++s)
        for (const auto& step : sequences[s]) {
            if (step.press)
                driver.keyPressed(step.key);
            else
                driver.keyReleased(step.key);
            EXPECT_EQ(take(), step.sends) << "sequence " << s;
        }
}

TEST_F(KzBattleGamepadTest, SkillKeysBypassTheButtonLockAndRaiseNoClick) {
    int clicks = 0;
    layout->add_listener(UIControlEvent::CLICK,
                         KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++clicks; }));
    // The lock would turn a tap on the button away for far longer than this test runs, yet both
    // presses of U send.
    skill(1)->lock(10);
    driver.pressKey(KeyCode::U);
    driver.pressKey(KeyCode::U);
    EXPECT_EQ(take(), (Lines{"launch_skill 310", "launch_skill 310"}));
    EXPECT_EQ(clicks, 0);
    driver.pressKey(KeyCode::K);
    EXPECT_EQ(clicks, 1) << "J and K act as their buttons";
}

TEST_F(KzBattleGamepadTest, WithoutAnOwnerNothingIsSentAndTheHookIsRemoved) {
    gamepad->set_owner(nullptr);
    // The hook is tied to the gamepad's buttons, so giving up the owner has to clear it on the
    // role that is left behind.
    EXPECT_FALSE(role->flush_launch_skill);
    driver.pressKey(KeyCode::J);
    tap(*layout->field("jump_attack"));
    // D stands for the wheel here, after a button's key and a touch on a button: all three ways in
    // must stay silent without an owner.
    driver.keyPressed(KeyCode::D);
    EXPECT_TRUE(take().empty());
}

TEST_F(KzBattleGamepadTest, DestroyRemovesTheKeyboardListener) {
    gamepad->destroy();
    driver.pressKey(KeyCode::J);
    EXPECT_TRUE(take().empty());
    // The fixture's destructor calls destroy() once more, so repeated calls have to do nothing.
    gamepad->destroy();  // once only
}

// The commands reach the role through its local sender and the timeline, and move it.
TEST_F(KzBattleGamepadTest, TheWheelMovesARealRoleThroughItsLocalSender) {
    // As in a local battle: the director's frames drive the timeline.
    battle.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
    // Takes the place of the recording sender, so the commands act on the role and take() has
    // nothing to show in this test.
    KzBattleLocalSender local(&battle);
    role->set_sender(&local);
    const double x0 = role->get_x();
    const auto p = wheel_point(0);
    driver.touchBegan(p.x, p.y);
    // 30 frames of 0.02 s, or 0.6 s of walking in direction 1.
    driver.steps(30, 0.02);
    EXPECT_GT(role->get_x(), x0 + 50) << "walking right";
    driver.touchEnded(p.x, p.y);
    // Two frames let the end of the move pass through the timeline before the resting position is
    // read; the ten frames after that must not change it.
    driver.steps(2, 0.02);
    const double stopped = role->get_x();
    driver.steps(10, 0.02);
    EXPECT_DOUBLE_EQ(role->get_x(), stopped);
    EXPECT_EQ(role->get_state(), KzBattleRoleState::IDLE);
}

}  // namespace
