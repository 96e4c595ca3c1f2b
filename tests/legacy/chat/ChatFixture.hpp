#pragma once
// The chat tests' stage: the toolkit's headless scene and layer manager, the chat and
// parked-message members in the session, a session clock the test moves, and a chat window
// stand-in that records what the controller hands it.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzChatWindow.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"

namespace chat_test {

struct FakeChatWindow : KzChatWindow {
    std::vector<std::string> world, system;
    bool shown = false, closed = false;
    void show() override { shown = true; }
    void close() override { closed = true; }
    void add_world_message(const std::shared_ptr<KzChatMsgModel>& m) override { world.push_back(m->msg_); }
    void add_system_message(const std::shared_ptr<KzChatMsgModel>& m) override { system.push_back(m->msg_); }
};

// A received packet: written fields, read from the start.
inline korin::Packet incoming(const korin::Packet& written) {
    return korin::Packet(written.getType(), written.body());
}

inline korin::Packet chat_packet(const std::string& name, const std::string& text, uint32_t player_id = 9) {
    korin::Packet p(ST_CHAT);
    p.writeByte(1);          // channel
    p.writeByte(0);          // colour
    p.writeUint(player_id);  // player id
    p.writeByte(2);          // job
    p.writeUint(30);         // level
    p.writeByte(1);          // sex
    p.writeByte(3);          // VIP
    p.writeByte(0);          // GM level
    p.writeString(name);
    p.writeString(text);
    p.writeUint(5);  // arena rank
    return incoming(p);
}

inline korin::Packet text_packet(uint16_t type, const std::string& text) {
    korin::Packet p(type);
    p.writeString(text);
    if (type == ST_TEXT) p.writeString("unused");
    if (type == ST_CHAT_NOTICE) p.writeByte(10);
    return incoming(p);
}

class ChatFixture : public Ui2Fixture {
protected:
    ChatFixture() {
        KzSession::set_clock([this] { return clock; });
        KzSession::make_members({"KzPlayerMng", KzChatController::MEMBER, KzDelayMsgController::MEMBER});
        window_factory_ = KzChatWindow::factory();
        KzChatWindow::factory() = [this] {
            window = std::make_shared<FakeChatWindow>();
            return window;
        };
    }
    ~ChatFixture() override {
        KzChatWindow::factory() = window_factory_;
        KzSession::set_clock({});
    }
    std::shared_ptr<KzChatController> chat() const { return kz_chat_controller(); }
    KzDelayMsgController& delay() const { return *kz_delay_msg_controller(); }

    // Messages of the system ring, oldest first.
    std::vector<std::string> system_texts() const {
        std::vector<std::string> out;
        for (const auto& r : KzChatController::ring_records(chat()->system_msg_, chat()->system_msg_index_))
            out.push_back(r->msg_);
        return out;
    }

    int64_t clock = 1'000'000;
    std::shared_ptr<FakeChatWindow> window;
    KzChatWindow::Factory window_factory_;
};

}  // namespace chat_test
