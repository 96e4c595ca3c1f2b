/*
 * Sends leaderboard and worship requests and passes each reply first to the model, then to the
 * window if one is open. A reply that reads badly is logged and reaches neither. Nothing is
 * changed when a request goes out; the model and the window move only when the answer arrives.
 */
#include "src/legacy/Rank/KzRankController.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Rank/KzRankModel.hpp"
#include "src/legacy/Rank/KzRankView.hpp"

namespace {
const utility::Trace log_rank("[KzRankController]");
}  // namespace

std::shared_ptr<KzRankController> kz_rank_controller() {
    return KzSession::get<KzRankController>(KzRankController::MEMBER);
}

KzRankController::KzRankController() : model_(std::make_shared<KzRankModel>()) {}

void KzRankController::open_view() {
    auto view = KzRankView::create(model_);
    view_ = view;
    const std::weak_ptr<KzRankView> shown = view;
    // The callback holds the window weakly, because the window stores the callback and would
    // otherwise keep itself alive. The comparison matters when a second window has replaced view_:
    // closing the first must not drop the reference to the second.
    view->set_close_callback([shown] {
        auto self = kz_rank_controller();
        if (self && self->view_ == shown.lock()) self->view_.reset();
    });
    view->show();
}

void KzRankController::req_rank(uint32_t tbl_id) {
    auto packet = Packet::create(PT_RANK_REQ);
    packet->writeUint(tbl_id);
    // With no socket the request is dropped and no reply will follow.
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

void KzRankController::recv_rank(korin::Packet& packet) {
    const auto tbl_id = model_->set_rank_data(packet);
    if (!tbl_id) {
        log_rank("short leaderboard dropped");
        return;
    }
    if (view_) view_->update_rank(*tbl_id, true);
}

void KzRankController::req_kiss(uint32_t tbl_id, uint32_t idx) {
    auto packet = Packet::create(PT_RANK_KISS);
    packet->writeUint(tbl_id);
    packet->writeUint(idx);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

void KzRankController::recv_rank_kiss(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t count = in.readUint();
    if (in.isBad()) {
        log_rank("short worship count dropped");
        return;
    }
    model_->set_kiss(count);
    if (view_) view_->update_kiss();
}

namespace {
const bool filed = [] {
    using C = KzRankController;
    // Filed under the same MEMBER key that kz_rank_controller() looks up, so the two must stay
    // equal.
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("recv_rank", &C::recv_rank)
                                             .on("recv_rank_kiss", &C::recv_rank_kiss));
    return true;
}();
const KzModuleRegistrar reg("legacy.Rank.KzRankController", [] { return std::any{}; });
}  // namespace
