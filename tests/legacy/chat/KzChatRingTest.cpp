/*
 * Feeds packets straight into the chat controller's handlers and checks the world and system
 * rings, the banner queue and the window. Records go into the rings whether or not a window is
 * open; opening one replays the rings into it, a record per frame, while new lines go to it
 * directly. The fixture's factory replaces its window pointer whenever the controller makes a
 * window, so comparing pointers shows whether a second one was made.
 */
#include <gtest/gtest.h>

#include "src/legacy/Model/KzPlayerModel.hpp"
#include "tests/legacy/chat/ChatFixture.hpp"

namespace {

using namespace chat_test;

class KzChatRingTest : public ChatFixture {
protected:
    // Sends n lines numbered upward from `from`: world(70, 51) sends w51 to w120.
    void world(int n, int from = 1) {
        for (int i = from; i < from + n; ++i) {
            auto p = chat_packet("p", "w" + std::to_string(i));
            chat()->on_chat(p);
        }
    }
    void system(const std::string& text) {
        auto p = text_packet(ST_MESSAGE, text);
        chat()->on_message(p);
    }
};

TEST_F(KzChatRingTest, RingKeepsTheLastFiftyOldestFirstAndTheFirstRecordLandsInSlotOne) {
    world(1);
    EXPECT_EQ(chat()->world_msg_index_, 1);
    ASSERT_TRUE(chat()->world_msg_[1]);
    EXPECT_FALSE(chat()->world_msg_[0]);
    // The index moves before the record is written. Records 1 to 49 fill slots 1 to 49, and the
    // fiftieth wraps to slot 0.
    world(49, 2);
    EXPECT_EQ(chat()->world_msg_index_, 0);
    EXPECT_EQ(chat()->world_msg_[0]->msg_, "w50");
    // 120 records in 50 slots leave the newest in slot 20 (120 mod 50) and the oldest, w71, in
    // slot 21, which is why reading oldest first starts just after the index.
    world(70, 51);
    const auto kept = KzChatController::ring_records(chat()->world_msg_, chat()->world_msg_index_);
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front()->msg_, "w71");
    EXPECT_EQ(kept.back()->msg_, "w120");
}

TEST_F(KzChatRingTest, WorldRecordCarriesTheSendersFieldsAndOwnershipByPlayerId) {
    auto own = std::make_shared<KzPlayerModel>();
    own->player_id_ = 42;
    KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(own);
    // Ownership depends on the id alone: 42 matches the local player and 43 does not.
    auto mine = chat_packet("me", "hi", 42);
    auto theirs = chat_packet("you", "yo", 43);
    chat()->on_chat(mine);
    chat()->on_chat(theirs);
    const auto& a = *chat()->world_msg_[1];
    const auto& b = *chat()->world_msg_[2];
    EXPECT_TRUE(a.is_owner_);
    EXPECT_FALSE(b.is_owner_);
    EXPECT_EQ(b.player_name_, "you");
    EXPECT_EQ(b.level_, 30);
    EXPECT_EQ(b.vip_, 3);
    EXPECT_EQ(b.job_, 2);
    EXPECT_EQ(b.ath_rank_, 5);
    EXPECT_FALSE(b.is_gm_);
}

TEST_F(KzChatRingTest, ShortPacketsChangeNothing) {
    korin::Packet written(ST_CHAT);
    written.writeByte(1);
    // The packet stops after the channel and colour bytes, so the player id is already missing.
    written.writeByte(0);
    auto shorter = incoming(written);
    chat()->on_chat(shorter);
    korin::Packet empty(ST_MESSAGE, {});
    chat()->on_message(empty);
    korin::Packet list(ST_SEND_LOOP_AN_LIST);
    // The list announces two entries but ends after the first id. Nothing of it may be kept, not
    // even a partly read entry.
    list.writeUint(2);
    list.writeUint(1);
    auto short_list = incoming(list);
    chat()->on_loop_announce_list(short_list);
    // An index of 0 means untouched here, as one stored record would have moved it to 1.
    EXPECT_EQ(chat()->world_msg_index_, 0);
    EXPECT_EQ(chat()->system_msg_index_, 0);
    EXPECT_TRUE(chat()->announce_msg_.empty());
    EXPECT_TRUE(chat()->loop_announce_list_.empty());
}

