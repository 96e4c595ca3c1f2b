/*
 * Opens and closes the costume window and sends its two requests as packets with no fields filled
 * in. The session holds the one controller, filed at load time together with the table that ties
 * the reply names to its methods. The controller keeps the open window in view_, and the window's
 * close callback empties it again.
 */
#include "src/legacy/Dress/KzDressController.hpp"

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Dress/KzDressView.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

std::shared_ptr<KzDressController> kz_dress_controller() {
    return KzSession::get<KzDressController>(KzDressController::MEMBER);
}

void KzDressController::open_view() {
    for (const char* module : {"Dress/KzDressController", "Dress/KzDressModel", "Dress/KzDressView"})
        require_ex(module);
    if (view_) view_->close();
    view_ = std::make_shared<KzDressView>();
    view_->show();
    // The callback holds the controller weakly, so the window does not keep it alive and a late
    // close does nothing.
    std::weak_ptr<KzDressController> self = kz_dress_controller();
    view_->set_close_callback([self] {
        if (auto me = self.lock()) me->view_.reset();
    });
}

void KzDressController::close_view() {
    // The pointer is moved out first because the close callback resets view_; the local copy keeps
    // the window alive until close() returns.
    auto view = std::move(view_);
    view_.reset();
    if (view) view->close();
}

void KzDressController::dress_up() {
    send_to_game_server(*Packet::create(PT_DRESS_UP));
}

void KzDressController::dress_take_off() {
    send_to_game_server(*Packet::create(PT_DRESS_TAKE_OFF));
}

void KzDressController::destroy() {
    view_.reset();
    model_.reset();
}

void KzDressController::release() {
    close_view();
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzDressController>(
        KzDressController::MEMBER, KzPacketMethodTable<KzDressController>()
                                       .on("on_dress_up", &KzDressController::on_dress_up)
                                       .on("on_dress_take_off", &KzDressController::on_dress_take_off));
    return true;
}();
const KzModuleRegistrar reg("legacy.Dress.KzDressController", [] { return std::any{}; });
}  // namespace
