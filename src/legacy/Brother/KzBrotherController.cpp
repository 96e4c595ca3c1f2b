/*
 * Keeps the player's companion sets in line with the server and owns the companion window.
 * Requests only send a packet and leave the sets alone; the sets change in on_brother_list(),
 * which then refreshes the open window and runs the change callback. The window reaches this
 * object through the session each time it needs it, so both sides must cope with the other being
 * gone.
 */
#include "src/legacy/Brother/KzBrotherController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Brother/KzBrotherView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

std::shared_ptr<KzBrotherController> kz_brother_controller() {
    return KzSession::get<KzBrotherController>(KzBrotherController::MEMBER);
}

namespace {

// Size of one id in the list packet, handed to checkCount beside each count read.
constexpr std::size_t ID_BYTES = 4;

void send(const korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

}  // namespace

void KzBrotherController::on_brother_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // Both lists are read into local sets and the reader is checked once at the end, so a packet
    // that breaks off in the second list leaves the first one unchanged too. A repeated id
    // collapses into one entry.
    std::set<int64_t> owned, fighting;
    for (uint32_t n = in.checkCount(in.readInt(), ID_BYTES); n > 0; --n) owned.insert(in.readUint());
    for (uint32_t n = in.checkCount(in.readInt(), ID_BYTES); n > 0; --n) fighting.insert(in.readUint());
    if (in.isBad()) return;
    brothers_ = std::move(owned);
    fight_brothers_ = std::move(fighting);
    if (view_) {
        const auto view = view_;  // the refresh may not close it, but keep it through the call
        // The rows must move first, because update_button() places the highlight at the selected
        // row's current position.
        view->update_list();
        view->update_button();
    }
    if (on_list_changed) on_list_changed();
}

void KzBrotherController::open_brother() {
    if (view_) return;
    view_ = std::make_shared<KzBrotherView>();
    view_->show();
}

void KzBrotherController::close_view() {
    if (!view_) return;
    // view_ is emptied before close() runs, so a nested call returns at once, while the local
    // pointer keeps the window alive until close() is done.
    const auto view = std::move(view_);
    view_.reset();
    view->close();
}

void KzBrotherController::destroy() {
    // Dropped first, so that nothing the callback captured is held or called after the session
    // member is gone.
    on_list_changed = nullptr;
    close_view();
}

void KzBrotherController::get_brother_list() {
    send(*Packet::create(PT_BROTHER_LIST));
}

void KzBrotherController::buy_brother(int64_t id) {
    auto p = Packet::create(PT_BROTHER_BUY);
    // The id travels as 32 bits, so ids must fit that range even though they are held as int64_t
    // here.
    p->writeUint(static_cast<uint32_t>(id));
    send(*p);
}

void KzBrotherController::brother_fight(int64_t id, bool fight) {
    auto p = Packet::create(PT_BROTHER_FIGHT);
    p->writeUint(static_cast<uint32_t>(id));
    p->writeUint(fight ? 1 : 0);
    send(*p);
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzBrotherController>(
        KzBrotherController::MEMBER, KzPacketMethodTable<KzBrotherController>()
                                         .on("on_brother_list", &KzBrotherController::on_brother_list)
                                         .on("on_brother_buy", &KzBrotherController::on_brother_buy)
                                         .on("on_brother_fight", &KzBrotherController::on_brother_fight)
                                         .on("get_brother_list", &KzBrotherController::get_brother_list));
    return true;
}();
const KzModuleRegistrar reg("legacy.Brother.KzBrotherController", [] { return std::any{}; });
}  // namespace
