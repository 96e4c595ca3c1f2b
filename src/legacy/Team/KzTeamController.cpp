/*
 * Sends team requests to the game server and turns its messages into the record of the own team,
 * the logos over the figures and the open views. The send methods leave my_team_ as it is; the
 * server's messages change it, and the views are redrawn afterwards. A handler that reads a
 * message tests isBad() before it changes state, so a message cut short has no effect. Callbacks
 * that run later look the controller up again through the session instead of holding it. The table
 * at the end binds message names to the handlers.
 */
#include "src/legacy/Team/KzTeamController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Team/KzTeamListView.hpp"
#include "src/legacy/Team/KzTeamView.hpp"

namespace {

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// Empty without a player manager or an owner id. Comparing an empty optional with a player id
// gives false, so callers can compare directly.
std::optional<uint32_t> own_id() {
    auto mng = players();
    auto id = mng ? mng->get_player_owner_id() : std::nullopt;
    if (!id) return std::nullopt;
    return static_cast<uint32_t>(*id);
}

// Without a socket the packet is dropped silently; nothing is queued for later.
void send(const std::shared_ptr<korin::Packet>& packet) {
    if (auto socket = g_socket()) socket->send_msg(*packet);
}

void show_message(const std::string& text) {
    if (auto layers = kz_layer_mng()) layers->show_message(text);
}

// The map's player_owner_ keeps the ownership. Use the pointer at once and do not store it, as the
// figure may go with its map.
KzPlayer* own_figure() {
    auto map = KzLayerMap::current();
    return map ? map->player_owner_.get() : nullptr;
}

// Null when the player is unknown, has no figure node, or has one that is not a KzPlayer. Callers
// test the result before touching a logo.
std::shared_ptr<KzPlayer> figure_of(uint32_t pid) {
    auto mng = players();
    auto f = mng ? mng->get_player_by_pid(static_cast<int>(pid)) : nullptr;
    return f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
}

// A member: uint player id, string name, ubyte job, ubyte VIP, ubyte level, uint power, uint
// combat power.
std::shared_ptr<KzPlayerModel> read_member(korin::PacketReader& in) {
    auto m = std::make_shared<KzPlayerModel>();
    m->player_id_ = static_cast<int>(in.readUint());
    m->player_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    const int job = in.readUbyte();
    m->sn_ = job;
    m->job_ = job;
    m->vip_ = in.readUbyte();
    m->level_ = in.readUbyte();
    m->power_ = static_cast<int>(in.readUint());
    m->gs_ = static_cast<int>(in.readUint());
    return m;
}

// 17 bytes, counting 2 for the name whatever its length. Keep this in step with read_member,
// because it goes to checkCount with the member count a message claims.
constexpr size_t kMemberBytes = 4 + 2 + 3 + 4 + 4;

}  // namespace

std::shared_ptr<KzTeamController> kz_team_controller() {
    return KzSession::get<KzTeamController>(KzTeamController::MEMBER);
}

std::shared_ptr<KzTeamView> KzTeamController::open_team_view() {
    team_view_ = std::make_shared<KzTeamView>();
    return team_view_;
}

bool KzTeamController::is_team_leader() const {
    // False without a team. It is also false while the own id is unknown, even if leader_id_ is 0.
    return my_team_ && own_id() == my_team_->leader_id_;
}

// Drops the record locally and sends nothing. The reset comes first, so the member list is redrawn
// without a team.
void KzTeamController::clear_teamdata() {
    my_team_.reset();
    if (team_view_) team_view_->refresh_memberlist();
}

void KzTeamController::open_teamlist_view(uint32_t stage_id) {
    close_teamlist_view();
    auto view = std::make_shared<KzTeamListView>();
    teamlist_view_ = view;
    // The callback is stored in the view itself, so a shared_ptr captured there would keep the
    // view alive for good.
    const std::weak_ptr<KzTeamListView> shown = view;
    // A scene change takes the window off the screen: it is forgotten then too.
    view->set_close_callback([shown] {
        auto self = kz_team_controller();
        // A late callback of an earlier window must not clear the list of a newer one, hence the
        // comparison. The test of teamlist_view_ before it matters too: an empty member and an
        // expired shown would compare equal.
        if (self && self->teamlist_view_ && self->teamlist_view_ == shown.lock()) {
            self->teamlist_view_.reset();
            self->recruit_list_.clear();
        }
    });
    view->show();
    // Asked for after teamlist_view_ is set, because on_team_recruit_info drops an answer that
    // finds no open list.
    get_recruit_into(stage_id);
}

