/*
 * Opens the message form, holds it until it closes, and turns its title and text into one packet.
 * The form finds the controller through kz_gm_controller, so neither side depends on a stored
 * controller pointer.
 */
#include "src/legacy/Gm/KzGmController.hpp"

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Gm/KzGmView.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

std::shared_ptr<KzGmController> kz_gm_controller() {
    return KzSession::get<KzGmController>(KzGmController::MEMBER);
}

void KzGmController::open_gm() {
    auto view = std::make_shared<KzGmView>();
    gm_view_ = view;
    // Looked up at closing time instead of captured, so a form that closes after its session does
    // nothing here.
    view->set_close_callback([] {
        if (auto self = kz_gm_controller()) self->close_gm();
    });
    view->show();
}

void KzGmController::send_gm_mail(const std::string& title, const std::string& text) {
    auto socket = g_socket();
    if (!socket) return;
    auto p = Packet::create(PT_SEND_GM);
    p->writeByte(1);
    // Title and text travel as one string: "Bug" and "Lost item" become "Bug: Lost item".
    p->writeString(title + ": " + text);
    socket->send_msg(*p);
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzGmController>(KzGmController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Gm.KzGmController", [] { return std::any{}; });
}  // namespace
