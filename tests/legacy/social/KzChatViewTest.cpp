// The chat window: its send rules against the stand-in server, the 50-line panes and the
// world pane's lines on either tab.
#include <gtest/gtest.h>

#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzChatView.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/legacy/social/LoopbackFixture.hpp"

namespace {

using namespace social_test;

// The cases drive one shown window from both ends. Typed text goes through on_send and is matched
// against the scripted server, while incoming lines enter either straight through
// add_world_message or as a packet through the controller's on_chat. The fixture stores the window
// as the controller's gamechat_view_, the link that on_chat needs to reach it and that a closing
// command must clear.
class KzChatViewTest : public LoopbackFixture {
protected:
    KzChatViewTest() {
        KzSession::make_members({"KzPlayerMng", KzChatController::MEMBER});
        view = std::make_shared<KzChatView>();
        view->show();
        kz_chat_controller()->gamechat_view_ = view;
    }
    void send(const std::string& text) {
        view->input_text_->set_string(text);
        view->on_send();
    }
    static std::shared_ptr<KzChatMsgModel> line(const std::string& text) {
        auto m = std::make_shared<KzChatMsgModel>();
        m->player_name_ = "八戒";
        m->msg_ = text;
        return m;
    }
    std::shared_ptr<KzChatView> view;
};

TEST_F(KzChatViewTest, SendRulesPickGmCommandChatOrNothing) {
    // The script lists only what may go out, so the empty input and the bare version word have no
    // entry. The first string keeps its leading blank: the text is sent untrimmed.
    ASSERT_TRUE(connect(tools::Script()
                            .expect(PT_CHAT, {Field::i8(1), Field::i8(0), Field::str(" #hotversion")})
                            .expect(PT_CHAT, {Field::i8(1), Field::i8(0), Field::str("level 9")})
                            .expect(PT_GMCMD, {Field::str("/level 9")})));
    engine::UserDefault::instance().setStringForKey("activity-version-code", "1.2.7");
    init_notify_layer();

    // Nothing goes out for an empty input or the version word, which stays in the input.
    send("");
    EXPECT_EQ(view->input_text_->get_string(), "");
    send("#hotversion");
    EXPECT_EQ(view->input_text_->get_string(), "#hotversion");
    // One notice after two sends: the version word raised it and the empty input added none.
    ASSERT_EQ(g_notify_node()->all_msg_.size(), 1u);
    EXPECT_EQ(g_notify_node()->all_msg_.front(), "当前热更新版本为：1.2.7");
    // With a leading blank the word is chat; on the system tab chat still goes out on channel 1.
    view->select_channel(CHAt_CHANNEL_SYSTEM);
    send(" #hotversion");
    EXPECT_EQ(view->input_text_->get_string(), "");
    send("level 9");
    EXPECT_TRUE(kz_chat_controller()->gamechat_view_);
    // A slash sends the whole text as a command and closes the window.
    send("/level 9");
    // The fixture's own pointer keeps the window alive after the controller drops it, so its
    // parent can still be asked for.
    EXPECT_FALSE(kz_chat_controller()->gamechat_view_);
    EXPECT_FALSE(view->get_parent());
    EXPECT_TRUE(script_done());
}

TEST_F(KzChatViewTest, TheFiftyFirstLineRemovesTheFirstAndRaisesTheRestOffset) {
    for (int i = 1; i <= 50; ++i) view->add_world_message(line("w" + std::to_string(i)));
    const double before = view->world_chat_layer_->get_off_set();
    ASSERT_EQ(view->world_chat_layer_->button_array_.size(), 50u);
    // Slots count from 1 and are reused: slot 1 holds w1 now and w51 after the next add, so the
    // old row has to be kept here first.
    auto first = view->world_msg_array_[1];
    ASSERT_TRUE(first);
    view->add_world_message(line("w51"));
    EXPECT_EQ(view->world_chat_layer_->button_array_.size(), 50u);
    EXPECT_FALSE(first->get_parent());
    EXPECT_EQ(view->world_msg_array_[1]->msg_model_->msg_, "w51");
    const double h = view->world_msg_array_[1]->height_;
    // One row in and one row out still moves the offset by a full row height, not by zero.
    EXPECT_DOUBLE_EQ(view->world_chat_layer_->get_off_set(), before + h);
    EXPECT_TRUE(view->system_chat_layer_->button_array_.empty());
}

TEST_F(KzChatViewTest, AServerLineLandsInTheWorldPaneWhileTheSystemTabIsSelected) {
    view->select_channel(CHAt_CHANNEL_SYSTEM);
    EXPECT_EQ(view->world_chat_layer_->get_is_visible(), false);
    korin::Packet p(ST_CHAT);
    p.writeByte(1);
    p.writeByte(0);
    p.writeUint(9);
    p.writeByte(2);
    p.writeUint(30);
    p.writeByte(1);
    p.writeByte(0);
    p.writeByte(0);
    p.writeString("八戒");
    p.writeString("你好");
    p.writeUint(0);
    // The finished body goes into a second packet so that on_chat reads from its start.
    korin::Packet in(p.getType(), p.body());
    kz_chat_controller()->on_chat(in);
    ASSERT_EQ(view->world_chat_layer_->button_array_.size(), 1u);
    EXPECT_EQ(view->world_msg_array_[1]->msg_model_->msg_, "你好");
    EXPECT_TRUE(view->system_chat_layer_->button_array_.empty());
    // Other senders stand 60 points from the left edge.
    EXPECT_DOUBLE_EQ(view->world_msg_array_[1]->get_position().value_or(std::pair{0.0, 0.0}).first,
                     KzChatView::SIDE_GAP);
}

}  // namespace
