/*
 * Sends the mail requests and applies the server's messages to the records in mail_mng_. A send_
 * method only writes a packet; records change later, when the matching on_ handler runs, and that
 * handler then redraws the page if the mailbox is built. The handlers are bound by name in the
 * table at the end. Since rows and page hold shared pointers to the same records, a change made
 * here is seen there without copying.
 */
#include "src/legacy/Mail/KzMailController.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Interaction/KzInteractionController.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Mail/KzMailSystemView.hpp"
#include "src/legacy/Mail/KzMailView.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

namespace {

// Without a socket the packet is dropped silently, so callers get no sign that a request never
// left.
void send(const std::shared_ptr<korin::Packet>& packet) {
    if (auto socket = g_socket()) socket->send_msg(*packet);
}

// A null result means that the mailbox is not built; the handlers then update just the records.
std::shared_ptr<KzMailSystemView> page_of(const std::shared_ptr<KzMailView>& view) {
    return view ? view->system_view_ : nullptr;
}

}  // namespace

std::shared_ptr<KzMailController> kz_mail_controller() {
    return KzSession::get<KzMailController>(KzMailController::MEMBER);
}

void KzMailController::open_mail() {
    const std::string sheet = std::string(RESOURCE_PATH) + SHEET;
    KzCache::add_cache(sheet);
    KzCache::add_cache(std::string(RESOURCE_PATH) + PICTURE);
    KzLoadImage::load_image(
        {sheet},
        [](const std::string&) {
            // Loading may finish after this controller has gone, so the callback looks it up
            // through the session and does not capture this.
            if (auto self = kz_mail_controller()) self->res_ready_ = true;
        },
        "plist");
}

std::shared_ptr<KzMailView> KzMailController::_open_mail() {
    auto view = std::make_shared<KzMailView>();
    mail_view_ = view;
    // Has to come before the uses of system_view_ below, which dereference it without a test.
    view->system_view();
    // A guild application mail shows the guild's approval view for the applicant it names.
    if (kz_guild_controller())
        view->system_view_->set_guild_operation_view_creater(
            [](const KzGuildMailInfo& info) -> std::shared_ptr<KzNode> {
                // The maker runs when a guild mail is shown, possibly long after this method, so
                // the guild controller is fetched again and may be null by then.
                auto guild = kz_guild_controller();
                if (!guild) return nullptr;
                auto approval = guild->create_guild_mail_view();
                approval->guild_mail_info_ = info;
                return approval;
            });
    // The first opening asks the server and leaves the list to on_mail_list; later openings draw
    // the records already held. mail_view_ is set before the request, so the answer finds the page
    // and updates it instead of parking a notice. The flag survives close_view.
    if (is_first_open_) {
        is_first_open_ = false;
        send_get_mail_list();
    } else {
        view->system_view_->update_mail_list();
    }
    return view;
}

// Frees the picture resources and this controller's hold on the view, but keeps mail_mng_, from
// which the next opening draws. Clearing res_ready_ records that the sheet has to be loaded again
// first.
void KzMailController::close_view() {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + SHEET);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) + PICTURE);
    res_ready_ = false;
    mail_view_.reset();
}

// ---- requests ----

void KzMailController::send_get_mail_list() {
    send(Packet::create(PT_GET_MAIL_LIST));
}

void KzMailController::send_get_mail_info(int mail_id) {
    auto p = Packet::create(PT_GET_MAIL_INFO);
    p->writeInt(mail_id);
    send(p);
}

// Writes the count and then the ids: {7, 9} goes out as 2, 7, 9. The records stay until
// on_delete_mail names them.
void KzMailController::send_delete_mail(const std::vector<int>& ids) {
    if (ids.empty()) return;
    auto p = Packet::create(PT_DELETE_MAIL);
    p->writeInt(static_cast<int32_t>(ids.size()));
    for (int id : ids) p->writeInt(id);
    send(p);
}

void KzMailController::send_get_mail_item(int mail_id) {
    auto p = Packet::create(PT_GET_MAIL_ITEM);
    p->writeInt(mail_id);
    send(p);
}

