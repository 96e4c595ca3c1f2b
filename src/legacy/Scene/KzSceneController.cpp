/*
 * Turns the server's scene packets into player, partner and NPC models and answers entries and
 * teleports by having the scene manager switch scenes. Handlers are filed by name in a packet
 * method table, while town figures and result alerts reach the controller through two upcall
 * objects. A normal entry keeps a fixed order: the entry packet sets the own model, the town
 * loads, its callback sends the join request, and the end of the join lowers the reconnect flag.
 * Packets are read to the end and tested before stored state changes, so a short one is dropped
 * whole. Stage lists share one path, keyed by stage kind, that pairs a stored list with its
 * chooser.
 */
#include "src/legacy/Scene/KzSceneController.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/ChannelSdk.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzEliteCopyView.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzLoginModel.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

namespace {
// Looked up anew on each call, so no pointer is held across sessions. The result can be null and
// callers test it.
std::shared_ptr<KzPlayerMng> player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// The account and server of the running login; nullptr before the boot members are made.
std::shared_ptr<KzLoginModel> login_record() {
    auto login = kz_login_controller();
    return login ? login->login_model_ : nullptr;
}

// Whether the last reconnection happened inside a stage (the server put the character into
// the town meanwhile).
bool on_stage_reconnect() {
    // Raised by on_join_game_end while a stage is still on screen, and lowered by
    // first_into_main_scene and send_exit_stage. While it is up, players entering the view are
    // queued with the scene manager instead of being shown.
    auto login = kz_login_controller();
    return login && login->onstagereconnect_;
}

void set_on_stage_reconnect(bool flag) {
    if (auto login = kz_login_controller()) login->onstagereconnect_ = flag;
}

// Whether the link is being re-established after a drop.
bool reconnecting() {
    auto login = kz_login_controller();
    return login && login->get_reconnect_flag();
}

bool in_team() {
    auto team = kz_team_controller();
    return team && team->is_team();
}

std::string server_id_text(const std::shared_ptr<KzLoginModel>& login) {
    return login ? login->server_id_ : std::string();
}
}  // namespace

namespace {
// The result alerts of the top layer leave the stage through the session's scene controller.
class KzSessionStageExit final : public KzStageExit {
public:
    void send_exit_stage() override {
        if (auto self = kz_scene_controller()) self->send_exit_stage();
    }
};
}  // namespace

std::shared_ptr<KzSceneController> kz_scene_controller() {
    return KzSession::get<KzSceneController>(KzSceneController::MEMBER);
}

namespace {

// The town figures reach the controller of the running session; each call looks it up.
class KzSessionTownMoves final : public KzTownMoves {
public:
    void send_player_move(int column, int row) override {
        if (auto self = kz_scene_controller()) self->send_player_move(column, row);
    }
    void send_req_teleport_by_resid(int scene_id) override {
        if (auto self = kz_scene_controller()) self->send_req_teleport_by_resid(scene_id);
    }
    void open_stage_list(int scene_id) override {
        if (auto self = kz_scene_controller()) self->open_stage_list(scene_id);
    }
};

}  // namespace

// KzUpcall is given plain pointers, so the two objects are function statics that outlive the
// controller. A second controller installs the same objects again, and since they look up the
// session's controller per call, they hold no pointer to an old one.
KzSceneController::KzSceneController() {
    static KzSessionTownMoves moves;
    KzUpcall<KzTownMoves>::install(&moves);
    static KzSessionStageExit stage_exit;
    KzUpcall<KzStageExit>::install(&stage_exit);
}

KzSceneController::~KzSceneController() = default;

// Fields are read strictly in wire order. A read that is added, dropped or moved, or that changes
// its width, shifts every field after it without a compile error.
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
    // The job number doubles as the figure's res_id_.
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
    // The count is read together with the size of one entry, two uints, which must match the two
    // reads per turn of the loop. skill_num_ keeps the sent count, so a repeated id leaves fewer
    // list entries than it says.
    const uint32_t skills = in.readCount(2 * R::kUint);
    m->skill_num_ = static_cast<int>(skills);
    for (uint32_t i = 0; i < skills; ++i) {
        // The id gets its own statement because since C++17 the right side of an assignment is
        // evaluated first. Folding both reads into one line would take the level as the id and the
        // id as the level. The buff loop below does the same.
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
    // One test after the last read covers all the reads above. A null result makes on_enter_scene
    // stop before it touches the own model.
    if (in.isBad()) return nullptr;  // the connection reports it
    if (created == 1) m->is_new_create_ = true;
    return m;
}