void KzTeamController::close_teamlist_view() {
    // The view moves into a local first. The member is then already empty when close() runs the
    // close callback, which finds nothing left to reset, and the local keeps the view alive until
    // close() returns.
    auto view = std::move(teamlist_view_);
    teamlist_view_.reset();
    recruit_list_.clear();
    if (view) view->close();
}

void KzTeamController::destroy() {
    release();
    my_team_.reset();
}

// Lets go of the views and the recruit list but keeps my_team_; destroy() drops the team as well.
void KzTeamController::release() {
    team_view_.reset();
    teamlist_view_.reset();
    recruit_list_.clear();
}

// Both targets are optional: without a team view, a layer manager or a KzLayerUI in the UI slot,
// that part is skipped. Change my_team_ before calling this.
void KzTeamController::refresh() {
    if (team_view_) team_view_->refresh_memberlist();
    auto layers = kz_layer_mng();
    if (auto hud = std::dynamic_pointer_cast<KzLayerUI>(layers ? layers->get_layer(SHOW_LAYER_UI) : nullptr))
        hud->refresh_teamlist();
}

// An existing team view is redrawn in place. Otherwise the social window is opened on its team
// tab.
void KzTeamController::open_team_tab() {
    if (team_view_) {
        team_view_->refresh_memberlist();
        return;
    }
    if (auto social = kz_interaction_controller()) social->open_view(std::string("组队"));
}

// ---- requests ----

void KzTeamController::send_team_invite(uint32_t player_id, const std::string& player_name) {
    // Inviting someone already in the own team ends here with a hint and no request. Without a
    // team there is no list to check, and the invitation goes out directly.
    if (my_team_)
        for (const auto& m : my_team_->member_list_)
            if (m->player_id_ == static_cast<int>(player_id)) {
                show_message("对方已经在自己的队伍里");
                return;
            }
    auto p = Packet::create(PT_TEAM_REQUEST_INVITE_TEAM);
    p->writeUint(player_id);
    p->writeString(player_name);
    send(p);
}

void KzTeamController::send_request_join_team(uint32_t team_id, uint32_t player_id) {
    // Having a team stops the request before a packet is made.
    if (my_team_) {
        show_message("你已有队伍");
        return;
    }
    auto p = Packet::create(PT_TEAM_REQUEST_JOIN_TEAM);
    p->writeUint(team_id);
    p->writeUint(player_id);
    send(p);
    show_message("正在发送加入该队伍申请");
}

// The invitation alert passes 1 for accept and 0 for refuse. The answer is written as one signed
// byte, followed by the inviter's id.
void KzTeamController::return_invite_team(int answer, uint32_t inviter_id) {
    auto p = Packet::create(PT_TEAM_RETURN_INVITE_TEAM);
    p->writeByte(static_cast<int8_t>(answer));
    p->writeUint(inviter_id);
    send(p);
}

void KzTeamController::send_return_request_join_team(int answer, uint32_t applicant_id) {
    auto p = Packet::create(PT_TEAM_RETURN_JOIN_TEAM);
    p->writeByte(static_cast<int8_t>(answer));
    p->writeUint(applicant_id);
    send(p);
}

// member_list_ is not touched here; on_team_leave_team takes the member out when the server
// reports it.
void KzTeamController::send_kick_team(uint32_t member_id) {
    auto p = Packet::create(PT_TEAM_KICK_TEAM);
    p->writeUint(member_id);
    send(p);
}

void KzTeamController::send_leave_team() {
    // Sends nothing without a team. With one, my_team_ stays until on_team_leave_team arrives with
    // the own id.
    if (!my_team_) return;
    send(Packet::create(PT_TEAM_LEAVE_TEAM));
}

void KzTeamController::get_recruit_into(uint32_t stage_id) {
    auto p = Packet::create(PT_TEAM_RECRUIT_GET_INFO);
    p->writeUint(stage_id);
    send(p);
}

// ---- server messages ----

