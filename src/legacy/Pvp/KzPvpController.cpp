/*
 * Runs cross-server PvP from the windows to the battle, and also duel requests and the daily
 * reward. Registration at the centre yields dpid_, which tells the own record from the opponents'
 * in a start message. That message also leaves the battle's id, type and opponent name in members,
 * and the end of the countdown hands them to the battle scene. Matching and battle results travel
 * over g_center_socket, the reward and duels over g_socket. Callbacks that can fire late look the
 * controller up by name instead of holding it, so they do nothing once the session has dropped it.
 */
#include "src/legacy/Pvp/KzPvpController.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzRandomName.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Pvp/KzPkView.hpp"
#include "src/legacy/Pvp/KzPvpRewardView.hpp"
#include "src/legacy/Pvp/KzPvpView.hpp"
#include "src/legacy/Scene/KzBattleBundle.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Skill/KzSkillInfo.hpp"
#include "src/legacy/Skill/KzSkillInfoModel.hpp"

namespace {

const utility::Trace log_pvp("[KzPvpController]");

// Least wire size of a fighter record: ten uints and two strings.
constexpr std::size_t kFighterBytes = 10 * korin::PacketReader::kUint + 2 * korin::PacketReader::kString;

void send_center(const korin::Packet& packet) {
    auto& center = g_center_socket();
    if (!center) {
        // No link was ever made: the send fails as it would on a closed link.
        KzCenterNet::abandon_pvp();
        return;
    }
    center->send_msg(packet);
}

void send_game(const korin::Packet& packet) {
    // Without a game socket the packet is dropped and nothing else happens, whereas send_center
    // abandons the PvP.
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

// The scene on screen as the centre connection sees it.
bool in_town() {
    return kz_scene_type_shown() == SCENE_TYPE_NORMAL;
}

void return_to_town() {
    if (auto scenes = kz_scene_mng()) scenes->return_game_scene();
}

std::shared_ptr<KzPlayerMng> player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

}  // namespace

// Empty when the session holds no controller, so callers test the result before using it.
std::shared_ptr<KzPvpController> kz_pvp_controller() {
    return KzSession::get<KzPvpController>(KzPvpController::MEMBER);
}

KzPvpController::KzPvpController() {
    fill_hooks();
}

KzPvpController::~KzPvpController() = default;

namespace {

// The centre connection reaches the session's controller by name, so it outlives no object.
class KzSessionPvpCentre final : public KzPvpCentre {
public:
    void close_pvp_view() override {
        if (auto self = kz_pvp_controller()) self->close_pvp_view();
    }
    void send_ping_packet() override {
        if (auto self = kz_pvp_controller()) self->send_ping_packet();
    }
    void register_center_server() override {
        if (auto self = kz_pvp_controller()) self->register_center_server();
    }
};

}  // namespace

void KzPvpController::fill_hooks() {
    // One static object serves each controller in turn. It keeps no pointer to any of them, so a
    // later controller installs the same object again.
    static KzSessionPvpCentre centre;
    KzUpcall<KzPvpCentre>::install(&centre);
}

// ---- windows ----

void KzPvpController::open_pk_view() {
    // An open hub is closed first, so opening twice leaves a single one.
    close_pk_view();
    pk_view_ = KzPkView::create();
    const std::weak_ptr<KzPkView> shown = pk_view_;
    pk_view_->set_close_callback([shown] {
        auto self = kz_pvp_controller();
        // Clears the pointer only while it still names this window. When close_pk_view has already
        // emptied it, or a newer hub has taken its place, the old window's callback must leave it
        // alone.
        if (self && self->pk_view_ == shown.lock()) self->pk_view_.reset();
    });
    pk_view_->show();
}

void KzPvpController::close_pk_view() {
    if (auto view = pk_view_) {
        // Emptied before close runs, so a call that comes back here from the close callback finds
        // nothing left to close. The local pointer keeps the view alive meanwhile.
        pk_view_.reset();
        view->close();
    }
}

// Loads the sprite sheet and opens the matching screen from the load callback. pvp_view_ may
// therefore still be empty, or name an earlier screen, when this returns.
void KzPvpController::syn_open_pvp_view() {
    const std::string sheet = std::string(RESOURCE_PATH) + PVP_SHEET;
    KzCache::add_cache(sheet);
    KzCache::add_cache(std::string(RESOURCE_PATH) + PVP_SHEET_IMAGE);
    show_wait_overlay();
    KzLoadImage::load_image(
        {sheet},
        [](const std::string&) {
            // The session may have ended while the sheet loaded.
            if (auto self = kz_pvp_controller()) self->open_pvp_view();
        },
        "plist");
}

void KzPvpController::open_pvp_view() {
    close_pvp_view();
    pvp_view_ = KzPvpView::create();
    const std::weak_ptr<KzPvpView> shown = pvp_view_;
    pvp_view_->set_close_callback([shown] {
        auto self = kz_pvp_controller();
        if (self && self->pvp_view_ == shown.lock()) self->pvp_view_.reset();
    });
    pvp_view_->show();
    // Building the screen took the centre's address; connecting comes last so that the
    // connection events find the screen open.
    pvp_view_->connect();
}

// The centre connection can also call this through KzSessionPvpCentre. The member is emptied
// before close, so a second call during the closing does nothing.
void KzPvpController::close_pvp_view() {
    if (auto view = pvp_view_) {
        pvp_view_.reset();
        view->close();
    }
}

// ---- the centre ----

void KzPvpController::connect_center_server(const std::string& ip, uint32_t port) {
    // The reference matters: a new link is stored in the global slot that send_center reads. The
    // link object is made once and reused, with a reset before each connect.
    auto& center = g_center_socket();
    if (!center) center = std::make_shared<KzCenterNet>();
    center->reset();
    center->connect(ip, static_cast<int>(port));
}

void KzPvpController::reset_center_server() {
    // The ping stops before the link is reset, so the keep-alive does not go on sending over it.
    if (ping_timer_) ping_timer_->stop();
    if (auto& center = g_center_socket()) center->reset();
}

void KzPvpController::send_ping_packet() {
    // Built at the first call and kept after a stop, so later calls start the same timer again.
    // Its sender goes through send_center, which looks up the link for each ping.
    if (!ping_timer_)
        ping_timer_ = std::make_unique<KzKeepAlive>(CTW_PING, [](const korin::Packet& p) { send_center(p); });
    ping_timer_->start();
}

bool KzPvpController::is_ping_running() const {
    return ping_timer_ && ping_timer_->is_running();
}

// Describes the own fighter to the centre: server name, ids, player name, attributes, then skills.
// The fields carry no tags, so their order is the format. A missing model or value is written as 0
// or an empty string, which keeps the later fields in their places.
void KzPvpController::register_center_server() {
    auto players = player_mng();
    auto main = players ? players->get_main_partner_model() : nullptr;
    auto own = players ? players->get_player_owner_model() : nullptr;
    std::string server_name;
    if (auto login = kz_login_controller())
        if (auto info = login->get_server_info()) server_name = std::get<0>(*info);
    const auto val = [&main](uint16_t code) -> uint32_t {
        return main ? static_cast<uint32_t>(main->get_val(code).value_or(0)) : 0;
    };
    korin::Packet packet(CTW_REGISTER);
    packet.writeString(server_name);
    packet.writeUint(main ? static_cast<uint32_t>(main->player_id_.value_or(0)) : 0);
    packet.writeUint(main ? static_cast<uint32_t>(main->partner_id_.value_or(0)) : 0);
    packet.writeString(main ? main->player_name_.value_or("") : "");
    packet.writeUint(main ? static_cast<uint32_t>(main->res_id_.value_or(0)) : 0);
    using namespace KzAttrCode;
    for (uint16_t code : {MELEE_ATK, MELEE_DEF, MAGIC_ATK, MAGIC_DEF, SUNDER_ARMOR, AVOID_INJURY, CRITICAL_ATK,
                          CRITICAL_DEF, CRITICAL, LV})
        packet.writeUint(val(code));
    packet.writeUint(val(HP));
    packet.writeUint(val(MAX_HP));
    packet.writeUint(val(GS));
    packet.writeUint(val(JOB));
    // JINGJIE is taken from the owner model, while the attributes before it come from the main
    // partner.
    packet.writeUint(own ? static_cast<uint32_t>(own->get_val(JINGJIE).value_or(0)) : 0);
    std::shared_ptr<KzSkillInfoModel> skills;
    if (auto skill_controller = kz_skill_controller()) skills = skill_controller->model_;
    if (skills) {
        const auto& list = skills->get_skill_info_list();
        // The count goes first, then an id and a level for each skill, so two skills make five
        // uints. A skill without info still writes a level of 0, because the pairs must match the
        // count.
        packet.writeUint(static_cast<uint32_t>(list.size()));
        for (const auto& [id, info] : list) {
            packet.writeUint(static_cast<uint32_t>(id));
            packet.writeUint(info ? static_cast<uint32_t>(info->get_level()) : 0);
        }
    } else {
        // Without a skill model the count is still sent, as 0.
        packet.writeUint(0);
    }
    send_center(packet);
}

void KzPvpController::on_pvp_match_fighter() {
    send_center(korin::Packet(CTW_PVP_MATCH_FIGHTER));
}

void KzPvpController::send_pvp_cancel() {
    send_center(korin::Packet(CTW_PVP_CANCEL));
}

void KzPvpController::set_pvp_fighter_info(const KzPvpFighter& fighter) {
    // Without a matching screen the record is not shown anywhere, but on_world_pvp_start still
    // goes on to its countdown.
    if (!pvp_view_) return;
    pvp_view_->set_fighter_info(fighter);
    pvp_view_->remove_countdown_layer();
}

void KzPvpController::send_world_pvp_end(uint32_t battle_id, int result, uint32_t hp) {
    korin::Packet packet(CTW_PVP_END);
    // The result is the one signed field, between two unsigned ones.
    packet.writeUint(battle_id);
    packet.writeInt(result);
    packet.writeUint(hp);
    send_center(packet);
}

// ---- the game server ----

void KzPvpController::get_pvp_dayreward() {
    send_game(korin::Packet(PT_GET_PVP_DAYREWARD));
}

void KzPvpController::send_pk_request(uint32_t player_id) {
    korin::Packet packet(PT_PLAYER_PK_REQ);
    packet.writeUint(player_id);
    send_game(packet);
}

// player_id is the challenger's id as on_pk_request read it, not the own one.
void KzPvpController::send_pk_answer(uint32_t player_id) {
    korin::Packet packet(PT_PLAYER_PK_ANS);
    packet.writeUint(player_id);
    send_game(packet);
}

// ---- handlers ----

void KzPvpController::on_world_register(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t dpid = in.readUint();
    // Tested before dpid_ is set, so a short message keeps an earlier registration and leaves the
    // find button as it was.
    if (in.isBad()) return;
    dpid_ = dpid;
    log_pvp("registered at the centre as " + std::to_string(dpid));
    if (pvp_view_) pvp_view_->set_find_button_enable(true);
}

void KzPvpController::on_world_pvp_start(korin::Packet& packet) {
    // The whole message is read before any of it is used: a short one changes nothing.
    korin::PacketReader in(packet);
    const int32_t type = in.readInt();
    const uint32_t battle_id = in.readUint();
    std::vector<KzPvpFighter> fighters(in.readCount(kFighterBytes));
    for (auto& f : fighters) {
        // A record that cannot be read keeps its default values; the isBad test after the loop
        // decides whether the message is used at all.
        if (auto read = KzPvpFighter::read(in)) f = *read;
    }
    if (in.isBad()) {
        log_pvp("short start message dropped");
        return;
    }
    pvp_type_ = type;
    pvp_battle_id_ = battle_id;
    for (auto& f : fighters) {
        // Before WTC_REGISTER every fighter counts as an opponent.
        if (dpid_ && f.dpid_ == *dpid_) continue;
        // The opponent appears under a generated name instead of the one in the message. The name
        // is kept in the member so that the battle bundle carries the same one; with several
        // opponents the last name stays.
        pvp_virtual_name_ = gen_random_name(1);
        f.player_name_ = *pvp_virtual_name_;
        set_pvp_fighter_info(f);
    }
    log_pvp("battle " + std::to_string(battle_id) + " of type " + std::to_string(type) + " announced");
    // A second start message replaces a countdown that is still held, so that the earlier one does
    // not stay on screen beside the new one.
    if (pvp_count_down_) pvp_count_down_->remove_from_parent();
    pvp_count_down_ = KzCountDownLayer::create(static_cast<int>(fighters.size()), [] {
        if (auto self = kz_pvp_controller()) self->on_count_down_end();
    });
    // The countdown is a child of the scene and not of the matching screen, so it has to be taken
    // off on its own, as on_pvp_battle_cancel and destroy do.
    if (auto scene = kz_current_scene()) scene->add_child(pvp_count_down_, SHOW_LAYER_VIEW + 1);
}

void KzPvpController::on_count_down_end() {
    // The move empties the member before the layer is removed, so a later cancel or destroy finds
    // nothing to remove.
    if (auto layer = std::move(pvp_count_down_)) layer->remove_from_parent();
    auto battles = kz_battle_controller();
    if (!battles) return;
    // Carries over what the start message left in the members, with 0 for a missing dpid_ and an
    // empty string for a missing name. It is stored in the battle controller before the scene is
    // replaced, so it is in place when the battle scene is made.
    auto bundle = std::make_shared<KzBattleBundle>();
    bundle->extra["dpid"] = dpid_.value_or(0);
    bundle->extra["battle_id"] = pvp_battle_id_;
    bundle->extra["battle_type"] = pvp_type_;
    bundle->extra["name"] = pvp_virtual_name_.value_or("");
    battles->bundle_ = bundle;
    log_pvp("entering the battle " + std::to_string(pvp_battle_id_));
    auto scenes = kz_scene_mng();
    if (!scenes) return;
    // The game server never sees the role leave its town for the centre's battle, so it will
    // not tell the players in view again on the way back: the town's players are parked with
    // those who come while the battle runs, and the town drawn on return shows them all.
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        for (const auto& [pid, model] : players->get_other_player_models())
            scenes->add_aoiplayer_model(model);
    scenes->replace_by_newbattle(PVP_RES_ID);
}

void KzPvpController::on_pvp_battle_cancel(korin::Packet&) {
    // The countdown goes first, since its end would enter the battle that has just been called
    // off.
    if (auto layer = std::move(pvp_count_down_)) layer->remove_from_parent();
    if (pvp_view_) pvp_view_->pvp_cancel();
}

void KzPvpController::on_world_pvp_reward(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t result = in.readInt();
    const uint32_t xinfa = in.readUint();
    const uint32_t shendan = in.readUint();
    // Declarators in one statement are initialised from left to right, so wins is read before
    // losses, in wire order. Reordering the names would swap the values.
    const uint32_t wins = in.readUint(), losses = in.readUint();
    const uint32_t con_win = in.readUint(), con_fail = in.readUint();
    if (in.isBad()) {
        log_pvp("short reward dropped");
        return;
    }
    if (auto players = player_mng())
        if (auto own = players->get_player_owner_model()) {
            // The message's figures replace the stored ones and are not added to them.
            own->pvp_win_num_ = wins;
            own->pvp_fail_num_ = losses;
            own->pvp_con_win_ = con_win;
            own->pvp_con_fail_ = con_fail;
        }
    auto view = KzPvpRewardView::create();
    view->show();
    view->set_view(result, xinfa, shendan);
    // The return hangs on the reward window's callback, so the message by itself does not change
    // the scene.
    view->set_callback([] { return_to_town(); });
}

void KzPvpController::on_get_pvp_dayreward(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint8_t flag = in.readUbyte();
    if (in.isBad()) return;
    // Any nonzero byte counts as true. The flag is stored even when no hub is open; only the
    // button below needs one.
    pvp_dayreward_ = flag != 0;
    if (pk_view_ && pk_view_->pvp_lingqu_) pk_view_->pvp_lingqu_->set_enable(false);
}

void KzPvpController::on_pk_request(korin::Packet& packet) {
    // Tested before the packet is read. Outside a town the request is dropped with a log line, and
    // the challenger gets no answer.
    if (!in_town()) {
        log_pvp("duel request outside a town dropped");
        return;
    }
    korin::PacketReader in(packet);
    const uint32_t challenger = in.readUint();
    const std::string name = in.readString();
    if (in.isBad()) return;
    // A newer request takes the place of an open question, and the older one goes away without an
    // answer being sent.
    if (auto old = std::move(pk_request_view_)) old->remove_from_parent();
    pk_request_view_ = KzAlert::create(
        name + "请求与你PK，是否应战?", ALERT_OKCANCEL,
        [challenger] {
            if (auto self = kz_pvp_controller()) {
                self->pk_request_view_.reset();
                self->send_pk_answer(challenger);
            }
        },
        [] {
            // Declining only forgets the window; no packet is sent.
            if (auto self = kz_pvp_controller()) self->pk_request_view_.reset();
        });
}

// Lets go of the windows without calling close on them. The ping, the countdown and the values of
// an announced battle stay as they are; destroy deals with the first two.
void KzPvpController::release() {
    pvp_view_.reset();
    pk_view_.reset();
    pk_request_view_.reset();
}

void KzPvpController::destroy() {
    release();
    pvp_dayreward_.reset();
    // The ping and the countdown would otherwise go on acting by themselves, so both are ended
    // here and not just forgotten.
    if (ping_timer_) ping_timer_->stop();
    if (auto layer = std::move(pvp_count_down_)) layer->remove_from_parent();
}

namespace {
// The lambda exists to run the filings at static initialisation. Handlers are filed under the
// strings given here, so renaming a method leaves its filed name unchanged.
const bool filed = [] {
    using C = KzPvpController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_world_register", &C::on_world_register)
                                             .on("on_world_pvp_start", &C::on_world_pvp_start)
                                             .on("on_pvp_battle_cancel", &C::on_pvp_battle_cancel)
                                             .on("on_world_pvp_reward", &C::on_world_pvp_reward)
                                             .on("on_get_pvp_dayreward", &C::on_get_pvp_dayreward)
                                             .on("on_pk_request", &C::on_pk_request));
    // The entries look the controller up when they are called, since none has been built yet at
    // the time of filing.
    KzUIConfig::file_entry("open_pkview", [] {
        if (auto pvp = kz_pvp_controller()) pvp->open_pk_view();
    });
    KzUIConfig::file_entry("open_pvp_view", [] {
        if (auto pvp = kz_pvp_controller()) pvp->syn_open_pvp_view();
    });
    return true;
}();
const KzModuleRegistrar reg("legacy.Pvp.KzPvpController", [] { return std::any{}; });
}  // namespace
