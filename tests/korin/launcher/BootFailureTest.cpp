// The notice of a start that cannot go on: modal, its button ends the program, and the exit
// status says so whichever way the loop ends.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/TestDriver.hpp"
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
    driver.tap(win.width / 2, win.height * 0.16 + 30);
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(director.getExitStatus(), korin::BootFailure::EXIT_STATUS);
    director.reset();
    EXPECT_EQ(director.getExitStatus(), 0);
}

}  // namespace