void KzTeamController::on_team_create_team(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto team = std::make_unique<KzTeamRecord>();
    team->team_id_ = in.readUint();
    team->team_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    team->team_gs_ = in.readUint();
    if (in.isBad()) return;
    auto mng = players();
    auto own = mng ? mng->get_player_owner_model() : nullptr;
    // The message names no members, so the list starts with the own player's model alone, or empty
    // if there is none. The receiver of this message is taken as the leader.
    if (own) {
        own->gs_ = static_cast<int>(team->team_gs_);
        team->member_list_.push_back(own);
    }
    team->leader_id_ = own_id().value_or(0);
    // Read out before the move, since team is null after it and the logo below still needs the id.
    const uint32_t team_id = team->team_id_;
    my_team_ = std::move(team);
    open_team_tab();
    if (auto* figure = own_figure()) figure->add_teamlogo(static_cast<int>(team_id));
    refresh();
}

void KzTeamController::on_team_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto team = std::make_unique<KzTeamRecord>();
    team->team_id_ = in.readUint();
    team->team_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    team->leader_id_ = in.readUint();
    // The count comes from a single byte, so it is at most 255 even before checkCount sees it.
    const uint32_t n = in.checkCount(in.readUbyte(), kMemberBytes);
    std::vector<std::shared_ptr<KzPlayerModel>> members;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) members.push_back(read_member(in));
    if (in.isBad()) return;
    // The leader first, the others in message order (a list without the leader stays as sent).
    for (const auto& m : members)
        if (m->player_id_ == static_cast<int>(team->leader_id_)) team->member_list_.push_back(m);
    // With leader 7 and members sent as 3, 7, 5, the first pass adds 7 and this one adds 3 and 5,
    // giving 7, 3, 5.
    for (const auto& m : members)
        if (m->player_id_ != static_cast<int>(team->leader_id_)) team->member_list_.push_back(m);
    // The new record replaces the old one as a whole. This message carries no team_gs_, so that
    // field is 0 afterwards.
    my_team_ = std::move(team);
    open_team_tab();
    refresh();
}

void KzTeamController::on_team_add_mem(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto member = read_member(in);
    if (in.isBad()) return;
    // Copied out now, because the member may be moved into the list before the name is shown.
    const std::string name = member->player_name_.value_or("");
    if (my_team_) my_team_->member_list_.push_back(std::move(member));
    refresh();
    show_message(name + "加入了你的队伍");
}

void KzTeamController::on_team_leave_team(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t pid = in.readUint();
    if (in.isBad()) return;
    // The own id means this player has left: the whole record goes, not one entry. An unknown own
    // id does not match and takes the other branch.
    if (own_id() == pid) {
        my_team_.reset();
        if (auto* figure = own_figure()) figure->remove_teamlogo();
    } else if (my_team_) {
        auto& list = my_team_->member_list_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->player_id_ == static_cast<int>(pid)) {
                // Shown before the erase, as the name belongs to the entry being removed. The
                // break is needed too, because erase invalidates the iterator.
                show_message((*it)->player_name_.value_or("") + "离开了你的队伍");
                list.erase(it);
                break;
            }
    }
    refresh();
}

void KzTeamController::on_team_delete_team(korin::Packet&) {
    if (auto* figure = own_figure()) figure->remove_teamlogo();
    my_team_.reset();
    refresh();
}

void KzTeamController::on_team_change_leader(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t leader = in.readUint();
    const std::string name = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    if (in.isBad()) return;
    if (my_team_) {
        // Kept before it is overwritten; the previous leader's figure is looked up with it below
        // to take the logo off.
        const uint32_t old_leader = my_team_->leader_id_;
        my_team_->leader_id_ = leader;
        my_team_->team_name_ = name;
        if (team_view_) team_view_->refresh_memberlist();
        if (own_id() == leader)
            if (auto* figure = own_figure()) figure->add_teamlogo(static_cast<int>(my_team_->team_id_));
        if (auto old = figure_of(old_leader)) old->remove_teamlogo();
    } else if (team_view_) {
        team_view_->refresh_memberlist();
    }
    refresh();
}

