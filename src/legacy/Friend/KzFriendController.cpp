/*
 * Connects the friend feature to the server: send_ methods write request packets, and on_ methods,
 * reached through a table of names filed with the session, read the answers. An answer is read
 * completely and checked before it changes the friend store, after which the open view is
 * refreshed or the player is told by an alert. Notices that need a normal scene go through
 * show_or_park. Callbacks that may run later look the controller up in the session again instead
 * of holding a pointer to it.
 */
#include "src/legacy/Friend/KzFriendController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Friend/KzAddDialog.hpp"
#include "src/legacy/Friend/KzFriendView.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Tips/KzChatTips.hpp"

namespace {

const utility::Trace log_friend("[KzFriendController]");

std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

// Gives nothing when the session has no player manager or the manager has no own id. Comparing
// that empty optional with an id is false, so the checks against oneself simply do not match then.
std::optional<uint32_t> own_id() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto id = players ? players->get_player_owner_id() : std::nullopt;
    if (!id) return std::nullopt;
    return static_cast<uint32_t>(*id);
}

void send(const std::shared_ptr<korin::Packet>& packet) {
    // Without a socket the packet is dropped; it is not queued and the caller is not told.
    if (auto socket = g_socket()) socket->send_msg(*packet);
}

void alert(const std::string& text) {
    KzAlert::create(text);
}

void tell_nearby(uint32_t id) {
    if (auto nearby = kz_nearby_friend_controller()) nearby->became_friend(id);
}

// The friend record of a list entry: id, name, sex, job, level, friend level, online, res
// id, line, vip.
KzFriendModelPtr read_list_entry(korin::PacketReader& in) {
    // The reads follow the wire order, so they must not be rearranged. Nothing is checked here:
    // the caller has to test isBad() before it uses the record.
    auto f = std::make_shared<KzFriendModel>();
    f->id_ = in.readUint();
    f->name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    f->sex_ = in.readUint();
    f->job_ = in.readUint();
    f->level_ = in.readUint();
    f->friend_level_ = in.readUint();
    f->online_ = in.readUint();
    f->res_id_ = in.readUint();
    f->line_ = in.readUint();
    f->vip_ = in.readUint();
    return f;
}

// The friend record of an answer: as a list entry without the line, and the VIP level before
// the resource id.
KzFriendModelPtr read_response_entry(korin::PacketReader& in) {
    // The order differs from read_list_entry at the end, so the two readers cannot be merged.
    // line_ is not sent and keeps the model's initial value.
    auto f = std::make_shared<KzFriendModel>();
    f->id_ = in.readUint();
    f->name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    f->sex_ = in.readUint();
    f->job_ = in.readUint();
    f->level_ = in.readUint();
    f->friend_level_ = in.readUint();
    f->online_ = in.readUint();
    f->vip_ = in.readUint();
    f->res_id_ = in.readUint();
    return f;
}