TEST_F(KzChatRingTest, OpeningReplaysOneRecordPerFrameWorldThenSystem) {
    world(120);
    system("s1");
    system("s2");
    chat()->open_chat_view();
    EXPECT_FALSE(window);  // the job starts at the next frame
    driver.step();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->shown);
    EXPECT_EQ(window->world.size(), 1u);
    // One record came with the first frame, so ten more frames make 11. The following 60 cover the
    // other 39 world records and the two system ones with frames to spare.
    driver.steps(10);
    EXPECT_EQ(window->world.size(), 11u);
    driver.steps(60);
    ASSERT_EQ(window->world.size(), 50u);
    EXPECT_EQ(window->world.front(), "w71");
    EXPECT_EQ(window->world.back(), "w120");
    EXPECT_EQ(window->system, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_FALSE(chat()->load_delay_->is_running());

    // A second opening while the window is open makes no second window.
    auto first = window;
    chat()->open_chat_view();
    driver.steps(3);
    EXPECT_EQ(window, first);
    EXPECT_EQ(window->world.size(), 50u);
}

TEST_F(KzChatRingTest, OpeningAgainDuringTheReplayLetsTheReplayFinish) {
    world(10);
    chat()->open_chat_view();
    driver.steps(2);
    ASSERT_TRUE(window);
    auto first = window;
    ASSERT_LT(first->world.size(), 10u);
    // Reopening in mid-replay must neither restart nor drop the job: a restart would repeat w1,
    // and a dropped job would leave fewer than 10 lines.
    chat()->open_chat_view();
    driver.steps(40);
    EXPECT_EQ(window, first);
    ASSERT_EQ(first->world.size(), 10u);
    EXPECT_EQ(first->world.front(), "w1");
    EXPECT_EQ(first->world.back(), "w10");
}

TEST_F(KzChatRingTest, RecordsArrivingDuringReplayReachTheWindowOnce) {
    world(3);
    chat()->open_chat_view();
    driver.step();
    world(1, 4);  // lands in an empty slot the replay has still to visit
    driver.steps(10);
    // w4 goes to the window as it arrives, right after w1. When the replay later comes to its slot
    // it must not add it again.
    EXPECT_EQ(window->world, (std::vector<std::string>{"w1", "w4", "w2", "w3"}));
}

TEST_F(KzChatRingTest, FloatingTextOnlyReachesTheSystemRingAndTheNextOpening) {
    // The floating line is shown by the notify node, whose message list is checked below.
    init_notify_layer();
    auto text = text_packet(ST_TEXT, "floating");
    chat()->open_chat_view();
    driver.step();
    chat()->on_text(text);
    EXPECT_TRUE(window->system.empty());
    EXPECT_TRUE(chat()->announce_msg_.empty());
    EXPECT_FALSE(chat()->announce_view_);
    EXPECT_EQ(g_notify_node()->all_msg_.size(), 1u);

    chat()->close_chat_view();
    EXPECT_TRUE(window->closed);
    EXPECT_FALSE(chat()->gamechat_view_);
    chat()->open_chat_view();
    driver.steps(3);
    EXPECT_EQ(window->system, std::vector<std::string>{"floating"});
}