// There are three ways through: a rejoin that keeps the scene shown, the opening battle for a new
// character with the town held back for later, or the town at once. The last two also start the
// ping timer and store the player id; the rejoin returns before that.
void KzSceneController::on_enter_scene(korin::Packet& packet) {
    auto model = read_enter_scene(packet);
    if (!model) return;
    auto players = player_mng();
    // Set before the ways part, so a rejoin in place also takes the server's new values.
    if (players) players->set_player_owner_model(model);
    auto mng = kz_scene_mng();
    if (reconnecting()) {
        auto shown = mng ? mng->get_current_scene() : nullptr;
        // With no scene shown the id is 0, which equals neither excepted scene, so a reconnection
        // outside a team still rejoins in place.
        const int shown_id = shown ? shown->get_scene_id() : 0;
        if (shown_id != SCENE_ID_CROSS_PVP && shown_id != SCENE_ID_SPARRING && !in_team()) {
            // The old view is emptied before the join request goes out, so players reported
            // afterwards start from a clean list.
            if (players) players->clear_all_aoi_player();
            send_join_game();
            if (mng) {
                // The manager is told which scene the server put the character in, and players
                // queued before the drop are discarded. The list pointer may therefore be null,
                // which on_player_leave tests before using it.
                mng->pre_scene_id_ = model->scene_id_;
                mng->pre_player_model_list_.reset();
            }
            if (auto team = kz_team_controller()) team->clear_teamdata();
            return;
        }
        // Reached by a reconnection that cannot rejoin in place, which then goes on like a normal
        // entry. The team data must not be cleared before in_team() is asked above, or a team
        // member would take the rejoin path.
        if (auto team = kz_team_controller()) team->clear_teamdata();
    }
    const auto login = login_record();
    // The name registered is the account, an S and the server id: account "abc" on server "12"
    // gives "abcS12".
    if (LegacyCompat::is_loaded())
        platform().register_notification(model->player_account_.value_or("") + "S" + server_id_text(login));

    // Made on the first entry and restarted on later ones. The callback holds a bare this, which
    // relies on the controller owning the timer, so the timer must not be handed to anything that
    // outlives the controller.
    if (!ping_timer_) {
        ping_timer_ = std::make_unique<KzKeepAlive>(PT_PING, [this](const korin::Packet&) { send_ping(); });
        ping_timer_->on_stall(KzNetHandler::link_stalled);
    }
    ping_timer_->start(true);

    auto& store = engine::UserDefault::instance();
    // The key joins the account and the server id: account "abc" on server "12" is stored under
    // "loginabc12". The value is the player id as text, "0" when the model has none.
    store.setStringForKey("login" + (login ? login->account_ : std::string()) + server_id_text(login),
                          std::to_string(model->player_id_.value_or(0)));
    store.flush();

    const int scene_id = model->scene_id_.value_or(0);
    // Held as a function because it runs either at once or after the opening battle. It therefore
    // copies the scene id and looks the manager up again when it runs. take_current_scene must
    // follow replay_scene, since it reads the scene the manager shows.
    auto entry = [this, scene_id] {
        auto m = kz_scene_mng();
        if (!m) return;
        m->replay_scene(
            SCENE_GAME_CITY, [this] { send_join_game(); }, STAGE_TYPE_NORMAL, scene_id);
        take_current_scene(scene_id);
    };
    // The bundle is put into the battle controller before the battle scene is started, so the
    // battle does not begin with an older bundle. The town entry, and with it the join request,
    // waits in first_into_func_ until first_into_main_scene runs it.
    if (model->is_new_create_) {
        auto bundle = std::make_shared<KzBattleBundle>();
        bundle->job = model->job_;
        if (auto battle = kz_battle_controller()) battle->bundle_ = bundle;
        if (mng) mng->replace_by_newbattle(FIRST_RES_ID);
        first_into_func_ = entry;
        if (LegacyCompat::is_loaded())
            platform().create_role_log(model->player_name_.value_or(""), server_id_text(login));
    } else {
        entry();
    }
}

void KzSceneController::send_ping() {
    // The login controller sends the ping when there is one; the bare packet below is the
    // fallback.
    if (auto login = kz_login_controller()) {
        login->send_ping_packet();
        return;
    }
    if (g_socket()) g_socket()->send_msg(*Packet::create(PT_PING));
}

void KzSceneController::send_join_game() {
    // on_join_game_end takes this overlay away again.
    show_wait_overlay();
    if (g_socket()) g_socket()->send_msg(*Packet::create(PT_JOIN_GAME));
}

void KzSceneController::on_join_game_end() {
    remove_wait_overlay();
    if (auto guide = kz_new_guide()) guide->new_create_open_skill();
    auto login = kz_login_controller();
    // Lowered before the steps below, so whatever asks reconnecting() from here on sees a normal
    // session.
    if (login) login->set_reconnect_flag(false);
    // A stage-type scene at this point means the rejoin kept the stage on screen, because a normal
    // entry sends its join request from the town's loading callback.
    if (auto mng = kz_scene_mng();
        mng && mng->get_current_scene() && mng->get_current_scene()->get_scene_type() == SCENE_TYPE_STAGE)
        set_on_stage_reconnect(true);
    if (login) login->recon_dispatcher();
    auto players = player_mng();
    // The conditional yields a temporary shared_ptr whose life the reference extends, so the model
    // stays alive until the end of the method. With no manager it is simply null.
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    update_sdk_role_info(own && own->is_new_create_);
}

void KzSceneController::first_into_main_scene() {
    // The stage flag wins over a stored entry: the server already has the character in the town,
    // so the town is just brought back. A function waiting in first_into_func_ is left untouched
    // on this path.
    if (on_stage_reconnect()) {
        if (auto mng = kz_scene_mng()) mng->return_game_scene();
        set_on_stage_reconnect(false);
        return;
    }
    if (first_into_func_) {
        // Moved out and cleared before the call, so the entry runs once, and a function it might
        // store meanwhile is not wiped afterwards. The explicit nullptr is needed because a
        // moved-from std::function has an unspecified state.
        auto entry = std::move(first_into_func_);
        first_into_func_ = nullptr;
        entry();
    }
}

