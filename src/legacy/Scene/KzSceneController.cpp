#include "src/legacy/Scene/KzSceneController.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/ChannelSdk.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetHooks.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Scene/KzSceneSeams.hpp"

namespace {
std::shared_ptr<KzPlayerMng> player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

std::optional<KzLoginRecord> login_record() {
    auto& slot = KzSceneSeams::instance().login_record;
    return slot ? slot() : std::nullopt;
}

std::string server_id_text(const std::optional<KzLoginRecord>& login) {
    return login ? login->server_id_ : std::string();
}
}  // namespace

KzSceneController::KzSceneController() = default;
KzSceneController::~KzSceneController() = default;

std::shared_ptr<KzPlayerModel> KzSceneController::read_enter_scene(korin::Packet& packet) {
    using R = korin::PacketReader;
    korin::PacketReader in(packet);
    auto m = std::make_shared<KzPlayerModel>();
    m->is_role_ = 1;
    m->objid_ = in.readInt();
    m->scene_id_ = in.readInt();
    m->x_ = in.readInt();
    m->y_ = in.readInt();
    m->player_id_ = static_cast<int>(in.readUint());
    m->player_name_ = in.readString();
    m->player_account_ = in.readString();
    m->level_ = in.readUbyte();
    m->reputation_ = in.readInt();
    m->weapon_ = in.readInt();
    m->cloth_ = in.readInt();
    m->horse_ = in.readInt();
    m->weapon_upgrade_ = in.readUbyte();
    m->cloth_upgrade_ = in.readUbyte();
    m->speed_ = in.readUshort();
    m->sex_ = in.readUbyte();
    const int job = in.readUbyte();
    m->job_ = job;
    m->res_id_ = job;
    m->exp_ = in.readInt();
    m->limit_exp_ = in.readInt();
    m->gold_ = in.readInt();
    m->bind_gold_ = in.readInt();
    m->pay_gold_ = in.readInt();
    m->silver_ = in.readInt();
    m->bind_silver_ = in.readInt();
    m->xiuwei_ = in.readInt();
    m->vip_ = in.readInt();
    m->gm_level_ = in.readInt();
    const uint32_t skills = in.readCount(2 * R::kUint);
    m->skill_num_ = static_cast<int>(skills);
    for (uint32_t i = 0; i < skills; ++i) {
        const auto id = static_cast<int>(in.readUint());
        m->skill_level_list_[id] = static_cast<int>(in.readUint());
    }
    auto u = [&in] { return static_cast<int>(in.readUint()); };
    m->max_level_ = u();
    m->operate_open_time_ = u();
    m->service_timer_ = u();
    m->guild_id_ = in.readInt();
    m->guild_name_ = in.readString();
    m->guild_position_ = in.readInt();
    m->realm_ = in.readInt();
    m->currnet_line_ = in.readUbyte();
    m->magic_count_ = u();
    m->ref_cd_time_ = u();
    m->blood_type_id_ = u();
    m->blood_item_id_ = u();
    m->blood_item_num_ = u();
    m->online_time_ = u();
    m->max_pass_stage_id_ = u();
    m->deploy_id_ = u();
    m->athletic_rank_ = u();
    m->slave_num_ = u();
    m->max_finish_main_task_id_ = u();
    m->current_task_id_ = u();
    m->current_stage_id_ = u();
    const uint32_t buffs = in.readCount(2 * R::kUint);
    for (uint32_t i = 0; i < buffs; ++i) {
        const auto id = static_cast<int>(in.readUint());
        m->buff_array_[id].buff_process_ = static_cast<int>(in.readUint());
    }
    const uint8_t created = in.readUbyte();
    if (in.isBad()) return nullptr;  // the connection reports it
    if (created == 1) m->is_new_create_ = true;
    return m;
}

