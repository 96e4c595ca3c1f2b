// The announcement board a player meets after the launcher hands over: its frame, title and
// lines, and the "确定" button that closes it.
#include <gtest/gtest.h>

#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"

namespace {

TEST(AnnounceBoard, ShowsAfterTheHandOverAndClosesOnItsButton) {
    e2e::LocalServers servers;
    ASSERT_TRUE(servers.start()) << servers.error();
    e2e::GameClient client;
    ASSERT_TRUE(client.boot(servers.webRoot()));
    ASSERT_TRUE(
        client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the announcement board"));
    client.runFor(0.5);  // the board's appearance settles
    ASSERT_TRUE(client.screenshot("announce-board"));
    // Every picture of the road here is drawn from the generated art, none by a stand-in.
    EXPECT_FALSE(client.logged("no picture"));

    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("确定") == nullptr; }, "the board to close"));
    ASSERT_TRUE(client.screenshot("announce-board-closed"));
}

}  // namespace