// Result texts shared by a request's result and the other player's answer.
std::optional<std::string> result_text(int result) {
    switch (result) {
        case KzFriendModel::IN_FRIEND_LIST: return "好友已经在列表中";
        case KzFriendModel::IN_REQUEST_LIST: return "已经在请求队列中，等待对方回应";
        case KzFriendModel::OUT_FRIEND_FUNCTION: return "等级不够";
        // Codes without a shared text give nothing, and the callers then stay silent.
        case KzFriendModel::EXTEND_MAX_FRIEND_NUM_LIMIT: return "你的好友数量已经达到上限";
        default: return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<KzFriendController> kz_friend_controller() {
    return KzSession::get<KzFriendController>(KzFriendController::MEMBER);
}

KzFriendController::KzFriendController() {
    // The hook captures nothing, so it stays harmless after this controller is gone: it finds the
    // current one, or does nothing.
    KzChatTips::open_add_friend() = [](const std::string& name) {
        if (auto self = kz_friend_controller()) self->open_add_friend(name);
    };
}

// Runs the action at once in a normal scene, otherwise leaves it with the delayed notices. A
// parked action runs after the packet handler has returned, so it must own its data by value. With
// no notice controller either, the action is dropped.
void KzFriendController::show_or_park(std::function<void()> action) {
    auto scenes = kz_scene_mng();
    auto scene = scenes ? scenes->get_current_scene() : nullptr;
    if (scene && scene->get_scene_type() == SCENE_TYPE_NORMAL) {
        action();
        return;
    }
    if (auto* notices = kz_delay_msg_controller()) notices->push_msg("general", std::move(action));
}

// ---- views ----

std::shared_ptr<KzFriendView> KzFriendController::create_view() {
    // The view is stored before the list is requested, because on_get_friend_list refreshes
    // whatever friend_view_ holds when the answer arrives.
    friend_view_ = std::make_shared<KzFriendView>();
    send_get_friend_list();
    return friend_view_;
}

void KzFriendController::open_friend() {
    auto view = std::make_shared<KzFriendView>(true);
    friend_view_ = view;
    view->set_close_callback([] {
        if (auto self = kz_friend_controller()) self->close_friend();
    });
    view->show();
    send_get_friend_list();
}

void KzFriendController::open_add_friend(const std::optional<std::string>& name) {
    // The OK callback needs the dialog, which does not exist until create returns, so both share
    // this holder and it is filled afterwards. The inner pointer is weak because the dialog owns
    // the callback; a strong one would keep the dialog alive for good.
    auto dialog = std::make_shared<std::weak_ptr<KzAddDialog>>();
    *dialog = KzAddDialog::create(
        "添加好友", "是否添加好友?", DIALOG_INPUT_TEXT,
        [dialog] {
            auto self = kz_friend_controller();
            auto box = dialog->lock();
            const std::string typed = box ? box->get_input_string().value_or("") : "";
            // Returning here skips the request, yet the dialog still closes, since on_ok removes
            // it after the callback.
            if (typed.empty()) {
                alert("请输入好友名字");
                return;
            }
            // Id 0 stands for an unknown id, so the request is made by name.
            if (self) self->send_friend_request(0, typed);
        },
        {}, std::nullopt, std::nullopt, name.value_or(""));
}

// ---- requests ----

void KzFriendController::send_get_friend_list() {
    send(Packet::create(PT_GET_FRIEND_LIST));
}

void KzFriendController::send_friend_request(uint32_t player_id, const std::optional<std::string>& name) {
    // The two local checks need an id, so a request by name alone skips them and goes straight
    // out.
    if (player_id != 0) {
        if (friend_mng_.has_friend(player_id)) {
            alert("已经在好友名单中");
            return;
        }
        if (own_id() == player_id) {
            alert("不能添加自己为好友");
            return;
        }
    }
    auto p = Packet::create(PT_REQUEST_FRIEND);
    p->writeUint(player_id);
    // The name is written even when absent, as an empty string, so the packet keeps the same two
    // fields in both uses.
    p->writeString(name.value_or(""));
    send(p);
}

void KzFriendController::send_agree_request(int agree, uint32_t requester_id) {
    auto p = Packet::create(PT_AGREE_ADD_FRIEND);
    p->writeInt(agree);
    p->writeUint(requester_id);
    send(p);
}

void KzFriendController::send_delete_friend_request(uint32_t player_id, uint32_t relation_type) {
    // Stops before sending unless the id is a stored friend. The local record is left alone here;
    // it goes when on_delete_friend_request receives a success.
    if (!friend_mng_.has_friend(player_id)) {
        alert("要删除的好友不在列表中");
        return;
    }
    if (own_id() == player_id) {
        alert("不能删除自己哈");
        return;
    }
    auto p = Packet::create(PT_DELETE_RELATIONSHIP);
    // The packet takes the relation type first, the reverse of the parameter order.
    p->writeUint(relation_type);
    p->writeUint(player_id);
    send(p);
}

void KzFriendController::send_private_chat_by_id(uint32_t friend_id, const std::string& text) {
    auto p = Packet::create(PT_PRIVATE_CHAT_ID);
    // The text precedes the id on the wire, again the reverse of the parameters. This method does
    // not add the line to the friend's local messages.
    p->writeString(text);
    p->writeUint(friend_id);
    send(p);
}

void KzFriendController::send_chat_history(uint32_t friend_id) {
    auto p = Packet::create(PT_CHAT_HISTORY);
    p->writeUint(friend_id);
    send(p);
}

// ---- server messages ----

void KzFriendController::on_get_friend_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // The least an entry can take: nine 4-byte numbers and 2 bytes for the name's string, 38 in
    // all. A claimed count of 100 would thus need at least 3800 bytes.
    constexpr size_t kEntryBytes = 9 * 4 + 2;
    const uint32_t n = in.checkCount(in.readUint(), kEntryBytes);
    std::vector<KzFriendModelPtr> entries;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) entries.push_back(read_list_entry(in));
    // All entries are collected before the first merge, so a broken packet changes neither the
    // store nor the view.
    if (in.isBad()) return;
    for (auto& f : entries) {
        // The id is copied first because the record is moved into the store on the next line.
        // Friends missing from the packet are not removed.
        const uint32_t id = f->id_;
        friend_mng_.merge(std::move(f));
        tell_nearby(id);
    }
    if (friend_view_) friend_view_->update_friend_list();
}

