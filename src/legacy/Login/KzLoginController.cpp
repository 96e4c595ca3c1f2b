/*
 * Conducts the login talk with the game server and the reconnection after a lost link. Packet
 * handlers are filed by name at the end of the code; requests leave through send(), and screens
 * are reached only while they are shown. A login goes from the queue answer to the role list, then
 * to a role login or the creation screen. For a lost link, auto_reconnect() counts attempts until
 * an answer resets them or the give-up timer ends the session. reconnect_flag_ tells the handlers
 * which of the two situations they are in.
 */
#include "src/legacy/Login/KzLoginController.hpp"

#include <algorithm>
#include <charconv>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Update/KzUpdateController.hpp"

namespace {

const utility::Trace log_login("[KzLoginController]");

// Without a socket the packet is dropped, and the caller is not told.
void send(const korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

engine::UserDefault& store() {
    return KzUserDefault ? *KzUserDefault : engine::UserDefault::instance();
}

// Accepts a text only when all of it is one number that fits: "12" gives 12, while "", "12a" and "
// 12" give nothing.
std::optional<long long> number_of(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// The login or the role scene while it is the scene shown; nullptr while another scene, or
// none, is. Every call of this controller on a screen goes through here.
template <class Scene>
std::shared_ptr<Scene> scene_shown() {
    auto mng = kz_scene_mng();
    return mng ? std::dynamic_pointer_cast<Scene>(mng->get_current_scene()) : nullptr;
}

// Also nullptr while the role scene is shown without a creation layer, so callers need just one
// test.
std::shared_ptr<KzCreateRoleLayer> create_layer_shown() {
    auto role = scene_shown<KzSceneRole>();
    return role ? role->create_layer_ : nullptr;
}

void enable_login_controls() {
    if (auto login = scene_shown<KzSceneLogin>()) login->set_login_enable(true);
}

void replay_by_login() {
    if (auto mng = kz_scene_mng()) mng->replay_by_login();
}

void replay_role_scene() {
    if (auto mng = kz_scene_mng()) mng->replay_scene(SCENE_CREATE_ROLE);
}

// The connections' reconnection reaches the session's login controller.
class KzSessionLoginRoad final : public KzLoginRoad {
public:
    bool reconnecting() override {
        auto self = kz_login_controller();
        return self && self->get_reconnect_flag();
    }
    void auto_reconnect() override {
        if (auto self = kz_login_controller()) self->auto_reconnect();
    }
    void send_get_player_list() override {
        if (auto self = kz_login_controller()) self->send_get_player_list();
    }
    void send_reconnect() override {
        if (auto self = kz_login_controller()) self->send_reconnect();
    }
    std::string login_account() override {
        auto self = kz_login_controller();
        return self ? self->get_login_model().account_ : std::string();
    }
};

// The wait overlay's time-out reaches the session's login controller.
class KzSessionLinkRecovery final : public KzLinkRecovery {
public:
    void auto_reconnect() override {
        if (auto self = kz_login_controller()) self->auto_reconnect();
    }
};

}  // namespace

std::shared_ptr<KzLoginController> kz_login_controller() {
    return KzSession::get<KzLoginController>(KzLoginController::MEMBER);
}

KzLoginController::KzLoginController()
    : login_model_(std::make_shared<KzLoginModel>()),
      start_time_(KzSession::now_seconds()),
      ping_timer_(PT_PING, send),
      login_queue_timer_(PT_PING, send) {
    ping_timer_.on_stall(KzNetHandler::link_stalled);
    // The connections and the UI toolkit reach this controller only through these; each looks
    // the member up when called, so nothing outlives the session table.
    static KzSessionLoginRoad road;
    // The installed objects are static because only their address is handed over; it stays valid
    // after this constructor and this controller are gone.
    KzUpcall<KzLoginRoad>::install(&road);
    static KzSessionLinkRecovery recovery;
    KzUpcall<KzLinkRecovery>::install(&recovery);
}

// The callbacks of these three timers capture this, so none of them may stay registered once the
// object is destroyed.
KzLoginController::~KzLoginController() {
    KzTimerMng::del_timer(checktimeout_timer_);
    KzTimerMng::del_timer(servertime_timer_);
    KzTimerMng::del_timer(give_up_timer_);
}

void KzLoginController::update_server_list(const nlohmann::json& list) {
    // Stored before the scene is looked at, so a list that arrives while another scene is shown is
    // still kept here.
    all_server_list_ = list;
    auto login = scene_shown<KzSceneLogin>();
    if (!login || !login->is_login_scene()) return;
    login->all_server_list_ = all_server_list_;
    login->show_select_server_view();
}

// ---- requests ----

bool KzLoginController::has_sdk_platform_code(uint8_t& code) const {
    const auto& host = platform();
    // The code is written in both cases, 0 without an SDK, so callers may ignore the returned bool
    // and send the code as it is.
    code = host.has_sdk ? static_cast<uint8_t>(host.platform_code) : 0;
    return host.has_sdk;
}

void KzLoginController::send_get_player_list() {
    uint8_t code = 0;
    has_sdk_platform_code(code);
    auto packet = Packet::create(PT_GET_PLAYERLIST);
    // The order of the writes is the layout of the message: account, token, platform code.
    packet->writeString(login_model_->get_account());
    packet->writeString(login_model_->token_);
    packet->writeUbyte(code);
    log_login("send_get_player_list");
    send(*packet);
}

void KzLoginController::send_ping_packet() {
    send(*Packet::create(PT_PING));
}

void KzLoginController::send_role_login(int id, const std::string& account) {
    auto packet = Packet::create(PT_LOGIN_ROLE);
    packet->writeInt(id);
    packet->writeString(account);
    send(*packet);
}

void KzLoginController::send_create_role(const KzCreateModel& model) {
    // start_time_ is set again by start_checktimeout() when the role list arrives, so the time
    // spent choosing a role counts as well. The check timer is stopped first, or it would raise a
    // second alert.
    if (KzSession::now_seconds() - start_time_ > SELECTROLR_OUTTIME) {
        stop_checktimeout();
        show_timeout_alert("创建角色超时，请重新登录");
        return;
    }
    // on_create_player_err() takes this overlay down again when the name is refused.
    show_wait_overlay();
    auto packet = Packet::create(PT_CREATE_PLAYER);
    // Job and sex travel as single signed bytes here, whereas send_delete_player() writes the job
    // as a full int.
    packet->writeByte(static_cast<int8_t>(model.job));
    packet->writeByte(static_cast<int8_t>(model.sex));
    packet->writeString(model.name_);
    packet->writeString(login_model_->get_account());
    send(*packet);
}

void KzLoginController::send_delete_player(const KzRoleRecord& role) {
    auto packet = Packet::create(PT_DELETE_PLAYER);
    packet->writeString(role.account_);
    packet->writeInt(role.id_);
    packet->writeInt(role.job_);
    packet->writeString(role.name_);
    send(*packet);
}

void KzLoginController::send_reconnect() {
    uint8_t code = 0;
    has_sdk_platform_code(code);
    // Stays 0 when there is no own character yet or it has no id.
    uint32_t player_id = 0;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng")) {
        if (const auto& owner = players->get_player_owner_model(); owner && owner->player_id_)
            player_id = static_cast<uint32_t>(*owner->player_id_);
    }
    auto packet = Packet::create(PT_CLIENT_RECONNECT);
    packet->writeString(login_model_->get_account());
    packet->writeString(login_model_->token_);
    packet->writeUint(player_id);
    packet->writeUbyte(code);
    log_login("send_reconnect");
    send(*packet);
}

// ---- role list and role screens ----

void KzLoginController::set_last_login_player() {
    if (!role_array_) return;
    // A missing or unreadable stored id leaves the roles in the order the server sent.
    const auto id = number_of(store().getStringForKey(login_model_->login_key()));
    if (!id) return;
    auto& roles = *role_array_;
    auto it = std::find_if(roles.begin(), roles.end(), [&](const KzRoleRecord& r) { return r.id_ == *id; });
    // Moves the stored role to the front and keeps the order of the others: with ids 5, 7, 9 and 9
    // stored, the list becomes 9, 5, 7.
    if (it != roles.end()) std::rotate(roles.begin(), it, it + 1);
}

void KzLoginController::on_login_quest_role(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // Read the whole list first: a short packet must not end the current session.
    std::vector<KzRoleRecord> roles;
    using R = korin::PacketReader;
    // The size given per record has to name the same fields as the loop reads: one int, two
    // strings, two ints. A field added to one belongs in the other.
    const uint32_t n = in.checkCount(in.readInt(), R::kInt + 2 * R::kString + 2 * R::kInt);
    roles.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        KzRoleRecord r;
        r.id_ = in.readInt();
        r.account_ = in.readString();
        r.name_ = in.readString();
        r.level_ = in.readInt();
        r.job_ = in.readInt();
        roles.push_back(std::move(r));
    }
    if (in.isBad()) return;  // the connection reports it