void KzSceneController::update_sdk_role_info(bool new_create) {
    auto players = player_mng();
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    // Without an own model nothing is reported. Further gaps do not stop the report: without a
    // login record the server fields go out empty, and a missing id, vip or level goes out as "0".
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

namespace {

const utility::Trace log_scene("[KzSceneController]");
using R = korin::PacketReader;

void send(const korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

void send_type(uint16_t type) {
    send(*Packet::create(type));
}

std::shared_ptr<KzScene> shown_scene() {
    auto mng = kz_scene_mng();
    return mng ? mng->get_current_scene() : nullptr;
}

bool town_shown() {
    auto scene = shown_scene();
    return scene && scene->get_scene_type() == SCENE_TYPE_NORMAL;
}

// The record of a scene id; nullptr for an id without one.
const KzSceneRecord* record_of(int scene_id) {
    // The table throws for an unknown id. Turning that into null lets handlers deal with a scene
    // id sent by the server without an exception leaving them. The pointer refers into the record
    // table and is not owned by the caller.
    try {
        return &prop_scenes().get(scene_id);
    } catch (const std::exception&) {
        return nullptr;
    }
}

struct AttrPair {
    uint16_t code = 0;
    int value = 0;
};
// Must match the two reads per pair in read_pairs; a field added there has to be added here as
// well.
constexpr size_t kPairBytes = R::kUshort + R::kInt;

// A counted list of (ushort code, int value) pairs whose count came as a ubyte.
std::vector<AttrPair> read_pairs(korin::PacketReader& in) {
    // A ubyte count allows at most 255 pairs. The reader's state is not tested here, so a caller
    // must check isBad() before it applies the pairs.
    std::vector<AttrPair> pairs(in.checkCount(in.readUbyte(), kPairBytes));
    for (auto& pair : pairs) {
        pair.code = in.readUshort();
        pair.value = in.readInt();
    }
    return pairs;
}

std::shared_ptr<KzPlayer> player_figure(const std::shared_ptr<KzMapFigure>& figure) {
    // Null comes back both for a missing figure and for a node that is not a KzPlayer, so callers
    // need a single test.
    return figure ? std::dynamic_pointer_cast<KzPlayer>(figure->get_figure_node()) : nullptr;
}

}  // namespace

void KzSceneController::take_current_scene(int scene_id) {
    // Call this after the manager has switched, or current_scene_ would still be the old scene. An
    // id without a record leaves prop_scene_ null, and the figure code then falls back to the
    // figure's own scene height.
    current_scene_ = shown_scene();
    prop_scene_ = record_of(scene_id);
}

// ---- teleports, area of interest, movement ----

void KzSceneController::send_req_teleport_by_resid(int scene_id) {
    auto world_map = kz_worldmap_controller();
    // A missing world map controller counts as a locked scene. The check comes before the overlay,
    // so a refused teleport does not leave the player waiting. A scene without an overview row is
    // named by its number, for example "7还未开启" for id 7.
    if (!world_map || !world_map->is_scene_access(scene_id)) {
        const auto* row = prop_scene_overview().get(scene_id);
        show_floating_message((row ? row->name : std::to_string(scene_id)) + "还未开启");
        return;
    }
    show_wait_overlay();
    auto packet = Packet::create(PT_REQ_TELEPORT_BY_RESID);
    packet->writeUint(static_cast<uint32_t>(scene_id));
    send(*packet);
}

void KzSceneController::on_ntf_teleport(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const auto scene_id = static_cast<int>(in.readUint());
    const auto column = static_cast<int>(in.readUint());
    const auto row = static_cast<int>(in.readUint());
    in.readUbyte();  // teleport mode, not used
    if (in.isBad()) return;
    const KzSceneRecord* record = record_of(scene_id);
    if (!record) {
        // Nowhere to go: the scene shown stays, and the wait overlay ends on its own.
        engine::log("[ERR] [KzSceneController] ST_NTF_TELEPORT to scene " + std::to_string(scene_id) +
                    " without a record dropped");
        return;
    }
    // The own position is moved to the target tile before the switch, so the new scene is built
    // with the new position rather than the old one.
    if (auto players = player_mng()) players->update_owner_position(column, row);
    auto mng = kz_scene_mng();
    if (!mng) return;
    if (record->scene_type == SCENE_TYPE_STAGE) {
        // The team rule is set from a teammate count of 2 upwards; a team with a count of 1 leaves
        // the battle controller's bundle as it is. As at entry, the bundle has to be in place
        // before the battle scene starts.
        if (auto team = kz_team_controller(); team && team->is_team() && team->get_teammate_num() > 1) {
            auto bundle = std::make_shared<KzBattleBundle>();
            bundle->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM};
            if (auto battle = kz_battle_controller()) battle->bundle_ = bundle;
        }
        // The battle field confirms the teleport itself once it has loaded.
        mng->replace_by_newbattle(scene_id);
    } else {
        // The town confirms the teleport from its loading callback, not at once. The callback
        // captures nothing and looks the controller up when it runs, so it does nothing if the
        // session has none by then.
        mng->replay_scene(
            SCENE_GAME_CITY,
            [] {
                if (auto self = kz_scene_controller()) self->send_ntf_teleport_complete();
            },
            STAGE_TYPE_NORMAL, scene_id);
    }
    // Common to both branches, and placed after them so that the scene and the record taken belong
    // to the target.
    take_current_scene(scene_id);
}

void KzSceneController::send_ntf_teleport_complete() {
    show_wait_overlay();
    auto packet = Packet::create(PT_NTF_TELEPORT_COMPLETE);
    // The field is unsigned, so -3 travels as 4294967293 (0xFFFFFFFD).
    packet->writeUint(static_cast<uint32_t>(-3));
    send(*packet);
}

void KzSceneController::send_player_move(int column, int row, uint32_t move_type) {
    auto packet = Packet::create(PT_PLAYER_MOVE);
    // Both tile numbers are cast to unsigned, so callers must pass zero or more: a column of -1
    // would go out as 4294967295. No overlay is shown, so walking is not held up by the network.
    packet->writeUint(static_cast<uint32_t>(column));
    packet->writeUint(static_cast<uint32_t>(row));
    packet->writeUint(move_type);
    send(*packet);
}

// The layout differs from the own character's entry packet, for instance the speed is a ubyte here
// and a ushort there. A change to one reader therefore does not carry over to the other.
std::shared_ptr<KzPlayerModel> KzSceneController::read_enter_aoi(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto m = std::make_shared<KzPlayerModel>();
    auto u = [&in] { return static_cast<int>(in.readUint()); };
    m->objid_ = u();
    m->x_ = u();
    m->y_ = u();
    m->player_id_ = u();
    m->level_ = in.readUbyte();
    m->speed_ = in.readUbyte();
    // Every other player is shown at full health, whatever the server reports.
    in.readInt();
    // Both health values are read and dropped to keep the reader in step. Without these reads the
    // title would be filled from the first of them.
    in.readInt();
    m->hp_ = AOI_PLAYER_HP;
    m->max_hp_ = AOI_PLAYER_HP;
    m->achieve_title_ = in.readInt();
    m->cloth_ = in.readInt();
    m->horse_ = in.readInt();
    m->weapon_upgrade_ = in.readUbyte();
    m->cloth_upgrade_ = in.readUbyte();
    m->athletic_rank_ = u();
    m->team_id_ = u();
    m->sex_ = in.readUbyte();
    // One number serves as sn_, res_id_ and job_ of another player.
    const int model = u();
    m->sn_ = model;
    m->res_id_ = model;
    m->job_ = model;
    m->player_name_ = in.readString();
    m->guild_name_ = in.readString();
    // Older servers end the message before the combat power.
    m->gs_ = in.remaining() == 0 ? 0 : u();
    // The last field is read only when bytes remain, so a message that ends before it still passes
    // this test, while one cut off earlier gives null.
    if (in.isBad()) return nullptr;
    return m;
}

// A reported player ends up in one of three states: queued with the scene manager, known by its
// model alone, or known and shown with a figure.
void KzSceneController::on_player_enter_aoi(korin::Packet& packet) {
    auto model = read_enter_aoi(packet);
    if (!model) return;
    auto mng = kz_scene_mng();
    auto scene = shown_scene();
    // The town's view does not fit the screen in these cases, so the model is queued and neither
    // stored with the player manager nor given a figure.
    if (on_stage_reconnect() || (scene && scene->get_scene_id() == SCENE_ID_CROSS_PVP)) {
        if (mng) mng->add_aoiplayer_model(model);
        return;
    }
    auto players = player_mng();
    if (!players) return;
    // Stored before the tests for a figure, so a player reported while the town is loading is
    // still known to the manager.
    players->add_other_player_model(model);
    auto* stage = KzUpcall<KzWorldStage>::get();
    // aoi_lock_ starts out true, so a scene that has not released it gets no figures from here,
    // and neither does a scene that is not a town.
    if (!stage || !scene || scene->get_scene_type() != SCENE_TYPE_NORMAL || scene->aoi_lock_) return;
    auto figure = player_figure(stage->make_player_figure(model));
    if (!figure) return;
    // The record's height is preferred; the figure's own scene height steps in when the scene has
    // no record. on_player_move chooses the same way, and the two must agree for depth and
    // position to fit the same map.
    const double height = prop_scene_ ? static_cast<double>(prop_scene_->height) : figure->scene_height();
    players->add_other_player(figure, map_depth_z_order(height, figure->get_point_positionY()));
    if (model->team_id_ > 0) figure->add_teamlogo(model->team_id_);
}

void KzSceneController::on_player_move(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const auto objid = static_cast<int>(in.readUint());
    in.readUint();  // object type, not used
    const auto column = static_cast<double>(in.readUint());
    const auto row = static_cast<double>(in.readUint());
    if (in.isBad()) return;
    auto players = player_mng();
    if (!players) return;
    const auto& own = players->get_player_owner_model();
    // Reports about the own character end here, so the packet moves other players' figures and
    // cannot pull the own one to an older tile.
    if (own && own->objid_ == objid) return;
    auto figure = player_figure(players->get_player_by_objid(objid));
    if (!figure) {
        log_scene("on_player_move, no figure of object " + std::to_string(objid));
        return;
    }
    const double height = prop_scene_ ? static_cast<double>(prop_scene_->height) : figure->scene_height();
    // Tiles become pixels first and the lower left corner's offset is added afterwards. The row
    // conversion needs the map height because map pixels count upwards from the bottom edge. The
    // target is handed over as a path with a single point.
    const LegacyPoint to{KzTileUtil::changeX_to_pixs(column) + g_pos_leftBottom.x,
                         KzTileUtil::changeY_to_pixs(row, height) + g_pos_leftBottom.y};
    figure->move_to(std::vector<LegacyPoint>{to});
}

void KzSceneController::on_player_leave(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const auto objid = static_cast<int>(in.readUint());
    if (in.isBad()) return;
    auto players = player_mng();
    if (!players) return;
    const auto& own = players->get_player_owner_model();
    if (own && own->objid_ == objid) return;
    // Done before the figure is looked for, because a queued player has none. Otherwise the early
    // return below would leave someone who has gone in the queue.
    if (auto mng = kz_scene_mng(); mng && mng->pre_player_model_list_) mng->delete_aoiplayer_model(objid);
    // Fetched before the removal, since the manager could not find it by id afterwards. The local
    // pointer keeps the figure alive until its node has been destroyed and taken from its parent.
    auto figure = players->get_player_by_objid(objid);
    players->remove_player_by_objid(objid);
    auto node = figure ? figure->get_figure_node() : nullptr;
    if (!node) {
        log_scene("on_player_leave, no figure of object " + std::to_string(objid));
        return;
    }
    node->destroy();
    node->remove_from_parent();
}

// ---- values, partners, NPCs, level-up ----

void KzSceneController::on_set_nval(korin::Packet& packet) {
    korin::PacketReader in(packet);
    in.readUint();  // object id, not used
    const auto pairs = read_pairs(in);
    if (in.isBad()) return;
    auto players = player_mng();
    // A copy of the shared pointer, not a reference: set_val can run callbacks, and the model must
    // survive the loop even if one of them replaces the own model. The values go to the own
    // character whatever object id the packet carried.
    auto own = players ? players->get_player_owner_model() : nullptr;
    if (!own) return;
    for (const auto& [code, value] : pairs) own->set_val(code, value);
}

void KzSceneController::on_set_val(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const auto objid = static_cast<int>(in.readUint());
    const uint16_t code = in.readUshort();
    const int value = in.readInt();
    if (in.isBad()) return;
    auto players = player_mng();
    if (!players) return;
    // The general lookup comes first and the own model is tried on a miss. A value for an object
    // known to neither is dropped without a log line.
    auto model = players->get_player_model_by_objid(objid);
    if (!model) {
        const auto& own = players->get_player_owner_model();
        if (own && own->objid_ == objid) model = own;
    }
    if (model) model->set_val(code, value);
}

// Works in two passes: the packet is read into local entries, then the entries are applied and
// handed to the player manager. At the end the main partner's experience and GS are tied to the
// layers.
void KzSceneController::on_all_partner_nval(korin::Packet& packet) {
    struct Entry {
        std::shared_ptr<KzPlayerModel> model;
        std::vector<AttrPair> pairs;
        std::vector<KzPlayerModel::Soul> souls;
    };
    // The fixed part of an entry: six uints, three ubytes, a string and two counts.
    constexpr size_t kEntryBytes = 6 * R::kUint + 3 * R::kUbyte + R::kString + 2 * R::kUbyte;
    // Matches the four reads per soul in the inner loop below.
    constexpr size_t kSoulBytes = 4 * R::kUint;
    // The whole list is read before anything is applied: a malformed packet changes nothing.
    korin::PacketReader in(packet);
    std::vector<Entry> entries(in.checkCount(in.readUbyte(), kEntryBytes));
    for (auto& e : entries) {
        e.model = std::make_shared<KzPlayerModel>();
        auto& m = *e.model;
        m.partner_id_ = static_cast<int>(in.readUint());
        m.player_id_ = static_cast<int>(in.readUint());
        m.player_name_ = in.readString();
        m.res_id_ = static_cast<int>(in.readUint());
        m.sn_ = static_cast<int>(in.readUint());
        m.job_ = in.readUbyte();
        m.momentum_ = in.readUbyte();
        in.readUint();  // skill, not used
        // Any value other than 1 is stored as 0, so is_role_ stays a plain yes or no.
        m.is_role_ = in.readUbyte() == 1 ? 1 : 0;
        // A partner's values must never reach the own character's callbacks.
        m.is_partner_ = true;
        e.pairs = read_pairs(in);
        e.souls.resize(in.checkCount(in.readUbyte(), kSoulBytes));
        for (auto& soul : e.souls) {
            soul.soul_index_ = static_cast<int>(in.readUint());
            soul.soul_id_ = static_cast<int>(in.readUint());
            soul.soul_level_ = static_cast<int>(in.readUint());
            soul.soul_exp_ = static_cast<int>(in.readUint());
        }
    }
    if (in.isBad()) return;
    auto players = player_mng();
    if (!players) return;
    for (auto& e : entries) {
        // The marker is_partner_ was set while reading, before the first set_val. Moving that
        // assignment below this loop would let partner values pass as those of the own character.
        for (const auto& [code, value] : e.pairs) e.model->set_val(code, value);
        e.model->soul_list_ = std::move(e.souls);
        // The row's ResId replaces the model id from the packet, which was read as a fallback. The
        // lookup key is sn_, not the partner id.
        if (const auto* row = propMonPartner().get(e.model->sn_.value_or(0))) {
            e.model->res_id_ = static_cast<int>(row->ResId);
        } else {
            log_scene("on_all_partner_nval, no propMonPartner row " +
                      std::to_string(e.model->sn_.value_or(0)) + ", the packet's model id stays");
        }
        // Handed over last, when values, souls and model id are in place, so the manager does not
        // receive a half-filled partner.
        players->add_partner_model(e.model->partner_id_.value_or(0), e.model);
    }
    auto layers = kz_layer_mng();
    if (layers) layers->update_exp_progress();
    // The experience bar is refreshed above even without a main partner; the registrations and the
    // GS display need one.
    auto main = players->get_main_partner_model();
    if (!main) return;
    if (auto dispacher = KzSession::get<KzDispacher>("KzDispacher")) {
        const int pid = main->partner_id_.value_or(0);
        // Captures nothing and looks the layers up on each run, because the dispatcher keeps it
        // beyond this call.
        auto exp_bar = [](int) {
            if (auto l = kz_layer_mng()) l->update_exp_progress();
        };
        dispacher->registe_partner_dispacher(pid, KzAttrCode::EXP, exp_bar);
        dispacher->registe_partner_dispacher(pid, KzAttrCode::LEVEL_UP_EXP, exp_bar);
        dispacher->registe_partner_dispacher(pid, KzAttrCode::GS, [](int value) {
            if (auto l = kz_layer_mng()) l->update_ui_gs_value(value);
        });
    }
    // The registered callback serves later changes, so the present GS value has to be pushed once
    // by hand; a missing one shows as 0.
    if (layers) layers->update_ui_gs_value(main->get_gs().value_or(0));
}

void KzSceneController::on_partner_val(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const auto partner_id = static_cast<int>(in.readUint());
    const uint16_t code = in.readUshort();
    const int value = in.readInt();
    if (in.isBad()) return;
    auto players = player_mng();
    auto model = players ? players->get_partner_model(partner_id) : nullptr;
    // An unknown partner is logged and the value is lost; no model is created for it, since the
    // full list is what brings partners in.
    if (!model) {
        log_scene("on_partner_val, no partner " + std::to_string(partner_id));
        return;
    }
    model->set_val(code, value);
}

void KzSceneController::on_all_npc(korin::Packet& packet) {
    struct Entry {
        int objid = 0, id = 0, type = 0, level = 0, realm = 0, x = 0, y = 0;
        std::string head, res, name, title;
    };
    // Four uints (objid, id, x, y), four strings (head, res, name, title) and three ubytes (type,
    // level, realm). Keep it in step with the reads in the loop.
    constexpr size_t kEntryBytes = 4 * R::kUint + 4 * R::kString + 3 * R::kUbyte;
    korin::PacketReader in(packet);
    std::vector<Entry> entries(in.checkCount(in.readUbyte(), kEntryBytes));
    for (auto& e : entries) {
        e.objid = static_cast<int>(in.readUint());
        e.id = static_cast<int>(in.readUint());
        e.head = in.readString();
        e.res = in.readString();
        e.type = in.readUbyte();
        e.name = in.readString();
        e.title = in.readString();
        e.level = in.readUbyte();
        e.realm = in.readUbyte();
        e.x = static_cast<int>(in.readUint());
        e.y = static_cast<int>(in.readUint());
    }
    if (in.isBad()) return;
    auto players = player_mng();
    if (!players) return;
    // Comes after the isBad() test, so a malformed packet leaves the present NPCs standing.
    // Without a reconnection nothing is cleared, and the entries are merged into the stored
    // models.
    if (reconnecting()) players->clear_all_npc();
    remove_wait_overlay();
    for (const auto& e : entries) {
        // A stored record keeps the quests the quest controller gave it.
        auto model = players->get_npc_model_by_id(e.id);
        if (!model) model = std::make_shared<KzNpcModel>();
        model->objid_ = e.objid;
        model->id_ = e.id;
        model->head_res_ = e.head;
        model->npc_res_ = e.res;
        model->npc_type_ = e.type;
        model->npc_name_ = e.name;
        model->titile_ = e.title;
        model->level_ = e.level;
        model->realm_ = e.realm;
        model->x_ = e.x;
        model->y_ = e.y;
        // The default model stays when propNpc has no row, when the row's scene has no record, or
        // when that record does not list the NPC. In the first case scene_id_ is not written
        // either, so a stored model keeps its earlier one.
        model->res_id_ = DEFAULT_NPC_MODEL;
        if (const auto* row = propNpc().get(e.id)) {
            model->scene_id_ = static_cast<int>(row->SceneId);
            if (const KzSceneRecord* town = record_of(static_cast<int>(row->SceneId))) {
                for (const auto& npc : town->npc) {
                    // The first entry with the NPC's id supplies the model number; later
                    // duplicates are not looked at.
                    if (npc.id != e.id) continue;
                    model->res_id_ = static_cast<int>(npc.kid);
                    break;
                }
            }
        } else {
            log_scene("on_all_npc, no propNpc row " + std::to_string(e.id));
        }
        players->add_npc(model);
    }
    auto quests = kz_quest_controller();
    // When check_findnpc_quest() answers true the main quest is not started on top. This runs
    // after the loop, so the quest code finds the NPCs already added.
    if (!quests || quests->check_findnpc_quest()) return;
    const auto& own = players->get_player_owner_model();
    // A missing level counts as 0 and so lies below the limit. The level that equals
    // AUTO_MAIN_QUEST_LEVEL no longer starts the quest by itself, and nothing starts outside a
    // town.
    if (own && own->level_.value_or(0) < AUTO_MAIN_QUEST_LEVEL && town_shown()) quests->do_main_quest();
}

void KzSceneController::on_level_up(korin::Packet& packet) {
    korin::PacketReader in(packet);
    in.readUint();  // the level; it arrives as an attribute value
    if (in.isBad()) return;
    if (auto guide = kz_new_guide()) guide->levelup_and_opensys();
    auto players = player_mng();
    // Without an own figure on screen the effect is skipped, but the channel SDK is still told of
    // the new state.
    if (auto figure = player_figure(players ? players->get_player_owner() : nullptr))
        figure->do_levelup_effect();
    update_sdk_role_info(false);
}

void KzSceneController::get_all_npc() {
    send_type(PT_GET_ALL_NPC);
}

// ---- stage entry and exit ----

bool KzSceneController::check_enter_stage(int stage_id) {
    auto team = kz_team_controller();
    // Outside a team this check lets any stage pass. Inside one the stage's team rule is tested
    // before the leader rule, so a member sees the message about the stage first. A stage without
    // a propStage row skips the first rule but still needs the leader.
    if (!team || !team->is_team()) return true;
    const auto* row = propStage().get(stage_id);
    if (row && !stage_allows_team(*row)) {
        show_floating_message("此副本不可组队战斗");
        return false;
    }
    if (!team->is_team_leader()) {
        show_floating_message("只有队长才可以进入战斗");
        return false;
    }
    return true;
}

void KzSceneController::send_enter_stage(int stage_id, std::optional<int> companion_id) {
    // Tested before the overlay is shown, so a refusal leaves the screen usable.
    if (!check_enter_stage(stage_id)) return;
    show_wait_overlay();
    auto packet = Packet::create(PT_ENTER_STAGE);
    packet->writeUint(static_cast<uint32_t>(stage_id));
    // No companion is sent as 0, so the packet has the same length either way.
    packet->writeUint(static_cast<uint32_t>(companion_id.value_or(0)));
    send(*packet);
}

void KzSceneController::send_money_tree_enter() {
    send_type(PT_MONEY_TREE_ENTER);
}

void KzSceneController::send_exit_stage() {
    // Captures nothing, because the login controller may keep it after this call has returned. It
    // also lowers the stage flag, so a later first_into_main_scene does not bring the town back a
    // second time.
    auto back_to_town = [] {
        if (auto mng = kz_scene_mng()) mng->return_game_scene();
        set_on_stage_reconnect(false);
    };
    if (on_stage_reconnect()) {
        // The server put the character into the town during the rejoin.
        back_to_town();
        return;
    }
    show_wait_overlay();
    send_type(PT_EXIT_STAGE);
    // Left with the login controller for a reconnection: the exit request may be lost with the
    // link, and the town must still be reached.
    if (auto login = kz_login_controller()) login->add_recon_action(back_to_town);
}

void KzSceneController::on_stage_exit_err() {
    // A failed exit still brings the town back on screen, so the player is not held in the stage.
    if (auto mng = kz_scene_mng()) mng->return_game_scene();
}

// ---- stage lists ----

KzStageList& KzSceneController::stage_list_of(KzStageKind kind) {
    // There is no default label, so a compiler can warn when a kind is added without a case. The
    // return after the switch serves values outside the enum. The result is a reference, and
    // on_stage_list stores through it.
    switch (kind) {
        case KzStageKind::NORMAL:
            return stage_list_;
        case KzStageKind::ELITE:
            return elite_stage_list_;
        case KzStageKind::MW:
            return mw_stage_list_;
        case KzStageKind::BF:
            return bf_stage_list_;
        case KzStageKind::TANGSHENG:
            return tangsheng_stage_list_;
        case KzStageKind::QISHIER:
            return qishier_stage_list_;
    }
    return stage_list_;
}

std::shared_ptr<KzStageChooser>& KzSceneController::stage_view_of(KzStageKind kind) {
    // Has to pair each kind with the view that belongs to the list in stage_list_of; a mismatch
    // would show one kind's stages in another's chooser.
    switch (kind) {
        case KzStageKind::NORMAL:
            return normal_copy_view_;
        case KzStageKind::ELITE:
            return elite_stage_view_;
        case KzStageKind::MW:
            return mw_stage_view_;
        case KzStageKind::BF:
            return bf_stage_view_;
        case KzStageKind::TANGSHENG:
            return tangsheng_stage_view_;
        case KzStageKind::QISHIER:
            return qishier_stage_view_;
    }
    return normal_copy_view_;
}

void KzSceneController::request_stage_list(KzStageKind kind, std::optional<int> scene_id) {
    show_wait_overlay();
    auto packet = Packet::create(stage_kind_info(kind).request);
    // The scene id is written only when given. The normal list is asked for by scene, while the
    // other kinds pass nothing and send the bare request type.
    if (scene_id) packet->writeUint(static_cast<uint32_t>(*scene_id));
    send(*packet);
}

void KzSceneController::open_stage_view(KzStageKind kind, std::optional<int> scene_id) {
    // The request goes first, so the reply always finds the chooser made.
    request_stage_list(kind, scene_id);
    // A town's dungeon entrance, a city of the world map and a quest's normal stage open the
    // town's chooser; the limited stage kinds and a quest's elite or devil stage their own.
    std::shared_ptr<KzStageChooser> view;
    // The normal chooser carries a title for its scene, with 0 passed when no scene is given. The
    // other kinds share one view class and differ by the view type from stage_kind_info.
    if (kind == KzStageKind::NORMAL) {
        auto normal = KzBattleCopyView::create();
        if (normal) normal->set_normalcopy_title(scene_id.value_or(0));
        view = normal;
    } else {
        view = KzEliteCopyView::create(stage_kind_info(kind).view_type);
    }
    // Returning before the assignment keeps an earlier chooser of this kind in its slot.
    if (!view) {
        log_scene(std::string("no ") + stage_kind_info(kind).name + " chooser to open");
        return;
    }
    // Stored before show(), so a list that arrives can be passed on. It takes the place of an
    // earlier chooser of the same kind.
    stage_view_of(kind) = view;
    view->show();
}

void KzSceneController::on_stage_list(KzStageKind kind, korin::Packet& packet) {
    // Removed before the list is read, so even a malformed reply ends the wait.
    remove_wait_overlay();
    auto list = read_stage_list(packet);
    // The list stored earlier and the chooser's content stay as they were.
    if (!list) {
        engine::log(std::string("[ERR] [KzSceneController] short or malformed ") +
                    stage_kind_info(kind).name + " stage list dropped");
        return;
    }
    auto& stored = stage_list_of(kind);
    stored = std::move(*list);
    // The list is stored above whether or not a chooser exists. The local copy of the pointer
    // keeps the chooser alive during the call, even if its slot is reset meanwhile.
    if (auto view = stage_view_of(kind)) view->set_stage_list(stored);
}

void KzSceneController::open_stage_list(int scene_id) {
    open_stage_view(KzStageKind::NORMAL, scene_id);
}
void KzSceneController::open_elite_stage_view() {
    open_stage_view(KzStageKind::ELITE, std::nullopt);
}
void KzSceneController::open_mw_stage_view() {
    open_stage_view(KzStageKind::MW, std::nullopt);
}
void KzSceneController::open_bf_stage_view() {
    open_stage_view(KzStageKind::BF, std::nullopt);
}
void KzSceneController::open_tangsheng_stage_view() {
    open_stage_view(KzStageKind::TANGSHENG, std::nullopt);
}
void KzSceneController::open_qishier_stage_view() {
    open_stage_view(KzStageKind::QISHIER, std::nullopt);
}
// This and the similar methods below ask for a list without opening a chooser. The reply takes the
// same path as for an opened one, so a chooser still in its slot is refreshed too.
void KzSceneController::get_stage_list(int scene_id) {
    request_stage_list(KzStageKind::NORMAL, scene_id);
}
void KzSceneController::get_elite_stage_list() {
    request_stage_list(KzStageKind::ELITE, std::nullopt);
}
void KzSceneController::get_mw_stage_list() {
    request_stage_list(KzStageKind::MW, std::nullopt);
}
void KzSceneController::get_bf_stage_list() {
    request_stage_list(KzStageKind::BF, std::nullopt);
}
void KzSceneController::get_tangsheng_stage_list() {
    request_stage_list(KzStageKind::TANGSHENG, std::nullopt);
}
void KzSceneController::get_qishier_stage_list() {
    request_stage_list(KzStageKind::QISHIER, std::nullopt);
}
// This and the handlers below supply the kind, which on_stage_list does not read from the packet
// but needs to pick the list and the view.
void KzSceneController::on_stage_list_by_resid(korin::Packet& p) {
    on_stage_list(KzStageKind::NORMAL, p);
}
void KzSceneController::on_elite_stage_list(korin::Packet& p) {
    on_stage_list(KzStageKind::ELITE, p);
}
void KzSceneController::on_mw_stage_list(korin::Packet& p) {
    on_stage_list(KzStageKind::MW, p);
}
void KzSceneController::on_battlefield_stage_list(korin::Packet& p) {
    on_stage_list(KzStageKind::BF, p);
}
void KzSceneController::on_tangsheng_stage_list(korin::Packet& p) {
    on_stage_list(KzStageKind::TANGSHENG, p);
}
void KzSceneController::on_qishier_stage_list(korin::Packet& p) {
    on_stage_list(KzStageKind::QISHIER, p);
}

void KzSceneController::forget_stage_lists() {
    // The kinds are listed by hand. One that is missing here would carry its list and chooser over
    // into the next scene, as release() relies on this method too.
    for (auto kind : {KzStageKind::NORMAL, KzStageKind::ELITE, KzStageKind::MW, KzStageKind::BF,
                      KzStageKind::TANGSHENG, KzStageKind::QISHIER}) {
        stage_list_of(kind).clear();
        stage_view_of(kind).reset();
    }
}

// ---- life cycle ----

void KzSceneController::destroy() {
    // Stopped before it is dropped, so no ping callback is left pointing at this controller. A
    // later entry finds ping_timer_ null and makes a new one.
    if (ping_timer_) ping_timer_->stop();
    ping_timer_.reset();
    KzBattleAnimationMng::free_all();
    forget_stage_lists();
}

void KzSceneController::release() {
    // The ping timer keeps running across scene changes.
    KzBattleAnimationMng::free_all();
    forget_stage_lists();
}

namespace {
using C = KzSceneController;
// The variable exists to run this lambda during static initialisation, which files the controller
// with the session. The strings are the names handlers are looked up by, so renaming a method must
// leave its string as it is, and a new handler needs its own entry.
const bool filed = [] {
    KzSession::file_member<KzSceneController>(
        KzSceneController::MEMBER, KzPacketMethodTable<KzSceneController>()
                                       .on("on_enter_scene", &C::on_enter_scene)
                                       .on("on_join_game_end", &C::on_join_game_end)
                                       .on("on_ntf_teleport", &C::on_ntf_teleport)
                                       .on("on_player_enter_aoi", &C::on_player_enter_aoi)
                                       .on("on_player_move", &C::on_player_move)
                                       .on("on_player_leave", &C::on_player_leave)
                                       .on("on_all_npc", &C::on_all_npc)
                                       .on("on_all_mon", &C::on_all_mon)
                                       .on("on_all_exit", &C::on_all_exit)
                                       .on("on_set_val", &C::on_set_val)
                                       .on("on_set_nval", &C::on_set_nval)
                                       .on("on_all_partner_nval", &C::on_all_partner_nval)
                                       .on("on_partner_val", &C::on_partner_val)
                                       .on("on_level_up", &C::on_level_up)
                                       .on("on_stage_list_by_resid", &C::on_stage_list_by_resid)
                                       .on("on_elite_stage_list", &C::on_elite_stage_list)
                                       .on("on_mw_stage_list", &C::on_mw_stage_list)
                                       .on("on_tangsheng_stage_list", &C::on_tangsheng_stage_list)
                                       .on("on_qishier_stage_list", &C::on_qishier_stage_list)
                                       .on("on_battlefield_stage_list", &C::on_battlefield_stage_list)
                                       .on("on_stage_exit_err", &C::on_stage_exit_err));
    return true;
}();
// Both module names are registered with a maker that returns an empty any, so loading them yields
// no object; the controller itself comes from the session member filed above.
const KzModuleRegistrar reg("legacy.Scene.KzSceneController", [] { return std::any{}; });
const KzModuleRegistrar reg_game("legacy.Scene.KzSceneGame", [] { return std::any{}; });
}  // namespace
