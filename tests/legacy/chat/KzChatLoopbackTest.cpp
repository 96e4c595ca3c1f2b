/*
 * Sends chat lines and commands through a KzNetwork connection to a scripted server on the local
 * machine and checks both ends. The script holds the packets the server must receive and the chat
 * packet it answers with; the answer travels back through the controller into the world ring.
 * Socket work runs in real time, so the test pumps frames until a condition holds.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "src/korin/warn/Warn.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/chat/ChatFixture.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {

using namespace chat_test;
using tools::Field;

class KzChatLoopbackTest : public ChatFixture {
protected:
    KzChatLoopbackTest() {
        // With these words the two characters of 坏蛋 become ** and BAD in "BADly" becomes ***, so
        // matching ignores case.
        korin::Warn::loadWords("坏蛋\nbad\n");
        g_socket() = std::make_shared<KzNetwork>();
    }
    // The socket and the word list outlive the fixture, so both are reset here to keep them out of
    // the next test.
    ~KzChatLoopbackTest() override {
        server.stop();
        g_socket().reset();
        korin::Warn::loadWords("");
    }
    // The loopback needs real time: frames of no scheduler time until the condition holds.
    bool until(const std::function<bool()>& done) {
        // The deadline turns a lost packet into a failed assertion instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }

    tools::GameServer server;
};

TEST_F(KzChatLoopbackTest, ALineGoesOutFilteredAndTheServersChatComesBackIntoTheRing) {
    // Id 42 is also the sender id in the scripted ST_CHAT, which is what makes the returned record
    // is_owner_.
    auto own = std::make_shared<KzPlayerModel>();
    own->player_id_ = 42;
    KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(own);
    ASSERT_GT(server.listen(), 0);
    server.startThread();
    server.runScript(tools::Script()
                         .expect(PT_CHAT, {Field::i8(1), Field::i8(0), Field::str("you,**,ok,***ly")})
                         .expect(PT_GMCMD, {Field::str("/level bad 99")})
                         .send(ST_CHAT, {Field::u8(1), Field::u8(0), Field::u32(42), Field::u8(2),
                                         Field::u32(30), Field::u8(1), Field::u8(0), Field::u8(0),
                                         Field::str("me"), Field::str("you,**,ok,***ly"), Field::u32(0)}));
    bool connected = false;
    kztest::LoginRoadStandIn road;
    // connect() returning true is not the end of the login, so sending waits for the player list.
    road.on_player_list = [&] { connected = true; };
    ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return connected; }));

    EXPECT_TRUE(chat()->send_chat(CHAt_CHANNEL_WORLD, "you,坏蛋,ok,BADly"));
    EXPECT_TRUE(chat()->send_gmcmd("/level bad 99"));  // commands are not filtered
    // The first record of an empty ring lands in slot 1, so an index of 1 means the server's line
    // has been stored.
    ASSERT_TRUE(until([&] { return chat()->world_msg_index_ == 1; }));
    const auto& back = *chat()->world_msg_[1];
    EXPECT_EQ(back.msg_, "you,**,ok,***ly");
    EXPECT_EQ(back.player_name_, "me");
    EXPECT_TRUE(back.is_owner_);
    EXPECT_TRUE(server.waitScript(std::chrono::seconds(2)).ok());
}

TEST_F(KzChatLoopbackTest, SendingOnADeadConnectionAnswersFalse) {
    // Two ways of being offline: here the socket object exists but was never connected, below
    // there is no object at all.
    EXPECT_FALSE(chat()->send_chat(CHAt_CHANNEL_WORLD, "x"));
    g_socket().reset();
    EXPECT_FALSE(chat()->send_gmcmd("/x"));
}

}  // namespace