    create_session();
    role_array_ = std::move(roles);

    const KzRoleRecord* best = nullptr;
    int best_level = 0;
    for (const auto& r : *role_array_) {
        // The strict comparison lets the first of equal levels win: levels 10, 30, 30 pick the
        // second role. A list without a level above 0 picks none and stores nothing.
        if (r.level_ > best_level) {
            best = &r;
            best_level = r.level_;
        }
    }
    if (best) {
        auto& s = store();
        s.setStringForKey(login_model_->login_key("level"), std::to_string(best->level_));
        // CDATA is the XML form for text in which characters such as < and & are not read as
        // markup, and role names are free text.
        s.setStringForKey(login_model_->login_key("name"), "<![CDATA[" + best->name_ + "]]>");
        s.setStringForKey(login_model_->login_key("job"), std::to_string(best->job_));
        s.flush();
    }
    // Has to follow the block above: best points into role_array_, and the rotation would put
    // another role under that pointer.
    set_last_login_player();

    // The front role, after the reordering the one stored last time if it still exists, is logged
    // in without asking; an empty list leads to role creation.
    if (!role_array_->empty()) {
        send_role_login(role_array_->front().id_, role_array_->front().account_);
    } else {
        replay_role_scene();
    }
    ping_timer_.start();
    auto& host = platform();
    host.login_server_log(login_model_->server_id_);
    host.open_plugin();
    start_checktimeout();
}