// n goes out exactly as the caller gives it and is not derived from ids; unlike a delete, an empty
// list is still sent.
void KzMailController::send_mark_readed(int n, const std::vector<int>& ids) {
    auto p = Packet::create(PT_MARK_READED);
    p->writeInt(n);
    for (int id : ids) p->writeInt(id);
    send(p);
}

void KzMailController::send_mail(int receiver_id, const std::string& receiver_name, const std::string& title,
                                 const std::string& content, const std::vector<KzMailAttachment>& items, int money) {
    auto p = Packet::create(PT_SEND_MAIL);
    // One text field carries either form of address: id 42 is sent as "42" whatever the name says,
    // while an id of 0 or less sends receiver_name.
    p->writeString(receiver_id > 0 ? std::to_string(receiver_id) : receiver_name);
    p->writeString(title);
    p->writeString(content);
    p->writeInt(money);
    p->writeByte(static_cast<int8_t>(items.size()));
    send(p);
}

// ---- server messages ----

void KzMailController::on_mail_list(korin::Packet& packet) {
    // The reads must follow the wire order, so values that are not used are still read to reach
    // the next field.
    korin::PacketReader in(packet);
    in.readUbyte();  // result
    in.readUbyte();  // first query
    in.readInt();    // last query time
    constexpr size_t kEntryBytes = 4 + 4 + 4 + 4 + 4 + 2 + 2 + 1;
    // A negative count becomes 0 before the cast; without that, -1 would turn into 4294967295.
    const uint32_t n = in.checkCount(static_cast<uint32_t>(std::max(0, in.readInt())), kEntryBytes);
    // Entries collect here first, so a packet that breaks off halfway leaves mail_mng_ as it was.
    std::vector<KzMailModelPtr> mails;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
        auto m = std::make_shared<KzMailModel>();
        m->mail_id_ = in.readInt();
        m->mail_type_ = in.readUbyte();
        m->mail_state_ = in.readUbyte();
        m->lock_ = in.readUbyte();
        m->send_time_ = in.readInt();
        m->sender_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
        m->sender_id_ = in.readInt();
        m->receiver_id_ = in.readInt();
        m->title_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS * 2);
        m->item_state_ = in.readUbyte();
        mails.push_back(std::move(m));
    }
    if (in.isBad()) return;
    // A mail already held is not appended again: each list answer holds every mail the
    // server keeps, also those an earlier answer brought.
    for (auto& m : mails)
        if (!mail_mng_.get_mail_model(m->mail_id_)) mail_mng_.append_new_mail_model(std::move(m));
    // With the mailbox built, the refreshed list is notice enough; the alert below is for a player
    // who does not have it open.
    if (auto page = page_of(mail_view_)) {
        page->update_mail_list();
        return;
    }
    if (auto* notices = kz_delay_msg_controller())
        notices->push_msg("mail", [] {
            KzAlert::create("收到新邮件", ALERT_OK, [] {
                if (auto social = kz_interaction_controller()) social->open_mail_view();
                // The alert is answered at some later time, so both controllers are looked up
                // then. Opening the mailbox this way also clears the waiting mail notices.
                if (auto* n = kz_delay_msg_controller()) n->mail_msg_.clear_msg();
            });
        });
}

void KzMailController::on_mail_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readUbyte();
    const int mail_id = in.readInt();
    const std::string content = kz_cap_text(in.readString(), 2000);
    const int money = in.readInt();
    const std::string items = in.readString();
    const std::string op_text = in.readString();
    // The whole answer is read before anything is stored, so a failed or damaged one cannot leave
    // a record half filled. The record may also have been deleted since the request, which the
    // lookup below covers.
    if (in.isBad() || result != 1) return;
    auto mail = mail_mng_.get_mail_model(mail_id);
    if (!mail) return;
    mail->content_ = content;
    mail->money_ = money;
    mail->item_list_ = KzMailModel::parse_items(items);
    // The answer carries no state, so the change to read is made here, and just from unread; any
    // other state stays.
    if (mail->mail_state_ == MAIL_UNREAD) mail->mail_state_ = MAIL_READ;
    mail->op_text_ = op_text;
    // From now on set_mail draws this record directly instead of asking the server again.
    mail->is_loaded_ = true;
    // The player may have tapped another mail while the answer was on its way; then the content is
    // stored but not drawn over the current one.
    if (auto page = page_of(mail_view_); page && page->select_mail_ == mail) page->update_mail_content(mail);
}

