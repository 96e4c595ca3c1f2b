// The social features as two players meet them on the local game server: the client under
// test plays 悟空, a second player 八戒 speaks the protocol on its own connection in the same
// town. Public chat both ways through the chat window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzChatView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OtherPlayer.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int TOWN = 101;

class Social : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 29);
        seed.finished(own_, 23);
        other_ = seed.role("bajie", "八戒", 2, TOWN, 14, 12);
        seed.level(other_, 33);
        seed.finished(other_, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    void enter_town() {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(
            client.runUntil([&] { return !kz_layer_mng()->layer_top_->wait_layer_; }, "the town's NPC list"));
    }

    static korin::Packet chat(const std::string& text) {
        korin::Packet p(PT_CHAT);
        p.writeByte(1);
        p.writeByte(0);
        p.writeString(text);
        return p;
    }
    // The texts of the chat window's world pane, oldest first.
    static std::vector<std::string> world_lines() {
        std::vector<std::string> out;
        auto chat = kz_chat_controller();
        auto view = chat ? std::dynamic_pointer_cast<KzChatView>(chat->gamechat_view_) : nullptr;
        if (!view) return out;
        for (int k = 1; k <= KzChatView::MAX_LINES; ++k) {
            const auto& bubble = view->world_msg_array_[(view->world_msg_index_ + k) % KzChatView::MAX_LINES];
            if (bubble) out.push_back(bubble->msg_model_->msg_);
        }
        return out;
    }
    static bool shows(const std::string& text) {
        for (const auto& line : world_lines())
            if (line == text) return true;
        return false;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
    int64_t other_ = 0;
};

TEST_F(Social, PublicChatReachesTheOtherPlayerBothWays) {
    enter_town();
    e2e::OtherPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.join());

    // A line 八戒 says before the window opens waits in the ring and comes with the replay.
    bajie.send(chat("师兄，在吗？"));
    ASSERT_TRUE(client.runUntil(
        [&] { return kz_chat_controller() && kz_chat_controller()->world_msg_index_ == 1; }, "八戒's line"));
    ASSERT_TRUE(client.tap("hud_chat"));
    ASSERT_TRUE(client.runUntil([&] { return shows("师兄，在吗？"); }, "the chat window with 八戒's line"));

    ASSERT_TRUE(client.typeInto("chat_input", "俺老孙来也"));
    ASSERT_TRUE(client.tap("chat_send"));
    auto heard = bajie.expect(ST_CHAT, [](korin::Packet& p) {
        korin::PacketReader in(p);
        in.readUbyte();
        in.readUbyte();
        in.readUint();
        in.readUbyte();
        in.readUint();
        in.readUbyte();
        in.readUbyte();
        in.readUbyte();
        return in.readString() == "悟空" && in.readString() == "俺老孙来也";
    });
    ASSERT_TRUE(heard) << "八戒 never heard the line";
    // The own line comes back from the server into the window, on the right.
    ASSERT_TRUE(client.runUntil([&] { return shows("俺老孙来也"); }, "the own line's echo"));
    auto view = std::dynamic_pointer_cast<KzChatView>(kz_chat_controller()->gamechat_view_);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->input_text_->get_string(), "");
    client.step(20);
    ASSERT_TRUE(client.screenshot("chat"));

    ASSERT_TRUE(client.tap("chat_close"));
    ASSERT_TRUE(client.runUntil([&] { return !kz_chat_controller()->gamechat_view_; }, "the window closed"));
}

}  // namespace