void KzLoginController::start_checktimeout() {
    start_time_ = KzSession::now_seconds();
    // The old timer is removed before its handle is overwritten; afterwards it could no longer be
    // deleted.
    stop_checktimeout();
    checktimeout_timer_ = KzTimerMng::add_timer(1, [this](double) {
        if (KzSession::now_seconds() - start_time_ <= SELECTROLR_OUTTIME) return;
        // Stops itself before the alert, since the condition stays true and a new alert would
        // otherwise appear every second.
        stop_checktimeout();
        show_timeout_alert("选择角色超时，请重新登录");
    });
}

void KzLoginController::stop_checktimeout() {
    // The record is kept: this runs inside the timer's own callback too.
    KzTimerMng::del_timer(checktimeout_timer_);
}

// Both time-outs, of choosing and of creating, end here. The first button reconnects the socket
// under the wait overlay, the second ends the program.
void KzLoginController::show_timeout_alert(const std::string& text) {
    KzAlert::create(
        text, ALERT_OKCANCEL,
        [] {
            show_wait_overlay();
            if (auto& socket = g_socket()) socket->reconnect();
        },
        [] { engine::Director::instance().end(); }, "重新登录", "退出游戏");
}

void KzLoginController::on_query_login_queue(korin::Packet& packet) {
    korin::PacketReader in(packet);
    KzLoginQueueState q;
    // The whole packet is read before any state is acted on, so a short one changes neither the
    // timer nor the screen.
    q.state = in.readInt();
    q.place = in.readInt();
    q.length = in.readInt();
    q.online = in.readInt();
    in.readInt();            // flag: no effect
    if (in.isBad()) return;  // the connection reports it
    switch (q.state) {
        case LOGIN_QUEUE_STATE_ONQUEUE:
            if (auto login = scene_shown<KzSceneLogin>()) login->update_login_queue_state(q);
            // The queue state can arrive repeatedly while the player waits; a timer already
            // running is left alone.
            if (!login_queue_timer_.is_running()) login_queue_timer_.start();
            break;
        case LOGIN_QUEUE_STATE_ALLOW:
            // Permission to enter ends the waiting, so the queue's pings stop before the role list
            // is asked for.
            login_queue_timer_.stop();
            send_get_player_list();
            break;
        case LOGIN_QUEUE_STATE_MAXQUEUE:
            // Out of the queue: pinging over the reset connection would only start reconnections.
            login_queue_timer_.stop();
            // The socket is reset and the login controls return only when the player confirms the
            // alert.
            KzAlert::create("服务器火爆，请稍后再尝试登陆！", ALERT_OK, [] {
                if (auto& socket = g_socket()) socket->reset();
                enable_login_controls();
            });
            break;
        default:  // LOGIN_QUEUE_STATE_WHILE and unknown states
            break;
    }
}

