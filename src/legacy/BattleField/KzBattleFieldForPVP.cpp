/*
 * Drives a two-fighter battle over the centre connection, either in lockstep with another client
 * or alone against an AI. The request step fills the field's model from the centre's data; role
 * creation then records the opponent in pvp_virtual_; the ready step sets the random table and a
 * server driver, or a local driver and the AI, and starts the game. is_online() decides between
 * the two ways in the constructor, at role creation and in the ready step, so its answer must not
 * change during a battle. All steps, the command sender and the drive listener share socket_.
 */
#include "src/legacy/BattleField/KzBattleFieldForPVP.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

const utility::Trace log_pvp("[KzBattleFieldForPVP]");

// Gives null both when the event carries no packet argument and when the pointer in it is empty,
// so one test at the caller covers both.
std::shared_ptr<korin::Packet> packet_of(const KzArgs& values) {
    auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0);
    return p ? *p : nullptr;
}

// Ends a flow for good.
void end_flow(std::shared_ptr<KzBattleFieldTaskFlow>& flow) {
    // The caller's member is cleared before the flow is stopped, so nothing reached from stop()
    // can end it a second time; keep holds the flow until destroy() has returned.
    if (!flow) return;
    auto keep = std::exchange(flow, nullptr);
    keep->stop();
    keep->destroy();
}

// An unchecked cast: the steps that use it must run in a KzBattleFieldForPVP, whose constructor
// enters them in its own step table.
KzBattleFieldForPVP& pvp_field(KzBattleField& field) {
    return static_cast<KzBattleFieldForPVP&>(field);
}

}  // namespace

KzBattleFieldForPVP::KzBattleFieldForPVP(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleField(scene, std::move(bundle)) {
    // Replaces the base field's connection and has to come before the drive listener is added
    // below, or that listener would sit on the wrong socket.
    socket_ = g_center_socket();
    // Reads the battle type from bundle_, which the base constructor has already taken over. A
    // battle fought alone gets no centre sender here.
    if (is_online()) sender_ = std::make_unique<KzPVPSender>(this, this);
    create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0); role && *role) on_create_player(*role);
    });
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, create_player_);
    drive_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = packet_of(values)) on_receive_driver(nullptr, *p);
    });
    if (socket_) socket_->add_listener(WTC_DRIVE, drive_);
    using T = KzBattleFieldTask;
    task_classes_.erase(T::CREATE_MONSTER);
    task_classes_[T::REQUEST_DATA] = [] { return std::make_shared<KzBFTPvpRequestData>(); };
    task_classes_[T::SEND_READY] = [] { return std::make_shared<KzBFTPvpSendReady>(); };
}

void KzBattleFieldForPVP::init() {
    set_animation_interval(FRAME_INTERVAL);
    KzBattleField::init();
}

void KzBattleFieldForPVP::destroy() {
    if (socket_) socket_->remove_listener(WTC_DRIVE, drive_);
    KzBattleField::destroy();
}

uint32_t KzBattleFieldForPVP::dpid() const {
    return bundle_->extra.value("dpid", 0u);
}

uint32_t KzBattleFieldForPVP::battle_id() const {
    return bundle_->extra.value("battle_id", 0u);
}

int KzBattleFieldForPVP::battle_type() const {
    // A bundle without a type gives -1, which is not the online type, so the battle is fought
    // alone.
    return bundle_->extra.value("battle_type", -1);
}

bool KzBattleFieldForPVP::is_online() const {
    return battle_type() == KzPvpController::ONLINE_BATTLE;
}

std::string KzBattleFieldForPVP::virtual_name() const {
    return bundle_->extra.value("name", std::string());
}

void KzBattleFieldForPVP::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    if (!role) return;
    role->add_name();
    if (role->get_model() && role->get_model()->is_player()) {
        // The own fighter reports its own hits; in lockstep they travel through the centre too.
        register_local_role(role);
        return;
    }
    // The ready step later gives this role its AI, so the role must have been created before that
    // step starts.
    pvp_virtual_ = role;
    update_enemy_hp_display(role);
    // Fought alone, the opponent is this client's: its AI and its hits are local.
    if (!is_online()) {
        role->set_sender(local_sender_.get());
        register_local_role(role);
    }
}