void KzTeamController::on_team_create_broadcast(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t team_id = in.readUint();
    const uint32_t leader = in.readUint();
    const uint32_t old_leader = in.readUint();
    const int operation = in.readInt();
    if (in.isBad()) return;
    // Works on figures alone and leaves my_team_ as it is, so it serves other players' teams as
    // well. Operation 1 adds a logo, 2 removes it and 3 hands it over: with leader 8 and old
    // leader 5, figure 8 gains the logo and figure 5 loses it. A figure that is not found is
    // skipped.
    auto leader_figure = figure_of(leader);
    switch (operation) {
        case 1:
            if (leader_figure) leader_figure->add_teamlogo(static_cast<int>(team_id));
            break;
        case 2:
            if (leader_figure) leader_figure->remove_teamlogo();
            break;
        case 3:
            if (leader_figure) leader_figure->add_teamlogo(static_cast<int>(team_id));
            if (auto old = figure_of(old_leader)) old->remove_teamlogo();
            break;
        default: break;
    }
}

void KzTeamController::on_team_request_invite_team(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string name = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    const uint32_t inviter = in.readUint();
    if (in.isBad()) return;
    // The buttons may be pressed long after this handler has returned, perhaps when the session
    // has no controller any more. The inviter's id is therefore captured by value and the
    // controller looked up at the press.
    KzAlert::create(
        name + "邀请你组队，是否接受？", ALERT_OKCANCEL,
        [inviter] {
            if (auto self = kz_team_controller()) self->return_invite_team(1, inviter);
        },
        [inviter] {
            if (auto self = kz_team_controller()) self->return_invite_team(0, inviter);
        },
        std::string("接受"), std::string("拒接"));
}

void KzTeamController::on_team_request_join_team(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t applicant = in.readUint();
    const std::string name = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    // These four values are not used, but reading them lets isBad() also catch a message cut off
    // within them.
    in.readUbyte();   // level
    in.readUbyte();   // VIP level
    in.readString();  // guild name
    in.readUint();    // arena rank
    if (in.isBad()) return;
    // Approving sends 1 and refusing sends 0, with the applicant's id.
    KzAlert::create(
        "【" + name + "】申请加入你的队伍，是否批准？", ALERT_OKCANCEL,
        [applicant] {
            if (auto self = kz_team_controller()) self->send_return_request_join_team(1, applicant);
        },
        [applicant] {
            if (auto self = kz_team_controller()) self->send_return_request_join_team(0, applicant);
        },
        std::string("批准"), std::string("拒绝"));
}

void KzTeamController::on_team_recruit_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // 16 bytes for one team, again counting 2 for the name. It must follow the fields read in the
    // loop below.
    constexpr size_t kTeamBytes = 4 + 4 + 1 + 1 + 2 + 4;
    const uint32_t n = in.checkCount(in.readUint(), kTeamBytes);
    std::vector<KzRecruitRecord> list;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
        KzRecruitRecord r;
        r.team_id_ = in.readUint();
        r.leader_pid_ = in.readUint();
        r.leader_vip_ = in.readUbyte();
        r.team_num_ = in.readUbyte();
        r.team_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
        r.team_power_ = in.readUint();
        list.push_back(std::move(r));
    }
    // Without an open recruit list the answer is dropped.
    if (in.isBad() || !teamlist_view_) return;
    // The answer replaces the earlier list completely, and the view is filled from the stored
    // copy.
    recruit_list_ = std::move(list);
    teamlist_view_->refresh_teamlist(recruit_list_);
}

namespace {
// The constant exists for its initialiser, which runs during static initialisation and files the
// controller with its handlers. A new handler has to be added to this table as well as to the
// class.
const bool filed = [] {
    using C = KzTeamController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_team_create_team", &C::on_team_create_team)
                                             .on("on_team_info", &C::on_team_info)
                                             .on("on_team_add_mem", &C::on_team_add_mem)
                                             .on("on_team_leave_team", &C::on_team_leave_team)
                                             .on("on_team_delete_team", &C::on_team_delete_team)
                                             .on("on_team_change_leader", &C::on_team_change_leader)
                                             .on("on_team_create_broadcast", &C::on_team_create_broadcast)
                                             .on("on_team_request_invite_team", &C::on_team_request_invite_team)
                                             .on("on_team_request_join_team", &C::on_team_request_join_team)
                                             .on("on_team_recruit_info", &C::on_team_recruit_info));
    return true;
}();
const KzModuleRegistrar reg("legacy.Team.KzTeamController", [] { return std::any{}; });
}  // namespace
