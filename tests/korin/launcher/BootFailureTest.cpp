// The notice of a start that cannot go on: modal, its button ends the program, and the exit
// status says so whichever way the loop ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "src/system/login/BootFailure.hpp"

namespace {

TEST(BootFailure, ShowsTheFaultTakesEveryTouchAndItsButtonEndsTheProgram) {
    engine::TestDriver driver;
    auto& director = engine::Director::instance();
    engine::LogCapture log;
    korin::BootFailure::report("legacy/Data/prop_item.json: field X.Y: expected a whole number");
    EXPECT_TRUE(log.contains("[ERR] [BootFailure] legacy/Data/prop_item.json: field X.Y"));
    EXPECT_EQ(director.getExitStatus(), korin::BootFailure::EXIT_STATUS);
    const auto win = director.getWinSize();
    // A tap beside the button changes nothing; one on it ends the program.
    driver.tap(win.width / 2, win.height / 2);
    EXPECT_FALSE(director.isEnded());
    driver.tap(win.width / 2, win.height * 0.3 + 30);
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(director.getExitStatus(), korin::BootFailure::EXIT_STATUS);
    director.reset();
    EXPECT_EQ(director.getExitStatus(), 0);
}

// The label showing the message: the one whose text starts as the message does.
const engine::FontLabel* messageLabel(const engine::Node& node, const std::string& start) {
    for (const auto& child : node.getChildren()) {
        if (auto* label = dynamic_cast<const engine::FontLabel*>(child.get());
            label && label->getString().rfind(start, 0) == 0)
            return label;
        if (auto* found = messageLabel(*child, start)) return found;
    }
    return nullptr;
}

TEST(BootFailure, ALongMessageBreaksBetweenWordsAndEachLineFitsTheWidth) {
    engine::TestDriver driver;
    auto& director = engine::Director::instance();
    const std::string message =
        "legacy/Data/prop_item.json: field II_YELLOWSTONE03.SellPrice: expected a whole number, found a text "
        "in the third row of the table that the packaged data holds";
    korin::BootFailure::report(message);
    const auto* label = messageLabel(*director.getRunningScene(), "legacy/Data/prop_item.json:");
    ASSERT_NE(label, nullptr);
    const std::string& shown = label->getString();
    std::string joined = shown;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, message) << "a line break stands where no space was";
    EXPECT_NE(shown.find('\n'), std::string::npos) << "the message fits one line: it tests nothing";
    // The label breaks a line too wide for it anywhere, inside a word too: it must not have to.
    int lines = 0;
    for (const auto& glyph : label->glyphs()) lines = std::max(lines, glyph.line + 1);
    EXPECT_EQ(lines, 1 + std::count(shown.begin(), shown.end(), '\n')) << shown;
    director.reset();
}

}  // namespace
