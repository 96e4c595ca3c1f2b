// Window events as the engine's touches, back key and typed text.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/InputMapper.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/TextField.hpp"

using namespace engine;

namespace {

// The position is in window pixels with y growing downwards, as SDL reports it. `which` names the
// mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Fills in the keycode but no scancode or modifiers, so these tests cover mapping by keycode.
// `repeat` marks the events sent while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Feeds hand-made SDL events to the mapper and records what the engine's listeners receive, as
// short strings in seen_, so a test compares one list for content and order. driver_ is declared
// before input_ and so exists when the mapper is given the director.
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 400 x 300 window showing a 200 x 150 design: 2 pixels per point.
        driver_.director().getView().setFrameSize(400, 300);
        driver_.director().getView().setDesignResolutionSize(200, 150, ResolutionPolicy::SHOW_ALL);
        auto touches = TouchListener::create();
        touches->onTouchBegan = [this](const Touch& t) {
            seen_.push_back("began " + describe(t));
            // Accepts the touch; the tests expect its moves and its end to reach this listener
            // too.
            return true;
        };
        touches->onTouchMoved = [this](const Touch& t) { seen_.push_back("moved " + describe(t)); };
        touches->onTouchEnded = [this](const Touch& t) { seen_.push_back("ended " + describe(t)); };
        driver_.director().getEventDispatcher().addEventListenerWithFixedPriority(touches, 1);
        auto keys = KeypadListener::create();
        keys->onKeyPressed = [this](KeyCode k) { seen_.push_back(key_name(k) + " down"); };
        keys->onKeyReleased = [this](KeyCode k) { seen_.push_back(key_name(k) + " up"); };
        driver_.director().getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    }
    // Letters are named by their distance from KeyCode::A, which relies on A to Z being
    // consecutive: J is 9 further on, and 'a' + 9 is 'j'. An unlisted key becomes "other", so an
    // unexpected one still shows up in seen_.
    static std::string key_name(KeyCode k) {
        if (k == KeyCode::Back) return "back";
        if (k >= KeyCode::A && k <= KeyCode::Z)
            return std::string(1,
                               static_cast<char>('a' + (static_cast<int>(k) - static_cast<int>(KeyCode::A))));
        if (k == KeyCode::ArrowLeft) return "left";
        if (k == KeyCode::ArrowRight) return "right";
        if (k == KeyCode::ArrowUp) return "up";
        if (k == KeyCode::ArrowDown) return "down";
        return "other";
    }
    // Gives the id and the design position cut to whole points, such as "0 50,50". The cut hides
    // fractions, so the tests use positions that come out whole.
    static std::string describe(const Touch& t) {
        return std::to_string(t.getId()) + " " + std::to_string(int(t.getLocation().x)) + "," +
               std::to_string(int(t.getLocation().y));
    }
    TestDriver driver_;
    backend::InputMapper input_{Director::instance()};
    std::vector<std::string> seen_;
};

}  // namespace

// The design's y grows upwards, so pixel (100, 200) becomes x 100 / 2 = 50 and y 150 - 200 / 2 =
// 50. The right button pressed during the drag must neither start a second touch nor disturb the
// first.
TEST_F(InputMapperTest, LeftMouseButtonIsTouchZeroInDesignPoints) {
    input_.handle(mouseMotion(10, 10));  // no button held: nothing
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
    input_.handle(mouseMotion(120, 180));
    input_.handle(mouseButton(SDL_MOUSEBUTTONUP, 140, 160));
    input_.handle(mouseMotion(150, 150));  // released: nothing
    // SDL's mouse copy of a finger is not a second touch.
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 0 50,50", "moved 0 60,60", "ended 0 70,70"}));
}

// Finger 3 at (0.5, 0.5) is pixel (200, 150), hence point (100, 75); finger 7 at the top edge has
// y 150. The two overlap in time, so each event must find its touch by id, and lifting 7 leaves 3
// down.
TEST_F(InputMapperTest, FingersAreTouchesWithTheirIds) {
    input_.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    input_.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f));
    input_.handle(finger(SDL_FINGERMOTION, 3, 0.75f, 0.5f));
    input_.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.0f));
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 3 100,75", "began 7 50,150", "moved 3 150,75",
                                               "ended 7 50,150"}));
}

TEST_F(InputMapperTest, EscapeIsTheBackKeyWithoutRepeats) {
    input_.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input_.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    input_.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(seen_, (std::vector<std::string>{"back down", "back up"}));
}

