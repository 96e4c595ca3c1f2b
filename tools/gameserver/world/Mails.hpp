#pragma once
// The mailbox of a role in the store (table mail of schema.sql): system mails with silver and
// item attachments, players' mails, and guild applications, whose operation text names the
// applicant for the officer's approval. A role in play hears of a new mail through
// ST_NOTIFY_NEW_MAIL and then asks for its list. Every function runs inside the caller's
// transaction.
#include <cstdint>
#include <string>

#include "platform/native/Packet.hpp"
#include "src/legacy/Mail/KzMailModel.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world::mails {

// The mail types of the client's mail record.
inline constexpr int kSystem = 1;
inline constexpr int kGuildApplication = MAIL_TYPE_PARTY;

struct Mail {
    int64_t role = 0;  // the receiver
    int type = kSystem;
    std::string senderName;
    int64_t senderId = 0;
    std::string title;
    std::string content;
    int64_t money = 0;
    std::string items;   // the client's item text of the attachments
    std::string opText;  // "type,player id" entries of a guild application
};

// Stores the mail, sent now and unread.
void put(Store& store, const Mail& mail, int64_t now);

// ST_NOTIFY_NEW_MAIL: the role's mailbox has a new mail.
korin::Packet newMailPacket();

}  // namespace tools::world::mails