void KzBattleFieldForPVP::enter_settlement() {
    // Win and loss take the same way here, as the outcome travels inside the result.
    end_flow(end_task_flow_);
    send_result();
}

void KzBattleFieldForPVP::send_result() {
    // Every state other than WIN counts as -1.
    const int result = game_state_ == KzBattleFieldState::WIN ? 1 : -1;
    const auto* fighter = owner_role_ ? owner_role_->get_model() : nullptr;
    // Negative hit points become 0 before the unsigned cast, and a fraction is cut off: 12.7 is
    // sent as 12, -5 as 0. Without an own fighter the value is 0.
    const auto hp = static_cast<uint32_t>(fighter ? std::max<double>(0, fighter->get_hp()) : 0);
    log_pvp("battle " + std::to_string(battle_id()) + " ends with " + std::to_string(result));
    if (auto controller = kz_pvp_controller()) controller->send_world_pvp_end(battle_id(), result, hp);
}

void KzBattleFieldForPVP::back_button_handler(KzEventDispatcher*, const KzArgs&) {
    // Both flows are ended before the scene changes, so no step of either goes on behind the town;
    // no outcome is sent on this way.
    end_flow(task_flow_);
    end_flow(end_task_flow_);
    // Leaves as the centre connection's abandon does.
    if (auto mng = kz_scene_mng()) mng->return_game_scene();
}

// ---- the sender ----

void KzPVPSender::send_command(const std::string& text) {
    // Nothing is applied to the fighter here. With no socket the command is dropped, and so it
    // never comes back as a drive message.
    korin::Packet packet(CTW_PVP_CMD);
    packet.writeUint(field_->battle_id());
    packet.writeString(text);
    packet.writeUint(0);
    packet.writeUint(static_cast<uint32_t>(KzBattleUtil::millisecond()));
    if (auto& socket = field_->socket_) socket->send_msg(packet);
}

// ---- the steps ----

void KzBFTPvpRequestData::start() {
    listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = packet_of(values)) on_battle_data(*p);
    });
    auto& field = pvp_field(*context_);
    if (!field.socket_) return;
    // Subscribed before the request is sent, so the answer cannot come ahead of its listener.
    field.socket_->add_listener(WTC_PVP_BATTLE_DATA, listener_);
    korin::Packet packet(CTW_PVP_BATTLE_DATA);
    packet.writeUint(field.battle_id());
    field.socket_->send_msg(packet);
}

void KzBFTPvpRequestData::stop() {
    if (context_->socket_ && listener_) context_->socket_->remove_listener(WTC_PVP_BATTLE_DATA, listener_);
}