void KzLoginController::on_game_start() {
    // auto_reconnect() measures the session's age from this time. It is set before the test below,
    // so a game start during a reconnection renews it too.
    if (auto* status = KzSession::STATUS()) status->last_session_time_ = KzSession::now_seconds();
    // During a reconnection the existing session goes on; a new one would replace what is being
    // resumed.
    if (reconnect_flag_) return;
    create_session();
    if (auto update = kz_update_controller()) update->check_activity_update();
}

void KzLoginController::on_allow_create() {
    create_session();
    replay_role_scene();
}

void KzLoginController::on_hint_text(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string text = in.readString();
    if (in.isBad()) return;  // the connection reports it
    KzAlert::create(text, ALERT_OK);
}

void KzLoginController::on_reload() {
    // A fresh name on the creation screen, when the role scene shows it.
    if (auto create = create_layer_shown()) create->gen_random_name();
    if (auto& socket = g_socket()) socket->reconnect();
}

void KzLoginController::on_create_player_err() {
    remove_wait_overlay();
    // The creation layer is looked up when the alert is confirmed, not now, because another scene
    // may be shown by then. The button was switched off by the layer's on_create().
    KzAlert::create("名字可能重名了！请重新输入其他名字！", ALERT_OK, [] {
        if (auto create = create_layer_shown()) create->set_btn_enable(true);
    });
}

void KzLoginController::on_delete_player(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t id = in.readInt();
    const std::string account = in.readString();
    if (in.isBad()) return;  // the connection reports it
    if (role_array_) {
        auto& roles = *role_array_;
        auto it =
            std::find_if(roles.begin(), roles.end(), [&](const KzRoleRecord& r) { return r.id_ == id; });
        // An id that is not in the list removes nothing, yet the selection layer below is told in
        // either case.
        if (it != roles.end()) roles.erase(it);
    }
    if (auto role = scene_shown<KzSceneRole>(); role && role->select_layer_)
        role->select_layer_->delete_player_role(id, account);
}

void KzLoginController::on_gameserver_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    std::string name = in.readString();
    std::string center_ip = in.readString();
    const uint32_t center_port = in.readUint();
    const uint32_t clock = in.readUint();
    const uint32_t wins = in.readUint();
    const uint32_t fails = in.readUint();
    const uint32_t con_wins = in.readUint();
    const uint32_t con_fails = in.readUint();
    const uint8_t first_switch = in.readUbyte();
    const uint8_t err_log_switch = in.readUbyte();
    if (in.isBad()) return;  // the connection reports it

    // Nothing is stored before the whole packet has been read, so a short one leaves the earlier
    // server data complete.
    server_name_ = std::move(name);
    world_ip_ = std::move(center_ip);
    world_port_ = center_port;
    servertime_ = clock;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    if (const auto owner = players ? players->get_player_owner_model() : nullptr) {
        owner->pvp_win_num_ = wins;
        owner->pvp_fail_num_ = fails;
        owner->pvp_con_win_ = con_wins;
        owner->pvp_con_fail_ = con_fails;
    } else {
        // Earlier than the own character: the PvP counters have no model to go to.
        log_login("on_gameserver_info before the own character; PvP counters not kept");
    }
    modules_switch_[MODULES_FIRST_SWITCH] = first_switch;
    modules_switch_[MODULES_CLIENT_ERR_LOG] = err_log_switch;
    // Reads the switch stored just above, so it has to come after that assignment.
    platform().set_log_enabled(check_modules_open(MODULES_CLIENT_ERR_LOG));

    // This packet may come more than once; with the old timer still running, servertime_ would
    // advance by two each second.
    KzTimerMng::del_timer(servertime_timer_);
    servertime_timer_ = KzTimerMng::add_timer(1, [this](double) {
        if (servertime_) ++*servertime_;
    });
}

