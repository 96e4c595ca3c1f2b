/*
 * Joins the sweep window to the server: the window's buttons end in small request packets, and the
 * answers come back through the on_hook_* handlers. A start request changes nothing on the screen
 * by itself; the window enters its running state when on_hook_start() is called. While the
 * countdown runs, the window asks for the single runs through do_hook(), and their results return
 * as report lines. The handlers share view_, which make_view() replaces.
 */
#include "src/legacy/Hook/KzHookController.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hook/KzHookView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

namespace {

const utility::Trace log_hook("[KzHookController]");

// The fields go out as uints in the given order, so the order is part of the protocol. Without a
// socket the request is dropped silently.
void send(uint16_t type, std::initializer_list<uint32_t> fields = {}) {
    auto packet = Packet::create(type);
    for (uint32_t f : fields) packet->writeUint(f);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

}  // namespace

std::shared_ptr<KzHookController> kz_hook_controller() {
    return KzSession::get<KzHookController>(KzHookController::MEMBER);
}

// Sends nothing itself, so the message handlers can use it too when a report finds no window;
// open_view() adds the request.
std::shared_ptr<KzHookView> KzHookController::make_view(int stage_id) {
    view_ = KzHookView::create(stage_id);
    view_->show();
    view_->update_data();
    return view_;
}

void KzHookController::open_view(int stage_id) {
    make_view(stage_id);
    send(PT_HOOK_OPEN, {static_cast<uint32_t>(stage_id)});
}

void KzHookController::hook_start(int stage_id, int num) {
    send(PT_HOOK_START, {static_cast<uint32_t>(stage_id), static_cast<uint32_t>(num)});
}

void KzHookController::hook_stop() {
    send(PT_HOOK_STOP);
}

void KzHookController::hook_speed_up() {
    send(PT_HOOK_SPEED_UP);
}

void KzHookController::do_hook() {
    send(PT_HOOK_DO);
}

// ST_HOOK_QUERY (uint stage id, uint total runs, uint runs done, uint start time): a sweep
// still running after the login; the runs left are counted down again from now.
void KzHookController::on_hook_query(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int stage_id = static_cast<int>(in.readUint());
    const uint32_t total = in.readUint();
    const uint32_t done = in.readUint();
    // The start time is not used, but it has to be read so that isBad() also notices a packet that
    // ends before it.
    in.readUint();
    if (in.isBad()) {
        log_hook("short sweep report dropped");
        return;
    }
    // A plain unsigned subtraction would wrap when more runs are done than the total: 3 - 5 gives
    // 4294967294, where this gives 0.
    const uint32_t left = total > done ? total - done : 0;
    // The window counts the runs' power and the countdown's seconds in ints (a minute a run
    // at most): a count past that is no sweep a server runs.
    if (left > static_cast<uint32_t>(std::numeric_limits<int>::max() / 60)) {
        // The limit is 2147483647 / 60 = 35791394 runs; at 60 seconds a run that makes 2147483640,
        // which still fits an int.
        log_hook("sweep report of " + std::to_string(left) + " runs left dropped");
        return;
    }
    if (!view_) make_view(stage_id);
    // The count has to be in place first, because hook_start(true) works out the countdown from
    // the window's fields.
    view_->hook_num_ = static_cast<int>(left);
    view_->update_data();
    view_->hook_start(true);
}

void KzHookController::on_hook_start(korin::Packet&) {
    if (!view_) return;
    // A new sweep starts with an empty report list; on_hook_query() leaves the list alone because
    // its sweep is already under way.
    view_->clean_battle_info();
    view_->hook_start(true);
}

// ST_HOOK_BATTLE_INFO (uint stage id, uint run number, uint silver, uint xiuwei, uint exp).
void KzHookController::on_hook_battle_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int stage_id = static_cast<int>(in.readUint());
    const int idx = static_cast<int>(in.readUint());
    const int silver = static_cast<int>(in.readUint());
    const int xiuwei = static_cast<int>(in.readUint());
    const int exp = static_cast<int>(in.readUint());
    if (in.isBad()) {
        log_hook("short sweep line dropped");
        return;
    }
    if (!view_) make_view(stage_id);
    view_->add_battle_info(idx, silver, xiuwei, exp);
}

// Nothing is left to do: the confirm in KzHookView::on_close_button() removes the countdown and
// closes the window itself when it sends the stop.
void KzHookController::on_hook_stop(korin::Packet&) {}

void KzHookController::on_hook_finish(korin::Packet&) {
    // The notice does not depend on a window, so it also appears when none was made.
    if (auto layers = kz_layer_mng()) layers->show_message("完成挂机");
    if (view_) view_->finish();
}

void KzHookController::on_hook_open(korin::Packet&) {}

namespace {
// Runs during static initialisation; the constant exists only to give the lambda a place to run.
const bool filed = [] {
    using C = KzHookController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_hook_query", &C::on_hook_query)
                                             .on("on_hook_start", &C::on_hook_start)
                                             .on("on_hook_battle_info", &C::on_hook_battle_info)
                                             .on("on_hook_stop", &C::on_hook_stop)
                                             .on("on_hook_finish", &C::on_hook_finish)
                                             .on("on_hook_open", &C::on_hook_open));
    return true;
}();
const KzModuleRegistrar reg("legacy.Hook.KzHookController", [] { return std::any{}; });
}  // namespace