void KzSceneController::on_enter_scene(korin::Packet& packet) {
    auto model = read_enter_scene(packet);
    if (!model) return;
    auto players = player_mng();
    if (players) players->set_player_owner_model(model);
    auto mng = kz_scene_mng();
    auto& seams = KzSceneSeams::instance();
    const bool reconnecting = KzSceneSeams::ask(KzNetHooks::instance().get_reconnect_flag);
    if (reconnecting) {
        auto shown = mng ? mng->get_current_scene() : nullptr;
        const int shown_id = shown ? shown->get_scene_id() : 0;
        if (shown_id != SCENE_ID_CROSS_PVP && shown_id != SCENE_ID_SPARRING &&
            !KzSceneSeams::ask(seams.is_team)) {
            if (players) players->clear_all_aoi_player();
            send_join_game();
            if (mng) {
                mng->pre_scene_id_ = model->scene_id_;
                mng->pre_player_model_list_.reset();
            }
            KzSceneSeams::call(seams.clear_teamdata);
            return;
        }
        KzSceneSeams::call(seams.clear_teamdata);
    }
    const auto login = login_record();
    if (LegacyCompat::is_loaded())
        platform().register_notification(model->player_account_.value_or("") + "S" + server_id_text(login));

    if (!ping_timer_)
        ping_timer_ = std::make_unique<KzKeepAlive>(PT_PING, [this](const korin::Packet&) { send_ping(); });
    ping_timer_->start(true);

    auto& store = engine::UserDefault::instance();
    store.setStringForKey("login" + (login ? login->account_ : std::string()) + server_id_text(login),
                          std::to_string(model->player_id_.value_or(0)));
    store.flush();

    const int scene_id = model->scene_id_.value_or(0);
    auto entry = [this, scene_id] {
        auto m = kz_scene_mng();
        if (!m) return;
        m->replay_scene(
            SCENE_GAME_CITY, [this] { send_join_game(); }, STAGE_TYPE_NORMAL, scene_id);
        current_scene_ = m->get_current_scene();
        prop_scene_ = &prop_scenes().get(scene_id);
    };
    if (model->is_new_create_) {
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->job = model->job_;
        seams.set_battle_bundle(bundle);
        if (mng) mng->replace_by_newbattle(FIRST_RES_ID);
        first_into_func_ = entry;
        if (LegacyCompat::is_loaded())
            platform().create_role_log(model->player_name_.value_or(""), server_id_text(login));
    } else {
        entry();
    }
}

void KzSceneController::send_ping() {
    auto& slot = KzSceneSeams::instance().send_ping_packet;
    if (slot) {
        slot();
        return;
    }
    if (g_socket()) g_socket()->send_msg(*Packet::create(PT_PING));
}

void KzSceneController::send_join_game() {
    KzNetHooks::set_wait();
    if (g_socket()) g_socket()->send_msg(*Packet::create(PT_JOIN_GAME));
}

void KzSceneController::on_join_game_end() {
    KzNetHooks::remove_wait();
    auto& seams = KzSceneSeams::instance();
    KzSceneSeams::call(seams.new_create_open_skill);
    KzSceneSeams::call(seams.set_reconnect_flag, false);
    if (auto mng = kz_scene_mng();
        mng && mng->get_current_scene() && mng->get_current_scene()->get_scene_type() == SCENE_TYPE_STAGE)
        KzSceneSeams::call(seams.set_onstagereconnect, true);
    KzSceneSeams::call(seams.recon_dispatcher);
    auto players = player_mng();
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    update_sdk_role_info(own && own->is_new_create_);
}

void KzSceneController::first_into_main_scene() {
    auto& seams = KzSceneSeams::instance();
    if (KzSceneSeams::ask(seams.get_onstagereconnect)) {
        if (auto mng = kz_scene_mng()) mng->return_game_scene();
        KzSceneSeams::call(seams.set_onstagereconnect, false);
        return;
    }
    if (first_into_func_) {
        auto entry = std::move(first_into_func_);
        first_into_func_ = nullptr;
        entry();
    }
}

void KzSceneController::update_sdk_role_info(bool new_create) {
    auto players = player_mng();
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    if (!own) return;
    const auto login = login_record();
    korin::ChannelRoleInfo role;
    role.serverID = server_id_text(login);
    role.serverName = login ? login->server_name_ : std::string();
    role.gameRoleName = own->player_name_.value_or("");
    role.gameRoleID = std::to_string(own->player_id_.value_or(0));
    role.gameRoleBalance = "";
    role.vipLevel = std::to_string(own->vip_.value_or(0));
    role.gameRoleLevel = std::to_string(own->level_.value_or(0));
    role.partyName = own->guild_name_.value_or("");
    korin::sdk::ChannelSdk::instance().updateRoleInfoWith(role, new_create);
}

void KzSceneController::get_all_npc() {
    if (g_socket()) g_socket()->send_msg(*Packet::create(PT_GET_ALL_NPC));
}

void KzSceneController::destroy() {
    if (ping_timer_) ping_timer_->stop();
    ping_timer_.reset();
    release();
}

void KzSceneController::release() {
    // The stage lists and chooser views arrive with the stage-list packets; the retained battle
    // animations are freed by the animation cache's own purge in release_session.
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzSceneController>(
        KzSceneController::MEMBER, KzPacketMethodTable<KzSceneController>()
                                       .on("on_enter_scene", &KzSceneController::on_enter_scene)
                                       .on("on_join_game_end", &KzSceneController::on_join_game_end));
    return true;
}();
const KzModuleRegistrar reg("legacy.Scene.KzSceneController", [] { return std::any{}; });
const KzModuleRegistrar reg_game("legacy.Scene.KzSceneGame", [] { return std::any{}; });
}  // namespace