void KzMailController::on_delete_mail(korin::Packet& packet) {
    korin::PacketReader in(packet);
    in.readUbyte();  // result
    const uint32_t n = in.checkCount(static_cast<uint32_t>(std::max(0, in.readInt())), 4);
    std::vector<int> ids;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) ids.push_back(in.readInt());
    if (in.isBad()) return;
    // Ids that match no record are ignored, so a repeated answer does no harm.
    for (int id : ids) mail_mng_.delete_mail_model(id);
    if (auto page = page_of(mail_view_)) page->update_mail_list();
}

void KzMailController::on_mail_item(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // The result is a full int here, not an unsigned byte as in the other handlers, because the
    // refusals are negative.
    const int result = in.readInt();
    const int mail_id = in.readInt();
    if (in.isBad()) return;
    if (result == 1) {
        auto mail = mail_mng_.get_mail_model(mail_id);
        if (!mail) return;
        // With no money and no items has_attachment() turns false, so the redraw below also takes
        // the attachment icon off the row and shows empty slots and 0 coins.
        mail->money_ = 0;
        mail->item_list_.clear();
        if (auto page = page_of(mail_view_); page && page->select_mail_ == mail) page->update_mail_content(mail);
    } else if (result == -2) {
        KzAlert::create("背包空间不足，无法收取附件物品");
    } else if (result == -3) {
        KzAlert::create("您的银币已达上限，无法收取附件银币");
    }
}

// The notice brings no mail data. Success triggers a new list request, and on_mail_list then
// either redraws the page or parks the alert.
void KzMailController::on_notify_new_mail(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readUbyte();
    if (in.isBad()) return;
    if (result == MAILOP_SUCCESS)
        send_get_mail_list();
    else if (result == MAILOP_MAIL_BOX_FULL)
        KzAlert::create("您的邮箱已满，请及时清理");
    else if (result == MAILOP_MAIL_BOX_NEER_FULL)
        KzAlert::create("您的邮箱将满，请及时清理");
}

void KzMailController::on_send_mail(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readUbyte();
    if (in.isBad()) return;
    switch (result) {
        case MAILOP_SUCCESS: KzAlert::create("发送成功"); break;
        case MAILOP_MAIL_BOX_FULL: KzAlert::create("对方邮箱已满,不能发送"); break;
        case MAILOP_RECEIVER_NOT_EXIST: KzAlert::create("收件人不存在，请确认收件人姓名"); break;
        case MAILOP_SEND_MAIL_LIMIT: KzAlert::create("您今天的发送邮件已达上限"); break;
        // Other codes, MAILOP_FAILED among them, show no message.
        default: break;
    }
}

namespace {
// The variable exists so that the lambda runs during static initialization. Each entry pairs a
// handler's name as text with the method; the compiler does not check that the two agree, so
// rename them together.
const bool filed = [] {
    using C = KzMailController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_mail_list", &C::on_mail_list)
                                             .on("on_mail_info", &C::on_mail_info)
                                             .on("on_delete_mail", &C::on_delete_mail)
                                             .on("on_mail_item", &C::on_mail_item)
                                             .on("on_notify_new_mail", &C::on_notify_new_mail)
                                             .on("on_send_mail", &C::on_send_mail)
                                             .on("on_mark_readed_list", &C::on_mark_readed_list));
    return true;
}();
const KzModuleRegistrar reg("legacy.Mail.KzMailController", [] { return std::any{}; });
}  // namespace
