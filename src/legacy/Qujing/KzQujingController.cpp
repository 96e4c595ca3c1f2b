/*
 * Connects the escort map and its set-up window with the server. open_qujing loads two sprite
 * sheets, and the last one to finish opens the map and asks for the player's escort data. Server
 * messages are read in full before anything is stored in the escort manager, and then the open
 * windows are told to redraw. A one-second timer, started by the info reply, refreshes the map
 * while it is open. Callbacks look the controller up in the session each time instead of keeping a
 * pointer.
 */
#include "src/legacy/Qujing/KzQujingController.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Qujing/KzHusongView.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Tips/KzQujingTips.hpp"

namespace {

const utility::Trace log_qujing("[KzQujingController]");

void send(korin::Packet& packet) {
    // Without a socket the packet is dropped silently, so callers cannot tell whether a request
    // went out.
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

void send_type(uint16_t type) {
    auto p = Packet::create(type);
    send(*p);
}

int64_t count_of(uint32_t id) {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    return counts ? counts->get_count(id) : 0;
}

std::string node_text(const KzQujingNode& n) {
    return "pid " + std::to_string(n.pid_) + " use " + std::to_string(n.use_) + " time " +
           std::to_string(n.time_) + " robbed " + std::to_string(n.dajie_times_) + " by " +
           std::to_string(n.dajie_pid_) + " name " + n.name_ + " level " + std::to_string(n.level_) +
           " money " + std::to_string(n.money_);
}

// Gives back what open_qujing loaded: the frames of both sheets and the two textures behind them.
void unload_sheets() {
    auto& frames = engine::SpriteFrameCache::instance();
    auto& textures = engine::TextureCache::instance();
    frames.removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + KzQujingController::ROAD_SHEET);
    frames.removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + KzQujingController::SHEET);
    textures.removeTextureForKey(std::string(RESOURCE_PATH) + KzQujingController::ROAD_PICTURE);
    textures.removeTextureForKey(std::string(RESOURCE_PATH) + KzQujingController::PICTURE);
}

}  // namespace

std::shared_ptr<KzQujingController> kz_qujing_controller() {
    return KzSession::get<KzQujingController>(KzQujingController::MEMBER);
}

// ---- the map ----

void KzQujingController::open_qujing() {
    log_qujing("open_qujing");
    show_wait_overlay();
    const std::vector<std::pair<const char*, const char*>> sheets{{ROAD_SHEET, ROAD_PICTURE}, {SHEET, PICTURE}};
    // Set before the first load starts, so that a load finishing at once already finds the full
    // count.
    sheets_loading_ = static_cast<int>(sheets.size());
    for (const auto& [sheet, picture] : sheets) {
        const std::string path = std::string(RESOURCE_PATH) + sheet;
        KzCache::add_cache(path);
        KzCache::add_cache(std::string(RESOURCE_PATH) + picture);
        KzLoadImage::load_image(
            {path},
            [](const std::string&) {
                // Loading can outlast the session member. If the controller is gone, no map will
                // open, so the wait overlay has to be taken down here.
                auto self = kz_qujing_controller();
                if (!self) {
                    remove_wait_overlay();
                    return;
                }
                // Counts 2, 1, 0: whichever sheet finishes last opens the map, so the order of
                // loading does not matter.
                if (--self->sheets_loading_ == 0) self->show_qujing_view();
            },
            "plist");
    }
}

void KzQujingController::show_qujing_view() {
    remove_wait_overlay();
    sent_get_qujing_info();
    if (auto old = std::move(qujing_view_)) old->close();
    qujing_view_ = KzQujingView::create();
    // Runs when the player closes the map: the server is told first, then the reference is
    // dropped. The sheets are unloaded even if the controller no longer exists.
    qujing_view_->set_close_callback([] {
        auto self = kz_qujing_controller();
        if (self) {
            self->sent_qujing_exit();
            self->close_qujing();
        }
        unload_sheets();
    });
    qujing_view_->show();
    qujing_view_->start();
}

void KzQujingController::close_qujing() {
    log_qujing("close_qujing");
    // Only lets go of the view. The timer notices the empty pointer at its next tick and stops
    // itself.
    qujing_view_.reset();
}

void KzQujingController::start_timer() {
    // Each info reply starts the timer, so the old one is removed first; otherwise several would
    // tick side by side.
    stop_timer();
    timer_ = KzTimerMng::add_timer(1, [](double) {
        if (auto self = kz_qujing_controller()) self->tick();
    });
}

void KzQujingController::stop_timer() {
    if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
}

void KzQujingController::tick() {
    // This is how the timer ends after close_qujing or release, at most one tick later.
    if (!qujing_view_) {
        stop_timer();
        return;
    }
    qujing_view_->update_info();
    qujing_view_->update_special_tips();
}

// ---- requests ----

void KzQujingController::sent_get_qujing_info() {
    log_qujing("sent_get_qujing_info");
    send_type(PT_QUJING_GET_INFO);
}