std::optional<std::tuple<std::string, std::string, uint32_t>> KzLoginController::get_server_info() const {
    // The name decides whether the server is known; address and port are stored together with it
    // by on_gameserver_info().
    if (!server_name_) return std::nullopt;
    return std::make_tuple(*server_name_, world_ip_.value_or(""), world_port_.value_or(0));
}

bool KzLoginController::check_modules_open(int switch_id) const {
    auto it = modules_switch_.find(switch_id);
    // Only the value 1 means open: an id without an entry and a value such as 2 both count as
    // closed.
    return it != modules_switch_.end() && it->second == 1;
}

// ---- reconnection ----

void KzLoginController::auto_reconnect() {
    auto* status = KzSession::STATUS();
    if (!status) return;
    // A session that is too old is not resumed: it is destroyed, both connections are restarted
    // and the program goes through its update start again.
    if (KzSession::now_seconds() - status->last_session_time_ > SESSION_EXPIRY) {
        log_login("auto_reconnect: session expired, restarting");
        destroy_session();
        if (auto& socket = g_socket()) socket->sys_restart();
        if (auto& center = g_center_socket()) center->sys_restart();
        korin::HttpBridge::instance().restart_to_update();
        return;
    }
    // The counter starts at 0 and the test is strict: a limit of 5 would let the calls with
    // counter 0 to 5 through, six attempts, and the seventh call gives up.
    if (reconnect_times_ > RECONNECT_LIMIT) {
        give_up_reconnect();
        return;
    }
    // Set before connecting, so that an answer to this attempt finds the flag and
    // on_server_notstart() schedules a retry instead of returning to the login controls.
    set_reconnect_flag(true);
    if (auto& socket = g_socket()) socket->connect();
    // Each attempt gets the overlay's whole time-out: an overlay left up since an earlier
    // attempt would time out in the middle of this one and start a second attempt beside the
    // retry that this one's failure schedules, spending the attempts twice as fast.
    remove_wait_overlay();
    show_wait_overlay();
    // The first attempt shows no count; the second announces itself as number 1, because the
    // counter is raised only afterwards.
    if (reconnect_times_ > 0)
        show_floating_message("第" + std::to_string(reconnect_times_) + "次尝试网络重连");
    ++reconnect_times_;
}

void KzLoginController::give_up_reconnect() {
    if (give_up_timer_) return;  // already decided; the session ends once
    log_login("auto_reconnect: " + std::to_string(reconnect_times_) +
              " attempts failed, the session ends in " + std::to_string(static_cast<int>(GIVE_UP_DELAY)) +
              " s");
    show_floating_message("请检查网络重新登录游戏");
    give_up_timer_ = KzTimerMng::add_timer(GIVE_UP_DELAY, [this](double) {
        // Timers repeat until they are deleted, as the one-second clock does, so this one is
        // removed in its first run.
        cancel_give_up();
        log_login("the session ends: the reconnection gave up");
        replay_by_login();
    });
}

void KzLoginController::cancel_give_up() {
    KzTimerMng::del_timer(give_up_timer_);
    // The handle must be emptied as well: give_up_reconnect() takes a held handle to mean that a
    // give-up is already pending and would return at once.
    give_up_timer_.reset();
}

// Passing true only raises the flag. Passing false marks the end of a reconnection: a pending
// give-up is cancelled, the attempts start from 0 again, and a stage scene being shown is noted in
// onstagereconnect_.
void KzLoginController::set_reconnect_flag(bool flag) {
    reconnect_flag_ = flag;
    if (flag) return;
    if (give_up_timer_) {
        // A link that came back after all: the server's answer decides, a resumed session is kept.
        log_login("the reconnection was answered after it was given up: the give-up is cancelled");
        cancel_give_up();
    }
    reconnect_times_ = 0;
    if (kz_scene_type_shown() == SCENE_TYPE_STAGE) onstagereconnect_ = true;
}

void KzLoginController::on_reconnect_socket(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t flag = in.readInt();
    if (in.isBad()) return;  // the connection reports it
    reconnect_times_ = 0;
    set_reconnect_flag(false);
    remove_wait_overlay();
    // Any other value leaves the session running. For -1 the overlay, removed just above, is put
    // back to cover the delay until the login scene is replayed.
    if (flag == -1) {
        log_login("on_reconnect_socket: the server has the player offline, the session ends");
        KzNetHandler::run_once_after(OFFLINE_DELAY, replay_by_login);
        show_wait_overlay();
        show_floating_message("您已经下线了，请重新登录游戏");
    }
}

