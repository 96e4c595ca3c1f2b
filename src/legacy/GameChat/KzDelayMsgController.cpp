/*
 * Routes parked callbacks into three named stacks and keeps their icons in step with the HUD.
 * Server packets enter through on_delay_message, which parks an alert by way of push_msg. After a
 * HUD rebuild the installed hook looks up the session's controller and has it draw the icons
 * again; release drops only the icons, so the callbacks survive until then.
 */
#include "src/legacy/GameChat/KzDelayMsgController.hpp"

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Trace log_delay("[KzDelayMsgController]");

// The row of icons starts this far right of and below the screen's top-left corner.
constexpr double kRowLeft = 40;
constexpr double kRowDown = 240;

// Holds no controller pointer: the lookup on each call lets one static object serve successive
// logins, and it does nothing while the session has no controller.
class KzSessionNotices final : public KzParkedNotices {
public:
    void show_notices() override {
        if (auto* c = kz_delay_msg_controller()) c->show_notices();
    }
};

}  // namespace

KzDelayMsgController::KzDelayMsgController() {
    const double x = g_pos_leftTop.x + kRowLeft * g_res;
    const double y = g_pos_leftTop.y - kRowDown * g_res;
    int i = 0;
    // The index spreads the icons to the right: with g_res 1 they stand 40, 93 and 146 from the
    // left edge.
    for (KzDelayMsg* s : {&mail_msg_, &xiulian_msg_, &general_msg_}) {
        s->set_point({x + ICON_SPACING * g_res * i, y});
        ++i;
    }
    // The layer manager refreshes the icons of the session's member after building a town.
    static KzSessionNotices notices;
    // The installed object is static, so the pointer stays valid after this controller is gone.
    KzUpcall<KzParkedNotices>::install(&notices);
}

KzDelayMsg* KzDelayMsgController::stack(const std::string& name) {
    if (name == "mail") return &mail_msg_;
    if (name == "xiulian") return &xiulian_msg_;
    if (name == "general") return &general_msg_;
    return nullptr;
}

void KzDelayMsgController::push_msg(const std::string& name, std::function<void()> callback) {
    if (auto* s = stack(name)) s->push_msg(std::move(callback));
}

void KzDelayMsgController::show_notices() {
    mail_msg_.show_notice();
    xiulian_msg_.show_notice();
    general_msg_.show_notice();
}

void KzDelayMsgController::on_delay_message(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int type = in.readInt();
    const std::string text = kz_cap_text(in.readString());
    // Both fields are read before this test, so a packet cut short parks nothing.
    if (in.isBad()) return;  // the connection reports it
    auto show = [text] { KzAlert::create(text); };
    // Types other than mail, DELAY_MESSAGE_TYPE_SYSTEM included, go to the general stack.
    push_msg(type == DELAY_MESSAGE_TYPE_MAIL ? "mail" : "general", std::move(show));
}

void KzDelayMsgController::release() {
    mail_msg_.forget_notice();
    xiulian_msg_.forget_notice();
    general_msg_.forget_notice();
}

// The raw pointer carries no ownership: use it at once and do not store it past the session.
KzDelayMsgController* kz_delay_msg_controller() {
    return KzSession::get<KzDelayMsgController>(KzDelayMsgController::MEMBER).get();
}

namespace {

const bool filed = [] {
    KzSession::file_member<KzDelayMsgController>(
        KzDelayMsgController::MEMBER, KzPacketMethodTable<KzDelayMsgController>().on(
                                          "on_delay_message", &KzDelayMsgController::on_delay_message));
    return true;
}();
const KzModuleRegistrar reg_delay("legacy.GameChat.KzDelayMsgController", [] { return std::any{}; });

}  // namespace
