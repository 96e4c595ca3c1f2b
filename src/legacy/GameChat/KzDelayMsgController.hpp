#pragma once
// The per-login member that parks callbacks for later: three stacks ("mail", "xiulian",
// "general"), each shown as a notice icon with a count badge in one row below the top-left
// corner of the HUD. A tap on an icon runs the most recently parked callback of its stack.
#include <functional>
#include <string>

#include "src/legacy/GameChat/KzDelayMsg.hpp"

namespace korin {
class Packet;
}

// Parked-message types of ST_DELAY_MESSAGE (shared with the game server).
inline constexpr int DELAY_MESSAGE_TYPE_SYSTEM = 1;
inline constexpr int DELAY_MESSAGE_TYPE_MAIL = 2;

class KzDelayMsgController {
public:
    static constexpr const char* MEMBER = "KzDelayMsgController";
    static constexpr double ICON_SPACING = 53;  // design pixels between icons

    KzDelayMsgController();

    // Stacks "mail", "xiulian" and "general"; any other name is ignored.
    void push_msg(const std::string& name, std::function<void()> callback);
    // Refreshes the three icons (the town's layers have just been built).
    void show_notices();
    // ST_DELAY_MESSAGE: int type, string text. The parked callback shows the text in an alert.
    void on_delay_message(korin::Packet& packet);
    // The icons left with the old HUD layer; the stacks stay.
    void release();
    void destroy() {}

    // nullptr for an unknown name.
    KzDelayMsg* stack(const std::string& name);

    KzDelayMsg mail_msg_{"frameui_mail_tips"};
    KzDelayMsg xiulian_msg_{"frameui_xiulian_tips"};
    KzDelayMsg general_msg_{"frameui_msg_tips"};
};

// KzSession.KzDelayMsgController; nullptr while the session has none.
KzDelayMsgController* kz_delay_msg_controller();