void KzQujingController::sent_qujing_exit() {
    log_qujing("sent_qujing_exit");
    send_type(PT_QUJING_EXIT);
}

// Asks for a new envoy. The answer arrives in on_qujing_stage, which updates the set-up window.
void KzQujingController::sent_qujing_stage() {
    log_qujing("sent_qujing_stage");
    send_type(PT_QUJING_STAGE);
}

void KzQujingController::sent_qujing_do() {
    log_qujing("sent_qujing_do");
    send_type(PT_QUJING_DO);
}

void KzQujingController::sent_qujing_dajie(int64_t pid) {
    log_qujing("sent_qujing_dajie " + std::to_string(pid));
    auto scenes = kz_scene_controller();
    // A refused entry returns before the target is remembered, so an earlier target stays as it
    // was.
    if (scenes && !scenes->check_enter_stage(QUJING_RES_ID)) return;
    target_pid_ = pid;
    auto mng = kz_qujing_mng();
    const auto* node = mng ? mng->get_node(pid) : nullptr;
    // The target's serial number comes from the local node; 0 means the map does not know that
    // caravan.
    target_sn_ = node ? node->sn_ : 0;
    auto p = Packet::create(PT_ENTER_STAGE);
    // The fields go out in the order stage, 0, player id. The server reads them by position, so
    // the order must stay.
    p->writeUint(static_cast<uint32_t>(QUJING_RES_ID));
    p->writeUint(0);
    p->writeUint(static_cast<uint32_t>(pid));
    send(*p);
}

void KzQujingController::sent_qujing_times(int kind) {
    log_qujing("sent_qujing_times " + std::to_string(kind));
    auto p = Packet::create(PT_QUJING_TIMES);
    // The kind travels as one signed byte, so only -128 to 127 arrives unchanged.
    p->writeByte(static_cast<int8_t>(kind));
    send(*p);
}

// ---- server messages ----

namespace {

// An envoy the tables know: 1 to 5. Another from the server is ignored with a log line.
bool envoy_known(int envoy, const char* message) {
    // Keeps qujing_stage_ within the portraits and names that the set-up window indexes by envoy.
    if (envoy >= 1 && envoy <= 5) return true;
    trace(std::string("[ERR][KzQujingController] ") + message + ": envoy " + std::to_string(envoy) +
          " out of range, ignored");
    return false;
}

}  // namespace

void KzQujingController::on_get_qujing_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int stage = in.readUbyte();
    const int use = in.readUbyte();
    const int64_t left = in.readUint();
    const int robbed = in.readUbyte();
    const int64_t sn = in.readUint();
    const int64_t money = in.readUint();
    // All fields are read before the check and stored after it, so a short packet changes nothing
    // in the manager.
    if (in.isBad()) {
        log_qujing("on_get_qujing_info: short packet dropped");
        return;
    }
    auto mng = kz_qujing_mng();
    if (!mng) return;
    // An unknown envoy only leaves the old stage in place; the other fields of the message are
    // still stored.
    if (envoy_known(stage, "ST_QUJING_GET_INFO")) mng->qujing_stage_ = stage;
    mng->qujing_use_ = use;
    // The value is turned into a time on the local clock, so that progress can later be worked out
    // without asking the server again.
    mng->qujing_time_ = KzQujingMng::start_of(left, KzQujingMng::now());
    mng->dajie_times_ = robbed;
    mng->qujing_sn_ = sn;
    mng->qujing_money_ = money;
    log_qujing("on_get_qujing_info stage " + std::to_string(stage) + " use " + std::to_string(use) + " time " +
               std::to_string(mng->qujing_time_) + " robbed " + std::to_string(robbed) + " left " +
               std::to_string(count_of(COUNT_CTRL_QUJING_LEFT)) + " refresh " +
               std::to_string(count_of(COUNT_CTRL_QUJING_REFRESH)) + " dajie " +
               std::to_string(count_of(COUNT_CTRL_QUJING_DAJIE)));
    // With the map closed the data is still kept, but no timer is started.
    if (!qujing_view_) return;
    start_timer();
    qujing_view_->update_info();
    if (auto husong = qujing_view_->husong_view_) husong->update_stage();
}

void KzQujingController::on_qujing_all_node(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // One reading of the clock serves all nodes, so their times share the same base.
    const int64_t now = KzQujingMng::now();
    const uint32_t count = in.readUint();
    std::vector<KzQujingNode> nodes;
    // The count comes from the server, so a failed read also ends the loop. With a count of 5 and
    // data for 3, reading stops at the fourth and the whole list is dropped.
    for (uint32_t i = 0; i < count && !in.isBad(); ++i)
        if (auto node = KzQujingMng::read_node(in, now)) nodes.push_back(*node);
    if (in.isBad()) {
        log_qujing("on_qujing_all_node: short packet dropped");
        return;
    }
    auto mng = kz_qujing_mng();
    if (!mng) return;
    // The message is a full list, so it replaces the old nodes. This waits until reading has
    // succeeded, or a short packet would empty the map.
    mng->clear();
    for (const auto& node : nodes) {
        log_qujing("on_qujing_all_node " + node_text(node));
        mng->add_node(node);
    }
    if (qujing_view_) qujing_view_->update_all_nodes();
}