// Presses and releases are mapped one by one: z has no release here and the down arrow no press,
// yet both are recorded. The digit leaves no entry at all, not even "other".
TEST_F(InputMapperTest, LettersAndArrowsAreKeysWithoutRepeatsWhileNoFieldTypes) {
    input_.handle(key(SDL_KEYDOWN, SDLK_j));
    input_.handle(key(SDL_KEYDOWN, SDLK_j, true));  // held: one press
    input_.handle(key(SDL_KEYUP, SDLK_j));
    input_.handle(key(SDL_KEYDOWN, SDLK_z));
    input_.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    input_.handle(key(SDL_KEYUP, SDLK_DOWN));
    input_.handle(key(SDL_KEYDOWN, SDLK_1));  // no key of the game
    EXPECT_EQ(seen_, (std::vector<std::string>{"j down", "j up", "z down", "left down", "down up"}));

    // While a field has the keyboard, letters are typed text, not keys.
    seen_.clear();
    auto field = TextField::create("name", "res/font/default.ttf", 20);
    driver_.scene()->addChild(field);
    // From here the same j press that was recorded above must leave seen_ empty, and so must an
    // arrow.
    ASSERT_TRUE(field->attachWithIME());
    input_.handle(key(SDL_KEYDOWN, SDLK_j));
    input_.handle(key(SDL_KEYDOWN, SDLK_UP));
    EXPECT_TRUE(seen_.empty());
}

// Only a fresh press toggles the readout; the repeat and the release leave it on. The empty seen_
// at the end shows that F3 is not passed on to the keypad listener. The second press also leaves
// the director's setting as the test found it.
TEST_F(InputMapperTest, F3SwitchesTheFrameTimeReadout) {
    auto& director = engine::Director::instance();
    ASSERT_FALSE(director.isDisplayStats());
    input_.handle(key(SDL_KEYDOWN, SDLK_F3));
    EXPECT_TRUE(director.isDisplayStats());
    input_.handle(key(SDL_KEYDOWN, SDLK_F3, true));  // held key: no flicker
    input_.handle(key(SDL_KEYUP, SDLK_F3));
    EXPECT_TRUE(director.isDisplayStats());
    input_.handle(key(SDL_KEYDOWN, SDLK_F3));
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_TRUE(seen_.empty());
}

TEST_F(InputMapperTest, TypedTextGoesToTheFocusedFieldOnly) {
    auto field = TextField::create("name", "res/font/default.ttf", 20);
    driver_.scene()->addChild(field);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text event holds a small fixed array, so the copy is bounded by its size. The three
    // characters take nine bytes in UTF-8 plus the terminator.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "孙悟空");
    input_.handle(text);  // no field has the keyboard yet
    EXPECT_EQ(field->getString(), "");

    ASSERT_TRUE(field->attachWithIME());
    input_.handle(text);
    // Backspace must remove a whole character, three bytes here; removing one byte would leave
    // broken UTF-8.
    input_.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_EQ(field->getString(), "孙悟");
    input_.handle(key(SDL_KEYDOWN, SDLK_RETURN));  // the return key lets the keyboard go
    EXPECT_FALSE(field->isAttachedWithIME());
    // The same event that typed text above is ignored again once the field has let the keyboard
    // go.
    input_.handle(text);
    EXPECT_EQ(field->getString(), "孙悟");
}

// The scale is the smaller of 800 / 200 = 4 and 300 / 150 = 2, so the design is 400 pixels wide
// and (800 - 400) / 2 = 200 remain on each side.
TEST_F(InputMapperTest, ResizedWindowRefitsTheView) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 300;
    input_.handle(e);
    const auto& view = Director::instance().getView();
    EXPECT_EQ(view.getFrameSize(), Size(800, 300));
    // SHOW_ALL: 2 pixels per point, the design centred with 200-pixel borders.
    EXPECT_DOUBLE_EQ(view.getScaleX(), 2);
    EXPECT_DOUBLE_EQ(view.getViewPortRect().origin.x, 200);
    // The touch has to use the new fit: x is (400 - 200) / 2 = 100 with the border taken off, y is
    // 150 - 150 / 2 = 75.
    input_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 150));
    EXPECT_EQ(seen_, (std::vector<std::string>{"began 0 100,75"}));
}

// The close event shows up as a flag that the caller has to poll, unset until the event is
// handled. No view or listeners are needed, so the test does without the fixture.
TEST(InputMapperQuit, WindowCloseAsksToStop) {
    TestDriver driver;
    backend::InputMapper input(Director::instance());
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_FALSE(input.quitRequested());
    input.handle(e);
    EXPECT_TRUE(input.quitRequested());
}
