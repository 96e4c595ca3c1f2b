/*
 * Writes a mail row and builds the packet that announces it; put sends nothing itself, so the
 * caller has to send the notice.
 */
#include "tools/gameserver/world/Mails.hpp"

#include "platform/native/protocol/Protocol.hpp"

namespace tools::world::mails {

namespace {
constexpr uint8_t kNewMail = 1;  // the notice's result that makes the client ask for its list
}

void put(Store& store, const Mail& mail, int64_t now) {
    // Values bind by position: now fills sent, the third column, between type and the sender's
    // name.
    store.exec(
        "INSERT INTO mail (role_id, type, sent, sender_name, sender_id, title, content, money, items, "
        "op_text) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        mail.role, mail.type, now, mail.senderName, mail.senderId, mail.title, mail.content, mail.money,
        mail.items, mail.opText);
}

korin::Packet newMailPacket() {
    korin::Packet p(ST_NOTIFY_NEW_MAIL);
    p.writeUbyte(kNewMail);
    return p;
}

}  // namespace tools::world::mails