TEST_F(KzChatRingTest, SystemAndAnnouncementLinesGoToWindowRingAndBannerWithTheirHeaders) {
    chat()->open_chat_view();
    driver.step();
    auto msg = text_packet(ST_MESSAGE, "m");
    auto ann = text_packet(ST_CHAT_ANNOUNCE, "a");
    auto notice = text_packet(ST_CHAT_NOTICE, "n");
    auto talk = chat_packet("Wukong", "w");
    chat()->on_message(msg);
    chat()->on_chat_announce(ann);
    chat()->on_chat_notice(notice);
    chat()->on_chat(talk);
    EXPECT_EQ(window->system, (std::vector<std::string>{"m", "a", "n"}));
    EXPECT_EQ(window->world, std::vector<std::string>{"w"});
    // header_ is optional; joining it with an empty fallback makes a missing header show up as
    // bare text in the comparison.
    std::vector<std::string> headers;
    for (const auto& e : chat()->announce_msg_) headers.push_back(e.header_.value_or("") + e.msg_);
    EXPECT_EQ(headers, (std::vector<std::string>{"[系统]:m", "[公告]:a", "[公告]:n", "[Wukong]:w"}));
    // The index points at the newest record, here the notice. System lines are stored with GM as
    // the sender, though their packets carry no name.
    const auto& sys = *chat()->system_msg_[chat()->system_msg_index_];
    EXPECT_TRUE(sys.is_gm_);
    EXPECT_EQ(sys.player_name_, "GM");
}

TEST_F(KzChatRingTest, TextsOfTheLongestPacketAreCutBeforeTheyAreShown) {
    // 65,535 bytes in the sender's name and in the text: what reaches the window, the rings
    // and the banner is cut at whole characters.
    std::string longest;
    // The character takes three bytes in UTF-8, and 21845 * 3 = 65,535, the largest 16-bit value.
    for (int i = 0; i < 21845; ++i) longest += "龙";
    chat()->open_chat_view();
    driver.step();
    auto talk = chat_packet(longest, longest);
    chat()->on_chat(talk);
    for (uint16_t type : {ST_MESSAGE, ST_CHAT_ANNOUNCE, ST_CHAT_NOTICE, ST_TEXT}) {
        auto p = text_packet(type, longest);
        if (type == ST_MESSAGE) chat()->on_message(p);
        if (type == ST_CHAT_ANNOUNCE) chat()->on_chat_announce(p);
        if (type == ST_CHAT_NOTICE) chat()->on_chat_notice(p);
        if (type == ST_TEXT) chat()->on_text(p);
    }
    std::string text_cap, name_cap;
    for (size_t i = 0; i < CHAT_MAX_TEXT_CHARS; ++i) text_cap += "龙";
    for (size_t i = 0; i < CHAT_MAX_NAME_CHARS; ++i) name_cap += "龙";
    ASSERT_EQ(window->world.size(), 1u);
    EXPECT_EQ(window->world[0], text_cap);
    for (const auto& t : system_texts()) EXPECT_EQ(t, text_cap);
    // Five long texts were sent, but ST_TEXT stays out of the banner, which leaves four entries.
    ASSERT_EQ(chat()->announce_msg_.size(), 4u);
    // The cap applies to the name alone; the brackets and colon are added around the cut name.
    EXPECT_EQ(chat()->announce_msg_[0].header_, "[" + name_cap + "]:");
    for (const auto& e : chat()->announce_msg_) EXPECT_EQ(e.msg_, text_cap);
    // Short texts and mixed widths pass whole; a cut never splits a character.
    EXPECT_EQ(kz_cap_text("abc", 3), "abc");
    // The limit counts characters, not bytes: two characters here are four bytes.
    EXPECT_EQ(kz_cap_text("a龙b", 2), "a龙");
    EXPECT_EQ(kz_cap_text("", 0), "");
}

TEST_F(KzChatRingTest, ReleaseForgetsTheWindowAndKeepsTheRecords) {
    world(2);
    chat()->open_chat_view();
    driver.step();
    chat()->release();
    EXPECT_FALSE(chat()->gamechat_view_);
    // One record was delivered before the release. A replay still running would bring the second
    // within these frames.
    driver.steps(5);
    EXPECT_EQ(window->world.size(), 1u);  // the replay stopped with the release
    EXPECT_EQ(KzChatController::ring_records(chat()->world_msg_, chat()->world_msg_index_).size(), 2u);
}

}  // namespace