void KzQujingController::on_qujing_update_node(korin::Packet& packet) {
    if (!qujing_view_) {
        // An update that arrives with no map open is answered by telling the server again that the
        // player has left.
        sent_qujing_exit();
        return;
    }
    auto mng = kz_qujing_mng();
    if (!mng) return;
    korin::PacketReader in(packet);
    const int kind = in.readUbyte();
    // Kind 1 carries a whole node to add. Any other kind carries a player id and the three robbery
    // fields for a node already known.
    if (kind == 1) {
        auto node = KzQujingMng::read_node(in, KzQujingMng::now());
        if (!node) {
            log_qujing("on_qujing_update_node: short packet dropped");
            return;
        }
        log_qujing("on_qujing_update_node " + node_text(*node));
        mng->add_node(*node);
        qujing_view_->update_node(*node, 1);
        return;
    }
    const int64_t pid = in.readUint();
    if (in.isBad()) return;
    auto* node = mng->get_node(pid);
    // Without a node there is nothing to change, so the rest of the packet is left unread.
    if (!node) {
        log_qujing("KzQujingController:on_qujing_update_node err, node not exist");
        return;
    }
    const int robbed = in.readUbyte();
    const int64_t robber = in.readUint();
    const int64_t money = in.readUint();
    if (in.isBad()) {
        log_qujing("on_qujing_update_node: short packet dropped");
        return;
    }
    // The node is written only after all three fields were read, so it never holds a mix of old
    // and new values.
    node->dajie_times_ = robbed;
    node->dajie_pid_ = robber;
    node->money_ = money;
    log_qujing("on_qujing_update_node " + node_text(*node));
    // The second argument tells the map which case this is: 1 for an added node, 0 for a changed
    // one.
    qujing_view_->update_node(*node, 0);
}

void KzQujingController::on_qujing_stage(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int stage = in.readUbyte();
    if (in.isBad()) return;
    log_qujing("on_qujing_stage " + std::to_string(stage));
    // A rejected envoy leaves both the manager and the window on the last valid one.
    if (!envoy_known(stage, "ST_QUJING_STAGE")) return;
    auto mng = kz_qujing_mng();
    if (!mng) return;
    mng->qujing_stage_ = stage;
    if (qujing_view_)
        if (auto husong = qujing_view_->husong_view_) husong->update_stage();
}

void KzQujingController::on_qujing_do(korin::Packet&) {
    // Only logged: the packet carries nothing that is read here, and the window does not change.
    log_qujing("on_qujing_do");
}

void KzQujingController::on_qujing_dajie_result(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readUbyte();
    const int64_t money = in.readUint();
    if (in.isBad()) return;
    log_qujing("on_qujing_dajie_result " + std::to_string(result) + " " + std::to_string(money));
    remove_wait_overlay();
    auto layers = kz_layer_mng();
    // Shown by the top layer and not by the map, so the result appears whether or not the map is
    // open.
    if (auto top = layers ? layers->layer_top_ : nullptr) top->show_qujing_dajie_result(result, money);
}

// ---- life cycle ----

void KzQujingController::release() {
    // Drops the view but leaves the timer to tick, which stops it at its next run; destroy stops
    // it at once.
    qujing_view_.reset();
}

void KzQujingController::destroy() {
    qujing_view_.reset();
    stop_timer();
}

namespace {
const bool filed = [] {
    using C = KzQujingController;
    // Runs during static initialisation. It files the controller as a session member and ties each
    // message handler's name to its method, so a new handler must be added to this table to be
    // found by name.
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_get_qujing_info", &C::on_get_qujing_info)
                                             .on("on_qujing_all_node", &C::on_qujing_all_node)
                                             .on("on_qujing_update_node", &C::on_qujing_update_node)
                                             .on("on_qujing_stage", &C::on_qujing_stage)
                                             .on("on_qujing_do", &C::on_qujing_do)
                                             .on("on_qujing_dajie_result", &C::on_qujing_dajie_result));
    // Fills the hook the tips use for a robbery request. The controller is looked up at each call,
    // so the hook stays usable across logins and does nothing while there is none.
    KzQujingTips::sent_qujing_dajie() = [](int64_t pid) {
        if (auto self = kz_qujing_controller()) self->sent_qujing_dajie(pid);
    };
    return true;
}();
const KzModuleRegistrar reg("legacy.Qujing.KzQujingController", [] {
    // Loading this module pulls in the protection table first; the module itself exports an empty
    // value.
    require_ex("Data/prop_protect");
    return std::any{};
});
}  // namespace