void KzLoginController::on_server_notstart() {
    // Outside a reconnection this is a failed login: the connection is reset and the player may
    // try again by hand. During one, the next attempt is scheduled instead.
    if (!reconnect_flag_) {
        remove_wait_overlay();
        show_floating_message("服务器繁忙，请稍后再试");
        if (auto& socket = g_socket()) socket->reset();
        enable_login_controls();
        return;
    }
    // The callback captures nothing and looks the controller up when the delay is over, so one
    // destroyed meanwhile is simply not called.
    KzNetHandler::run_once_after(RETRY_DELAY, [] {
        if (auto self = kz_login_controller()) self->auto_reconnect();
    });
    // The 5 seconds are fixed words in the text; a change of RETRY_DELAY has to be made here too.
    show_floating_message("服务器繁忙，5秒后将继续重新连接");
}

void KzLoginController::register_recon_func(ReconAction action, bool keep) {
    if (!action) return;
    // The action runs at once. It is kept for the dispatcher when keep is set or when it returned
    // nothing or false; a result of true without keep means it is done and is dropped.
    const std::optional<bool> sent = action();
    if (keep || !sent || !*sent) reconnect_func_.push_back(std::move(action));
}

void KzLoginController::add_recon_action(std::function<void()> action) {
    if (!action) return;
    // Unlike register_recon_func(), this does not run the action now. The wrapper only adapts the
    // type; recon_dispatcher() ignores the result.
    reconnect_func_.push_back([action = std::move(action)]() -> std::optional<bool> {
        action();
        return true;
    });
}

void KzLoginController::recon_dispatcher() {
    // Taken out first: an action may register again while the list runs.
    auto actions = std::move(reconnect_func_);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before actions can add to it.
    reconnect_func_.clear();
    // Each action runs once, whatever it returns; one that is needed after the next reconnection
    // has to register again.
    for (auto& action : actions) action();
}

// ---- lifecycle ----

void KzLoginController::clear_reconnect_state() {
    // A give-up still pending would otherwise fire later and throw the player back to the login
    // scene.
    cancel_give_up();
    // Assigned directly, because set_reconnect_flag(false) would set onstagereconnect_ while a
    // stage scene is shown.
    reconnect_flag_ = false;
    reconnect_times_ = 0;
    onstagereconnect_ = false;
    reconnect_func_.clear();
}

void KzLoginController::destroy() {
    ping_timer_.stop();
    KzTimerMng::del_timer(servertime_timer_);
    // Emptied along with the deletion, so no handle to a removed timer is left behind.
    servertime_timer_.reset();
    stop_checktimeout();
    modules_switch_.clear();
    clear_reconnect_state();
}

// Lighter than destroy(): the ping, the server clock, the module switches and the reconnection
// counters stay as they are.
void KzLoginController::release() {
    stop_checktimeout();
    reconnect_func_.clear();
}

namespace {
// The lambda is called on the spot, so the controller and its handlers are filed during static
// initialisation; the bool exists only to trigger that. A new packet handler has to be added to
// this table as well as to the class.
const bool filed = [] {
    KzSession::file_member<KzLoginController>(
        KzLoginController::MEMBER, KzPacketMethodTable<KzLoginController>()
                                       .on("on_login_quest_role", &KzLoginController::on_login_quest_role)
                                       .on("on_query_login_queue", &KzLoginController::on_query_login_queue)
                                       .on("on_game_start", &KzLoginController::on_game_start)
                                       .on("on_allow_create", &KzLoginController::on_allow_create)
                                       .on("on_hint_text", &KzLoginController::on_hint_text)
                                       .on("on_reload", &KzLoginController::on_reload)
                                       .on("on_delete_player", &KzLoginController::on_delete_player)
                                       .on("on_create_player_err", &KzLoginController::on_create_player_err)
                                       .on("on_gameserver_info", &KzLoginController::on_gameserver_info)
                                       .on("on_reconnect_socket", &KzLoginController::on_reconnect_socket)
                                       .on("on_server_notstart", &KzLoginController::on_server_notstart));
    return true;
}();
const KzModuleRegistrar reg_controller("legacy.Login.KzLoginController", [] { return std::any{}; });
}  // namespace
