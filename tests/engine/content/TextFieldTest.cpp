/*
 * Drives a text field with typed characters, deletions and taps from a TestDriver, then checks
 * what it holds, shows and reports. The fixture puts one field on the running scene, and the tests
 * attach it to the keyboard, because typed text reaches a field only while it is attached. Results
 * are read from the field itself and from its inner label, which shows the placeholder while the
 * text is empty. The tests keep state from step to step, such as the attachment, the length limit
 * and the count of detach events, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/TextField.hpp"

using namespace engine;

namespace {

// A 200 x 40 field at (100, 100) on the running scene.
class TextFieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        field = TextField::create("输入名字", Size(200, 40), TextAlignH::LEFT, "Arial", 20);
        field->setPosition(100, 100);
        driver.scene()->addChild(field);
        driver.step();
    }
    TestDriver driver;
    std::shared_ptr<TextField> field;
};

}  // namespace

TEST_F(TextFieldFixture, TypedTextGoesOnlyToTheAttachedField) {
    EXPECT_EQ(field->getLabel()->getString(), "输入名字");
    EXPECT_EQ(field->getLabel()->getColor(), field->getPlaceHolderColor());
    EXPECT_EQ(field->getContentSize(), Size(200, 40));
    driver.typeText("x");  // nothing attached
    EXPECT_EQ(field->getString(), "");

    EXPECT_TRUE(field->attachWithIME());
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_TRUE(driver.director().getTextInput().isKeyboardOpen());
    driver.typeText("ab");
    driver.typeText("西");
    EXPECT_EQ(field->getString(), "ab西");
    EXPECT_EQ(field->getLabel()->getString(), "ab西");
    EXPECT_EQ(field->getLabel()->getColor(), Color3());
    // One call removes the whole last character, here the three UTF-8 bytes of 西, not a single
    // byte.
    driver.deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    driver.deleteBackward();
    driver.deleteBackward();
    driver.deleteBackward();  // on an empty field
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getLabel()->getString(), "输入名字");

    EXPECT_TRUE(field->detachWithIME());
    EXPECT_FALSE(field->detachWithIME());
    driver.typeText("c");
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldFixture, MaxLengthCountsCharacters) {
    // The limit counts characters, not bytes, and 0 means no limit. With max 4, "a" leaves room
    // for three, so all of "西游记" fits although the text is then 10 bytes long. Typing that goes
    // past the limit is cut, not refused: after "ab" with max 3, "cdef" still adds its "c".
    struct Case {
        int max;
        std::vector<std::string> typed;
        std::string expected;
    } cases[] = {
        {0, {"abcdefghij", "klm"}, "abcdefghijklm"},
        {3, {"ab", "cdef"}, "abc"},
        {3, {"abc", "d"}, "abc"},
        {2, {"西游记"}, "西游"},
        {4, {"a", "西游记"}, "a西游记"},
    };
    for (const auto& c : cases) {
        field->setString("");
        field->setMaxLength(c.max);
        // From the second case on the field is still attached and attachWithIME() returns false,
        // so the state is asked as well.
        ASSERT_TRUE(field->attachWithIME() || field->isAttachedWithIME());
        for (const auto& t : c.typed) driver.typeText(t);
        EXPECT_EQ(field->getString(), c.expected) << c.max;
    }
    // A deleted multi-byte character makes room for one more.
    field->setString("");
    field->setMaxLength(2);
    driver.typeText("西游");
    driver.deleteBackward();
    driver.typeText("ab");
    EXPECT_EQ(field->getString(), "西a");
    // setString is not cut.
    field->setString("abcdef");
    // The limit is still 2 here, yet all six characters stay.
    EXPECT_EQ(field->getString(), "abcdef");
}

TEST_F(TextFieldFixture, KeyboardDetachedEventOnEveryWayOfLosingIt) {
    int detached = 0;
    field->addKeyboardDetachedListener([&] { ++detached; });

    // The return key keeps the text before it and closes the keyboard.
    field->attachWithIME();
    driver.typeText("hi\nthere");
    EXPECT_EQ(field->getString(), "hi");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(detached, 1);

    // Another field taking the keyboard.
    auto other = TextField::create("", "Arial", 20);
    driver.scene()->addChild(other);
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_EQ(detached, 2);
    driver.typeText("z");
    EXPECT_EQ(field->getString(), "hi");
    EXPECT_EQ(other->getString(), "z");

    // Leaving the scene; a listener that removes itself while it runs.
    field->attachWithIME();
    TextField::ListenerId self = 0;
    int once = 0;
    // The id is captured by reference because it is known only once the listener has been added.
    self = field->addKeyboardDetachedListener([&] {
        ++once;
        field->removeKeyboardDetachedListener(self);
    });
    // The fixture's own pointer keeps the field alive outside the scene, so it can be added again
    // below.
    field->removeFromParent();
    EXPECT_EQ(detached, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(driver.director().getTextInput().isKeyboardOpen());
    driver.scene()->addChild(field);
    field->attachWithIME();
    field->detachWithIME();
    EXPECT_EQ(detached, 4);
    EXPECT_EQ(once, 1);
}

TEST_F(TextFieldFixture, OwnTouchAttachesInsideDetachesOutside) {
    bool below = false;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch&) { return below = true; };
    driver.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    // The field covers x 100 to 300 and y 100 to 140, borders included: y 141 and x 99 miss it by
    // one.
    driver.tap(150, 120);
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(below);  // the field does not claim the touch
    driver.tap(150, 141);
    EXPECT_FALSE(field->isAttachedWithIME());
    driver.tap(300, 140);  // edge: inside
    EXPECT_TRUE(field->isAttachedWithIME());
    driver.tap(99, 120);
    EXPECT_FALSE(field->isAttachedWithIME());

    field->setTouchEnabled(false);
    driver.tap(150, 120);
    EXPECT_FALSE(field->isAttachedWithIME());
    field->attachWithIME();
    // With touch off, a tap outside does not detach either, so an attachment made by code stays.
    driver.tap(10, 10);
    EXPECT_TRUE(field->isAttachedWithIME());
    field->setTouchEnabled(true);
    driver.tap(10, 10);
    EXPECT_FALSE(field->isAttachedWithIME());
}

// A field holds one line: a name longer than the field is not wrapped over what lies below it
// but runs on to the right in the field's height; a text that fits is placed by the alignment.
TEST_F(TextFieldFixture, ATextWiderThanTheFieldStaysOnOneLine) {
    field->setString("齐天大圣美猴王孙悟空二郎神杨戬哪吒");
    // This reference is read again after later setString calls, so it relies on the field keeping
    // the same label object.
    const auto& label = *field->getLabel();
    const double line = label.getTextSize().height;
    field->setString("齐");
    EXPECT_EQ(label.getTextSize().height, line) << "as high as a single character";
    field->setString("齐天大圣美猴王孙悟空二郎神杨戬哪吒");
    EXPECT_GT(label.getTextSize().width, 200) << "not wrapped at the field's width";
    EXPECT_EQ(label.getPosition(), Vec2(0, 0)) << "from the left edge";
    EXPECT_EQ(field->getContentSize(), Size(200, 40)) << "the field keeps its box";
    EXPECT_EQ(field->getDimensions(), Size(200, 40));

    auto centred = TextField::create("", Size(200, 40), TextAlignH::CENTER, "Arial", 20);
    centred->setString("齐天");
    // The width depends on the font, so it is measured: a text 40 wide would start at x 80.
    const double w = centred->getLabel()->getTextSize().width;
    EXPECT_NEAR(centred->getLabel()->getPosition().x, (200 - w) / 2, 1e-9);
}
