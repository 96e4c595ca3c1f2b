#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/TextField.hpp"
#include "src/legacy/AsyncLoadImage.hpp"
#include "src/legacy/LegacyEngine.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/ObjectArray.hpp"

namespace {

TEST(AsyncLoadImageTest, EachLoadCallsTheFunctionRegisteredWhenItStarted) {
    engine::TestDriver driver;
    auto loader = AsyncLoadImage::getLoading();
    // Adding a path before any function is registered is an assertion failure.
    EXPECT_THROW(loader->add("res/images/x.png"), korin::AssertionError);

    std::vector<std::string> first, second;
    engine::LogCapture logs;
    loader->registerFunc([&](const std::string& p) { first.push_back(p); });
    loader->addSprite("res/images/login/nothing_here.plist");
    loader->registerFunc([&](const std::string& p) { second.push_back(p); });
    EXPECT_EQ(loader->addPng("res/images/login/nothing_here.png"), "res/images/login/nothing_here.png");
    // The callbacks are checked only after this call and five more frames, so deleting the loader
    // must not lose loads that were already started.
    loader->delete_();
    driver.steps(5);
    EXPECT_EQ(first, std::vector<std::string>{"res/images/login/nothing_here.plist"});
    EXPECT_EQ(second, std::vector<std::string>{"res/images/login/nothing_here.png"});
    EXPECT_TRUE(logs.contains("[SpriteFrameCache]"));

    struct Row {
        const char* path;
        bool frames;
    };
    // The extension does not decide: "plist" counts anywhere in the path as long as something
    // precedes it, so "xplist.png" matches and a bare "plist" does not.
    for (const Row& r : {Row{"res/images/login/login.plist", true}, Row{"res/images/login/login.png", false},
                         Row{"plist", false}, Row{"xplist.png", true}})
        EXPECT_EQ(AsyncLoadImage::is_frame_file(r.path), r.frames) << r.path;
}

TEST(LegacyInputFieldTest, SizeTouchAndDesignedSize) {
    engine::TestDriver driver;
    auto plain = engine::TextField::create("name", "", 20);
    auto input = makeInputField("name", makeSize(0, 40), 0, "any font", 20);
    // A zero in the requested size leaves that dimension to the text field, so the width equals
    // that of a plain field while the height becomes 40. The designed size still reports the zero
    // as given.
    EXPECT_EQ(input->field().getDimensions().width, plain->getDimensions().width);
    EXPECT_EQ(input->field().getDimensions().height, 40);
    EXPECT_EQ(input->getDesignedSize(), makeSize(0, 40));
    EXPECT_TRUE(input->field().isIgnoreAnchorPointForPosition());
    input->enableTouch(true);
    // Enabling touch on the wrapper leaves the inner field's own touch flag off.
    EXPECT_FALSE(input->field().isTouchEnabled());
    input->setIsPsw(true);

    auto wide = makeInputField("", makeSize(300, 0));
    EXPECT_EQ(wide->field().getDimensions().width, 300);
}

TEST(LegacyEngineTest, ObjectArrayAndShorthands) {
    engine::TestDriver driver;
    auto array = ObjectArray<int>::createWithCapacity(10);
    EXPECT_EQ(array->count(), 0u);
    array->addObject(std::make_shared<int>(1));
    array->addObject(std::make_shared<int>(2));
    // Indices start at 1 as in Lua, so with two objects both 0 and 3 are out of range and give
    // null.
    EXPECT_EQ(*array->objectAtIndex(1), 1);
    EXPECT_EQ(*array->objectAtIndex(2), 2);
    EXPECT_EQ(array->objectAtIndex(0), nullptr);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);

    int frames = 0;
    const int id = scheduleScriptFunc([&](double) { ++frames; });
    driver.steps(3);
    unscheduleScriptEntry(id);
    // Called without an id this is harmless, and the count stays at the three frames that ran
    // before the entry was removed.
    unscheduleScriptEntry();
    driver.steps(3);
    EXPECT_EQ(frames, 3);
    EXPECT_DOUBLE_EQ(legacy_math::atan2(1, 0), std::atan2(1.0, 0.0));
}

}  // namespace
