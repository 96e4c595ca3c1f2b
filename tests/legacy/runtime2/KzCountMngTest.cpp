/*
 * Drives KzCountMng through its packet handlers, set_count and its listener registration, and
 * checks both the values it returns and the calls it makes. Test packets are written uint by uint,
 * so the handlers parse a real body, including ones cut short. The fixture gives each test its own
 * manager and one journal, into which listeners write "who=value", so order and repetition are
 * checked in a single comparison. The day reward lookup is static and outlives a fixture, so the
 * test that sets it also clears it. The last test reads the count property table without a
 * manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Count/prop_count_ctrl.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"

namespace {

// The packet is written once and then built again from its finished body, which gives the handler
// a packet to read from the start. {1, id, 7} becomes a record count, an id and a value.
korin::Packet received(uint16_t type, const std::vector<uint32_t>& uints) {
    korin::Packet out(type);
    for (uint32_t v : uints) out.writeUint(v);
    return korin::Packet(type, out.body());
}

struct CountFixture : ::testing::Test {
    KzCountMng counts;
    std::vector<std::string> calls;
    // The lambda keeps its own copy of who but only a pointer to the fixture, so it must not run
    // once the test is over.
    KzCountMng::Listener record(const std::string& who) {
        return [this, who](int64_t v) { calls.push_back(who + "=" + std::to_string(v)); };
    }
};

TEST_F(CountFixture, FullListAppliesInPacketOrderAndUnsentIdsReadZero) {
    counts.register_dispatcher(COUNT_CTRL_ELITE_LEFT, record("elite"));
    // Three records, with the elite id named twice. The later 4 replaces the 5, yet the listener
    // hears both, so repeated ids are not merged before they are applied.
    auto packet = received(ST_SEND_ALL_CNT_CTRL,
                           {3, COUNT_CTRL_ELITE_LEFT, 5, COUNT_CTRL_MOW_LEFT, 2, COUNT_CTRL_ELITE_LEFT, 4});
    counts.on_all_cnt_ctrl(packet);
    EXPECT_EQ(counts.get_count(COUNT_CTRL_ELITE_LEFT), 4);
    EXPECT_EQ(counts.get_count(COUNT_CTRL_MOW_LEFT), 2);
    EXPECT_EQ(counts.get_count(COUNT_CTRL_XINMO), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"elite=5", "elite=4"}));

    // A list of zero records is valid and clears nothing: ids it does not name keep their value.
    auto empty = received(ST_SEND_ALL_CNT_CTRL, {0});
    counts.on_all_cnt_ctrl(empty);
    EXPECT_EQ(counts.get_count(COUNT_CTRL_ELITE_LEFT), 4);

    auto one = received(ST_SEND_ONE_CNT_CTRL, {COUNT_CTRL_MOW_LEFT, 9});
    counts.on_one_cnt_ctrl(one);
    EXPECT_EQ(counts.get_count(COUNT_CTRL_MOW_LEFT), 9);
}

TEST_F(CountFixture, BadPacketsAreDroppedWhole) {
    counts.set_count(COUNT_CTRL_BANQUET, 1);
    counts.register_dispatcher(COUNT_CTRL_BANQUET, record("banquet"));
    // Each body is shorter than its contents claim: a count of 2 needs four more uints and gets
    // two. The huge count also covers a size that would no longer fit 32 bits once multiplied by
    // the record size.
    const std::vector<std::pair<const char*, korin::Packet>> cases = {
        {"count above the records held", received(ST_SEND_ALL_CNT_CTRL, {2, COUNT_CTRL_BANQUET, 7})},
        {"huge count", received(ST_SEND_ALL_CNT_CTRL, {0xFFFFFFFFu, COUNT_CTRL_BANQUET, 7})},
        {"record cut in half", received(ST_SEND_ALL_CNT_CTRL, {1, COUNT_CTRL_BANQUET})},
        {"no count at all", korin::Packet(ST_SEND_ALL_CNT_CTRL, {})},
    };
    // The binding copies each pair, so the bad mark lands on the copy and cases can stay const.
    for (auto [what, packet] : cases) {
        counts.on_all_cnt_ctrl(packet);
        EXPECT_TRUE(packet.isBad()) << what << ": marked for the connection's report";
        // In the first case the record for 7 is complete, yet the value stays 1. The length must
        // be checked before the first record is applied.
        EXPECT_EQ(counts.get_count(COUNT_CTRL_BANQUET), 1) << what;
    }
    auto short_one = received(ST_SEND_ONE_CNT_CTRL, {COUNT_CTRL_BANQUET});
    counts.on_one_cnt_ctrl(short_one);
    EXPECT_TRUE(short_one.isBad());
    EXPECT_EQ(counts.get_count(COUNT_CTRL_BANQUET), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CountFixture, ListenersRunInOrderAlsoForAnUnchangedValue) {
    const int first = counts.register_dispatcher(COUNT_CTRL_MONEY_TREE, record("first"));
    const int second = counts.register_dispatcher(COUNT_CTRL_MONEY_TREE, record("second"));
    counts.register_dispatcher(COUNT_CTRL_XINMO, record("other"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    counts.set_count(COUNT_CTRL_MONEY_TREE, 3);
    // Setting the same 3 again still calls both listeners; there is no check for a change.
    counts.set_count(COUNT_CTRL_MONEY_TREE, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first=3", "second=3", "first=3", "second=3"}));

    calls.clear();
    counts.unregister_dispacher(COUNT_CTRL_MONEY_TREE, first);
    counts.unregister_dispacher(COUNT_CTRL_MONEY_TREE, 42);   // never handed out
    counts.unregister_dispacher(COUNT_CTRL_GOLD_ENGRAVE, 1);  // id without listeners
    counts.set_count(COUNT_CTRL_MONEY_TREE, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"second=4"}));
    // Index 1 is free by now but is not handed out again, so an old index cannot remove a newer
    // listener.
    EXPECT_EQ(counts.register_dispatcher(COUNT_CTRL_MONEY_TREE, record("third")), 3);
}

TEST_F(CountFixture, ListenerRemovingALaterOneStopsItThisTime) {
    int later = 0;
    // later is captured by reference because its index exists only after the next registration. By
    // the time set_count runs it holds 2.
    counts.register_dispatcher(COUNT_CTRL_BROTHER,
                               [&](int64_t) { counts.unregister_dispacher(COUNT_CTRL_BROTHER, later); });
    later = counts.register_dispatcher(COUNT_CTRL_BROTHER, record("later"));
    counts.set_count(COUNT_CTRL_BROTHER, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CountFixture, ReleaseKeepsValuesAndRestartsIndicesDestroyForgetsAll) {
    counts.register_dispatcher(COUNT_CTRL_QUJING_LEFT, record("old"));
    counts.register_dispatcher(COUNT_CTRL_QUJING_LEFT, record("old2"));
    counts.set_count(COUNT_CTRL_QUJING_LEFT, 2);
    calls.clear();
    counts.release();
    EXPECT_EQ(counts.get_count(COUNT_CTRL_QUJING_LEFT), 2);
    // Numbering starts at 1 again after release(), so an index kept from before it may now name a
    // different listener.
    EXPECT_EQ(counts.register_dispatcher(COUNT_CTRL_QUJING_LEFT, record("new")), 1);
    counts.set_count(COUNT_CTRL_QUJING_LEFT, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"new=1"}));

    calls.clear();
    counts.destroy();
    EXPECT_EQ(counts.get_count(COUNT_CTRL_QUJING_LEFT), 0);
    counts.set_count(COUNT_CTRL_QUJING_LEFT, 5);
    EXPECT_TRUE(calls.empty());
}

// Stands in for the real controller and writes to the same journal as the listeners, which makes
// their relative order visible. calls must be set before the first update, as it starts out null.
struct RecordingDayReward : KzDayRewardController {
    std::vector<std::string>* calls = nullptr;
    void update_buygold_count(int64_t value) override {
        calls->push_back("controller=" + std::to_string(value));
    }
};

TEST_F(CountFixture, GoldToSilverReachesTheDailyRewardsControllerAfterTheListeners) {
    RecordingDayReward controller;
    controller.calls = &calls;
    // The lookup refers to a local controller, so it has to be cleared before this test returns.
    KzCountMng::set_day_reward_lookup([&]() -> KzDayRewardController* { return &controller; });
    counts.register_dispatcher(CNT_GOLD_TO_SILVER, record("window"));
    counts.set_count(CNT_GOLD_TO_SILVER, 6);
    counts.set_count(COUNT_CTRL_ELITE_BUY, 1);  // no fixed function for other ids
    KzCountMng::set_day_reward_lookup(nullptr);
    counts.set_count(CNT_GOLD_TO_SILVER, 7);  // no controller: only the listener
    EXPECT_EQ(calls, (std::vector<std::string>{"window=6", "controller=6", "window=7"}));
}

TEST(PropCountCtrl, KnownRowsAndTheOneValueTheClientReads) {
    // Asserted rather than expected, since the next lines dereference the row. An id without a row
    // gives a null result, as the last check shows.
    ASSERT_TRUE(propCountCtrl(COUNT_CTRL_CHALLENGE_ADD_TIME));
    EXPECT_EQ(propCountCtrl(COUNT_CTRL_CHALLENGE_ADD_TIME)->InitCount, 5);
    EXPECT_EQ(propCountCtrl(COUNT_CTRL_CHALLENGE_ADD_TIME)->MaxCount, 10000);
    EXPECT_EQ(propCountCtrl(CNT_PVP_TRAIN)->AutoRefresh, 1);
    EXPECT_FALSE(propCountCtrl(COUNT_CTRL_XINMO));
}

}  // namespace