void KzFriendController::on_friend_request(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t requester = in.readUint();
    const std::string name = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    if (in.isBad()) return;
    // Captured by value, since the dialog may be shown long after this packet is gone. Either
    // button sends an answer to the requester, the second one a refusal.
    show_or_park([requester, name] {
        KzAddDialog::create(
            "添加好友", name + "想成为你的好友", DIALOG_TIPS,
            [requester] {
                if (auto self = kz_friend_controller())
                    self->send_agree_request(KzFriendModel::FRIEND_RESPONSE_AGREE, requester);
            },
            [requester] {
                if (auto self = kz_friend_controller())
                    self->send_agree_request(KzFriendModel::FRIEND_RESPONSE_DISAGREE, requester);
            },
            std::string("同意"), std::string("拒绝"));
    });
}

void KzFriendController::on_response_friend(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readInt();
    // The record is read whatever the result is, because a refusal needs the name too.
    auto f = read_response_entry(in);
    if (in.isBad()) return;
    // Copied before the merge below moves the record away; the id is saved for the same reason.
    const std::string name = f->name_;
    if (result == KzFriendModel::FRIEND_RESPONSE_AGREE) {
        const uint32_t id = f->id_;
        friend_mng_.merge(std::move(f));
        show_or_park([name] { alert(name + "已成为你的好友"); });
        if (friend_view_) friend_view_->update_friend_list();
        tell_nearby(id);
        return;
    }
    if (result == KzFriendModel::FRIEND_RESPONSE_DISAGREE) {
        show_or_park([name] { alert(name + "拒绝了你的好友请求"); });
        return;
    }
    // Other results change no data and are alerted at once instead of being parked; a code without
    // a text shows nothing.
    if (auto text = result_text(result)) alert(*text);
}

void KzFriendController::on_delete_friend_request(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t result = in.readUint();
    // Not used, but it has to be read so that the next read lands on the id.
    in.readUint();  // relation type
    const uint32_t id = in.readUint();
    if (in.isBad() || result != KzFriendModel::SUCCESS) return;
    // This shared pointer keeps the record alive past its removal from the store, so its name can
    // still be used in the alert.
    auto f = friend_mng_.get_friend_model_by_id(id);
    if (!f) return;
    friend_mng_.delete_friend_model(id);
    alert("成功删除好友 " + f->name_);
    if (friend_view_) friend_view_->update_friend_list();
}

void KzFriendController::on_search_friend(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readInt();
    if (in.isBad()) return;
    if (result == KzFriendModel::SUCCESS) {
        // Success means just that the request is on its way. The friend is added later, when
        // on_response_friend reports agreement.
        alert("请等待对方回复");
    } else if (result == KzFriendModel::FAILED) {
        alert("好友不存在");
    } else if (auto text = result_text(result)) {
        alert(*text);
    }
}

