// The harness's own promises that every end-to-end test leans on: a wait that runs out
// fails and says what it waited for, widgets are found by their record names, and a tap
// that finds nothing fails instead of tapping nowhere; a log's missing-asset lines are found.
#include <gtest/gtest.h>

#include "platform/engine/core/Node.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"

namespace {

TEST(Harness, WaitsFailByNameAndWidgetsAreFoundByRecordName) {
    e2e::LocalServers servers;
    ASSERT_TRUE(servers.start()) << servers.error();
    servers.stopWebService();
    e2e::GameClient client;
    ASSERT_TRUE(client.boot(servers.webRoot()));

    const auto never = client.runUntil([] { return false; }, "the sky to fall", 0.2);
    EXPECT_FALSE(never);
    EXPECT_NE(std::string(never.message()).find("the sky to fall"), std::string::npos) << never.message();

    ASSERT_TRUE(client.runUntil([&] { return client.find("retryButton") != nullptr; }, "the retry button"));
    const auto button = client.find("retryButton");
    const auto caption = client.findCaption("重试");
    ASSERT_NE(caption, nullptr);
    // The caption sits on its button: both centres coincide in world space.
    const auto a = e2e::GameClient::worldCenter(*button), b = e2e::GameClient::worldCenter(*caption);
    EXPECT_NEAR(a.x, b.x, 1);
    EXPECT_NEAR(a.y, b.y, 1);

    EXPECT_FALSE(client.tap("noSuchWidget"));
    EXPECT_FALSE(client.typeInto("retryButton", "abc"));  // a button takes no keyboard
}

// Every kind of missing-asset line counts, and only those; a file the test named as taken
// away on purpose is expected, its lines and no others.
TEST(Harness, MissingAssetLinesAreFoundUnlessTheirFileIsExpected) {
    e2e::GameClient client;  // not booted: its end checks nothing
    const std::vector<std::string> missing = {
        "[ERR] [TextureCache] picture not found: \"res/images/a/gone.png\"",
        "[ERR] [LegacyFrame] no sprite frame \"act_1_stand_0000\"",
        "[ERR] [KzSprite] no picture \"icon_x\": a placeholder stands in",
        "[ERR] [AudioEngine] sound not found: \"res/audios/gone.mp3\"",
        "[ERR] [BitmapFontLabel] res/images/font/gone.fnt: file not found",
        "[FileUtils] file not found: \"res/layouts/gone.json\"",
    };
    for (const auto& line : missing) engine::log(line);
    engine::log("[Login] connected");
    EXPECT_EQ(client.missingAssetLines(), missing);
    client.expectMissing("res/audios/gone.mp3");
    client.expectMissing("act_1_stand_0000");
    const auto left = client.missingAssetLines();
    ASSERT_EQ(left.size(), missing.size() - 2);
    for (const auto& line : left) {
        EXPECT_EQ(line.find("gone.mp3"), std::string::npos);
        EXPECT_EQ(line.find("act_1_stand_0000"), std::string::npos);
    }
}

}  // namespace