// Reads the whole message into local values and checks it before the field is touched. Unusable
// data therefore leaves the model unchanged and the listener in place, and a later message can
// still complete the step.
void KzBFTPvpRequestData::on_battle_data(korin::Packet& packet) {
    auto& field = pvp_field(*context_);
    korin::PacketReader in(packet);
    const int32_t flag = in.readInt();
    const uint32_t id = in.readUint();
    in.readUint();  // the count: there are always two
    std::vector<std::shared_ptr<KzAttackerModel>> models;
    for (int i = 0; i < 2 && !in.isBad(); ++i) {
        auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
        // Both fighters are read from the one reader, so the first must consume exactly its own
        // part for the second to start at the right place.
        if (m->init_pvp_player_by_packet(in)) models.push_back(m);
    }
    if (in.isBad() || models.size() != 2) {
        log_pvp("unusable battle data dropped");
        return;
    }
    // Unsubscribes before the model is filled; a repeated message would otherwise append two more
    // fighters.
    stop();
    field.pvp_flag_ = flag;
    field.pvp_id_ = id;
    const auto& scene = field.prop_scene();
    const double floor_width = static_cast<double>(scene.tile_width) * scene.grid_width;
    for (size_t i = 0; i < models.size(); ++i) {
        auto& m = models[i];
        if (i == 0) {
            m->set_face(1);
        } else {
            m->set_face(-1);
            // The second fighter starts as far from the right edge as its data says from the left:
            // on a floor 1600 wide, 200 becomes 1400.
            m->set_born_x(floor_width - m->get_born_x());
        }
        // With flag -1 the fighter that does not carry the own centre id is shown under the
        // bundle's name instead of the one in the data.
        if (m->dpid_ != field.dpid() && field.pvp_flag_ == -1) m->set_name(field.virtual_name());
        KzBattlePlayerEntry entry;
        entry.player_id_ = static_cast<uint32_t>(m->player_id_);
        entry.partner_count_ = 1;
        entry.models_.push_back(m);
        // The asset list and the player entry hold the same model object, so a change through one
        // is seen through the other.
        field.model_->new_assets_.push_back(m);
        field.model_->players_.push_back(std::move(entry));
    }
    // One room of one wave without monsters: the wave lasts until a fighter falls.
    KzBattleWaveRecord wave;
    wave.max_wave_ = 1;
    field.model_->monsters_ = {{wave}};
    field.model_->max_room_ = 1;
    // Needs the players, the wave and the room count already in the model. The parse event
    // follows, and the step completes last, so the next step finds everything in place.
    field.add_next_room();
    field.dispatch_event(KzBattleFieldEvent::PARSE_COMPLETE);
    complete();
}

void KzBFTPvpSendReady::start() {
    auto& field = pvp_field(*context_);
    // The handshake or local start belongs to the first wave; a later one would pass straight
    // through without starting the game again.
    if (!field.model_->is_first_wave()) {
        complete();
        return;
    }
    if (field.is_online()) {
        listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
            if (auto p = packet_of(values)) on_ready(*p);
        });
        if (!field.socket_) return;
        // The step stays open after the message is sent; on_ready() completes it when the centre
        // answers.
        field.socket_->add_listener(WTC_PVP_READY, listener_);
        korin::Packet packet(CTW_PVP_READY);
        packet.writeUint(field.battle_id());
        packet.writeUint(field.dpid());
        field.socket_->send_msg(packet);
        return;
    }
    // The timeline gets its driver, and the opponent its running AI, before the game starts.
    field.battle_timeline_->set_driver(std::make_shared<KzBattleLocalDriver>());
    if (auto& enemy = field.pvp_virtual_) {
        auto ai = std::make_shared<KzAI>(enemy->get_ai_view());
        enemy->set_ai(ai);
        ai->start();
    }
    field.start_game();
    complete();
}

void KzBFTPvpSendReady::stop() {
    if (context_->socket_ && listener_) context_->socket_->remove_listener(WTC_PVP_READY, listener_);
}

void KzBFTPvpSendReady::on_ready(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t tick = in.readUint();
    // An answer without a readable tick is ignored while the listener stays, so the step goes on
    // waiting.
    if (in.isBad()) return;
    auto& field = pvp_field(*context_);
    // Both clients must draw the same numbers: the centre's seed after the tick, or else the
    // battle id, which both know.
    const uint32_t seed = in.remaining() >= korin::PacketReader::kUint ? in.readUint() : field.battle_id();
    // From here on a second ready message cannot reset the random table or the driver in the
    // middle of the battle.
    stop();
    // Must come before start_game(): a number drawn earlier on one client would shift all its
    // later draws against the other's.
    KzBattleUtil::reset_random(seed);
    auto driver = std::make_shared<KzBattleServerDriver>();
    field.battle_timeline_->set_driver(driver);
    // Moves the new driver to the centre's tick before the game starts, so both clients count from
    // the same place.
    driver->correct(tick);
    log_pvp("lockstep from tick " + std::to_string(tick));
    field.start_game();
    complete();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForPVP", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForPVP", [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
        return std::make_shared<KzBattleFieldForPVP>(scene, std::move(b));
    });
    return std::any{};
});