void KzFriendController::on_private_chat(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto msg = std::make_shared<KzChatMsgModel>();
    msg->player_id_ = in.readUint();
    msg->player_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    msg->job_ = static_cast<int>(in.readUint());
    msg->sex_ = static_cast<int>(in.readUint());
    msg->msg_ = kz_cap_text(in.readString());
    if (in.isBad()) return;
    msg->header_res_id_ = 1;
    msg->is_owner_ = false;
    msg->is_gm_ = false;
    msg->vip_ = 0;
    // A message that names the player's own id as sender is shown as an alert and not stored with
    // any friend.
    if (own_id() == static_cast<uint32_t>(msg->player_id_)) {
        alert(msg->msg_);
        return;
    }
    auto f = friend_mng_.get_friend_model_by_id(static_cast<uint32_t>(msg->player_id_));
    // Messages from senders who are not stored friends are dropped without a notice.
    if (!f) return;
    // The packet carries no level, so it comes from the stored friend record.
    msg->level_ = static_cast<int>(f->level_);
    // Stored before the view is considered, so the message is kept whether the open conversation
    // shows it or just an alert does.
    f->append_msg(msg);
    if (friend_view_ && friend_view_->select_friend_ && friend_view_->select_friend_->id_ == f->id_) {
        friend_view_->update_message_list();
        return;
    }
    const std::string text = msg->player_name_ + "对你说:" + msg->msg_;
    show_or_park([text] { alert(text); });
}

void KzFriendController::on_chat_history(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t friend_id = in.readUint();
    if (in.isBad()) return;
    auto f = friend_mng_.get_friend_model_by_id(friend_id);
    if (!f) return;
    // Three 4-byte numbers and 2 bytes for the string make 14, the least one entry can take.
    constexpr size_t kEntryBytes = 3 * 4 + 2;
    const uint32_t n = in.checkCount(in.readUint(), kEntryBytes);
    struct Entry {
        uint32_t source;
        std::string text;
    };
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
        Entry e;
        e.source = in.readUint();
        // The target id and the time below are unused, but skipping either read would shift the
        // fields that follow.
        in.readUint();  // target id
        e.text = kz_cap_text(in.readString());
        in.readUint();  // time
        entries.push_back(std::move(e));
    }
    if (in.isBad()) return;
    // Reached after the whole packet was read, so a broken one leaves the old messages and this
    // flag untouched. The answer replaces the messages instead of adding to them, and an empty
    // history also counts as loaded.
    f->has_loaded_msg_ = true;
    f->clear_msg();
    auto own = own_model();
    const auto me = own_id();
    for (const auto& e : entries) {
        auto msg = std::make_shared<KzChatMsgModel>();
        msg->msg_ = e.text;
        msg->vip_ = 0;
        msg->is_gm_ = false;
        // A line is marked as the player's own when both the own id and the own model are known
        // and the source matches. With own id 7, source 7 takes the player's data, while source 12
        // takes the friend's.
        if (me && e.source == *me && own) {
            msg->player_id_ = *me;
            msg->player_name_ = own->player_name_.value_or("");
            // The own model's fields may be unset, so defaults stand in: job 1, sex 0 and level 1.
            msg->job_ = own->job_.value_or(1);
            msg->sex_ = own->sex_.value_or(0);
            msg->level_ = own->level_.value_or(1);
            msg->is_owner_ = true;
        } else {
            msg->player_id_ = f->id_;
            msg->player_name_ = f->name_;
            msg->job_ = static_cast<int>(f->job_);
            msg->sex_ = static_cast<int>(f->sex_);
            msg->level_ = static_cast<int>(f->level_);
        }
        f->append_msg(msg);
    }
    if (friend_view_) friend_view_->update_message_list();
}

namespace {
// Its value is not the point: initializing it at program start files the handlers. The strings are
// the names by which packets reach them, so renaming a method must not change its string by
// accident.
const bool filed = [] {
    using C = KzFriendController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_get_friend_list", &C::on_get_friend_list)
                                             .on("on_friend_request", &C::on_friend_request)
                                             .on("on_response_friend", &C::on_response_friend)
                                             .on("on_agree_request", &C::on_agree_request)
                                             .on("on_delete_friend_request", &C::on_delete_friend_request)
                                             .on("on_search_friend", &C::on_search_friend)
                                             .on("on_private_chat", &C::on_private_chat)
                                             .on("on_chat_history", &C::on_chat_history));
    return true;
}();
const KzModuleRegistrar reg("legacy.Friend.KzFriendController", [] { return std::any{}; });
}  // namespace
