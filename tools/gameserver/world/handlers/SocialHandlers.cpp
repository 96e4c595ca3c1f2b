// Social: chat, friends and private chat, mail, teams and messages to the GM.
//
// World chat goes to every role that has joined the world, the speaker included (the client
// shows its own line only from this echo). Friends, private messages, mail and teams live in
// the store (migration 9); a role that is not playing gets what concerns it the next time it
// asks (its friend list, its mailbox). Teams are of at most three members; the world forms a
// team when a role without one has its invitation accepted.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Mails.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

// The longest chat line or private message the world passes on, in bytes.
constexpr std::size_t kMaxChatBytes = 600;
constexpr uint8_t kWorldChannel = 1;

// Friend result and answer codes (the client's friend record constants).
constexpr int32_t kFriendDone = 0;
constexpr int32_t kNoSuchPlayer = 10001;
constexpr int32_t kAlreadyFriend = 11;
constexpr int32_t kAlreadyAsked = 16;
constexpr int32_t kAgree = 1;
constexpr int32_t kRefuse = 0;
constexpr int kFriendLimit = 50;
constexpr int32_t kFriendListFull = 19;
// Private messages a history answer carries, the newest ones.
constexpr int kHistoryLength = 20;

// Mail: the client's states and the operation results.
constexpr int kMailUnread = 0;
constexpr int kMailRead = 1;
constexpr uint8_t kMailDone = 1;
constexpr int32_t kMailBagFull = -2;
constexpr uint8_t kReceiverMissing = 3;
constexpr int kMaxMailIds = 100;

// Teams.
constexpr int kTeamSize = 3;
constexpr int kInvitation = 1;
constexpr int kApplication = 2;
constexpr int32_t kLogoOn = 1;
constexpr int32_t kLogoOff = 2;
constexpr int32_t kLogoMoved = 3;

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(v);
}
uint8_t asUbyte(int64_t v) {
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

// The link of a role that plays and has joined the world, 0 otherwise.
int playingLink(World& world, int64_t role) {
    const int link = world.linkOfRole(role);
    const Session* s = link ? world.session(link) : nullptr;
    return s && s->joined ? link : 0;
}

void sendToRole(Context& cx, int64_t role, korin::Packet packet) {
    if (role == cx.session.role)
        cx.send(std::move(packet));
    else if (const int link = playingLink(cx.world, role))
        cx.sendTo(link, std::move(packet));
}

std::optional<Role> roleByName(Store& store, const std::string& name) {
    const auto id = store.number("SELECT id FROM role WHERE name = ?", name);
    return id ? roles::find(store, *id) : std::nullopt;
}

// ---- chat ----

// ST_CHAT: a line as every listener reads it.
korin::Packet chatPacket(const Role& speaker, uint8_t channel, uint8_t color, const std::string& text) {
    korin::Packet p(ST_CHAT);
    p.writeUbyte(channel);
    p.writeUbyte(color);
    p.writeUint(asUint(speaker.id));
    p.writeUbyte(asUbyte(speaker.job));
    p.writeUint(asUint(speaker.level));
    p.writeUbyte(asUbyte(speaker.sex));
    p.writeUbyte(asUbyte(speaker.vip));
    p.writeUbyte(0);  // GM level
    p.writeString(speaker.name);
    p.writeString(text);
    p.writeUint(0);  // arena rank
    return p;
}

// PT_CHAT (byte channel, byte colour, string text): the line goes to every role in the world
// on the world channel, whatever channel the client named.
void onChat(Context& cx, Request& rq) {
    rq.u8();  // channel: players speak on the world channel only
    const uint8_t color = rq.u8();
    const std::string text = rq.str();
    if (!rq.ok()) return;
    const Role speaker = requireRole(cx);
    if (text.empty()) cx.refuse("请输入聊天内容");
    if (text.size() > kMaxChatBytes) cx.refuse("聊天内容过长");
    for (const auto& [link, s] : cx.world.sessions())
        if (s.role != 0 && s.joined) cx.sendTo(link, chatPacket(speaker, kWorldChannel, color, text));
}

// PT_SEND_GM (byte kind, string text): kept for the game masters; nothing answers it.
void onSendGm(Context& cx, Request& rq) {
    const int kind = rq.i8();
    const std::string text = rq.str();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (text.empty() || text.size() > kMaxChatBytes) cx.refuse("内容无效");
    cx.store().exec("INSERT INTO gm_message (role_id, kind, text, sent) VALUES (?, ?, ?, ?)", role.id, kind, text,
                    Context::now());
    cx.world.log("message to the GM from role " + std::to_string(role.id) + ": " + text);
}

// ---- friends ----

bool areFriends(Store& store, int64_t a, int64_t b) {
    return store.number("SELECT 1 FROM role_friend WHERE role_id = ? AND friend_id = ?", a, b).has_value();
}

std::vector<int64_t> friendsOf(Store& store, int64_t role) {
    std::vector<int64_t> out;
    auto st = store.prepare("SELECT friend_id FROM role_friend WHERE role_id = ? ORDER BY friend_id");
    st.bindAll(role);
    while (st.step()) out.push_back(st.integer(0));
    return out;
}

// ST_RESPONSE_FRIEND: the result, then the answering role as a friend record (VIP before the
// resource id, no line).
korin::Packet responsePacket(World& world, int32_t result, const Role& r) {
    korin::Packet p(ST_RESPONSE_FRIEND);
    p.writeInt(result);
    p.writeUint(asUint(r.id));
    p.writeString(r.name);
    p.writeUint(asUint(r.sex));
    p.writeUint(asUint(r.job));
    p.writeUint(asUint(r.level));
    p.writeUint(1);  // friend level
    p.writeUint(playingLink(world, r.id) ? 1 : 0);
    p.writeUint(asUint(r.vip));
    p.writeUint(asUint(r.job));  // a player figure's model is its job
    return p;
}

korin::Packet friendListPacket(Context& cx, const Role& role) {
    korin::Packet p(ST_GET_FRIEND_LIST);
    std::vector<Role> friends;
    for (int64_t id : friendsOf(cx.store(), role.id))
        if (auto f = roles::find(cx.store(), id)) friends.push_back(*f);
    p.writeUint(asUint(static_cast<int64_t>(friends.size())));
    for (const auto& f : friends) {
        p.writeUint(asUint(f.id));
        p.writeString(f.name);
        p.writeUint(asUint(f.sex));
        p.writeUint(asUint(f.job));
        p.writeUint(asUint(f.level));
        p.writeUint(1);  // friend level
        p.writeUint(playingLink(cx.world, f.id) ? 1 : 0);
        p.writeUint(asUint(f.job));
        p.writeUint(1);  // line
        p.writeUint(asUint(f.vip));
    }
    return p;
}

void onGetFriendList(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(friendListPacket(cx, role));
}

korin::Packet searchAnswer(int32_t result) {
    korin::Packet p(ST_SEARCH_FRIEND);
    p.writeInt(result);
    return p;
}

// PT_REQUEST_FRIEND (uint player id, string name; id 0 asks by name): the asked role gets the
// request when it plays and answers it with PT_AGREE_ADD_FRIEND.
void onRequestFriend(Context& cx, Request& rq) {
    const uint32_t id = rq.u32();
    const std::string name = rq.str();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    auto target = id != 0 ? roles::find(cx.store(), id) : roleByName(cx.store(), name);
    if (!target || target->id == me.id) {
        cx.send(searchAnswer(kNoSuchPlayer));
        return;
    }
    if (areFriends(cx.store(), me.id, target->id)) {
        cx.send(searchAnswer(kAlreadyFriend));
        return;
    }
    if (cx.store().number("SELECT 1 FROM friend_request WHERE from_id = ? AND to_id = ?", me.id, target->id)) {
        cx.send(searchAnswer(kAlreadyAsked));
        return;
    }
    if (static_cast<int>(friendsOf(cx.store(), me.id).size()) >= kFriendLimit) {
        cx.send(searchAnswer(kFriendListFull));
        return;
    }
    cx.store().exec("INSERT INTO friend_request (from_id, to_id) VALUES (?, ?)", me.id, target->id);
    cx.send(searchAnswer(kFriendDone));
    korin::Packet ask(ST_REQUEST_FRIEND);
    ask.writeUint(asUint(me.id));
    ask.writeString(me.name);
    sendToRole(cx, target->id, std::move(ask));
}

// PT_AGREE_ADD_FRIEND (int answer, uint requester): answers a waiting request. The requester
// hears the answer; on an acceptance both lists hold the other.
void onAgreeAddFriend(Context& cx, Request& rq) {
    const int32_t answer = rq.i32();
    const uint32_t requester = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (!cx.store().number("SELECT 1 FROM friend_request WHERE from_id = ? AND to_id = ?", requester, me.id))
        cx.refuse("好友请求已失效");
    auto asker = roles::find(cx.store(), requester);
    if (!asker) cx.refuse("好友不存在");
    cx.store().exec("DELETE FROM friend_request WHERE from_id = ? AND to_id = ?", requester, me.id);
    if (answer != kAgree) {
        sendToRole(cx, asker->id, responsePacket(cx.world, kRefuse, me));
        return;
    }
    cx.store().exec("INSERT OR IGNORE INTO role_friend (role_id, friend_id) VALUES (?, ?)", me.id, asker->id);
    cx.store().exec("INSERT OR IGNORE INTO role_friend (role_id, friend_id) VALUES (?, ?)", asker->id, me.id);
    cx.send(korin::Packet(ST_AGREE_ADD_FRIEND));
    cx.send(friendListPacket(cx, me));
    sendToRole(cx, asker->id, responsePacket(cx.world, kAgree, me));
}

korin::Packet deletedPacket(uint32_t type, int64_t id) {
    korin::Packet p(ST_DELETE_RELATIONSHIP);
    p.writeUint(asUint(kFriendDone));
    p.writeUint(type);
    p.writeUint(asUint(id));
    return p;
}

// PT_DELETE_RELATIONSHIP (uint relation type, uint player id): both sides lose the other.
void onDeleteRelationship(Context& cx, Request& rq) {
    const uint32_t type = rq.u32();
    const uint32_t id = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (!areFriends(cx.store(), me.id, id)) cx.refuse("要删除的好友不在列表中");
    cx.store().exec("DELETE FROM role_friend WHERE (role_id = ? AND friend_id = ?) OR (role_id = ? AND friend_id = ?)",
                    me.id, id, static_cast<int64_t>(id), me.id);
    cx.send(deletedPacket(type, id));
    sendToRole(cx, id, deletedPacket(type, me.id));
}

// PT_PRIVATE_CHAT_ID (string text, uint friend): kept for the history and passed on to the
// friend when it plays.
void onPrivateChat(Context& cx, Request& rq) {
    const std::string text = rq.str();
    const uint32_t target = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (!areFriends(cx.store(), me.id, target)) cx.refuse("对方不是你的好友");
    if (text.size() > kMaxChatBytes) cx.refuse("聊天内容过长");
    cx.store().exec("INSERT INTO private_message (source_id, target_id, text, sent) VALUES (?, ?, ?, ?)", me.id,
                    static_cast<int64_t>(target), text, Context::now());
    korin::Packet p(ST_PRIVATE_CHAT);
    p.writeUint(asUint(me.id));
    p.writeString(me.name);
    p.writeUint(asUint(me.job));
    p.writeUint(asUint(me.sex));
    p.writeString(text);
    sendToRole(cx, target, std::move(p));
}

// PT_CHAT_HISTORY (uint friend): the newest messages between the two, oldest first.
void onChatHistory(Context& cx, Request& rq) {
    const uint32_t other = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    struct Line {
        int64_t source, target, sent;
        std::string text;
    };
    std::vector<Line> lines;
    auto st = cx.store().prepare(
        "SELECT source_id, target_id, text, sent FROM private_message WHERE (source_id = ? AND target_id = ?) OR "
        "(source_id = ? AND target_id = ?) ORDER BY id DESC LIMIT ?");
    st.bindAll(me.id, static_cast<int64_t>(other), static_cast<int64_t>(other), me.id, kHistoryLength);
    while (st.step()) lines.push_back({st.integer(0), st.integer(1), st.integer(3), st.text(2)});
    std::reverse(lines.begin(), lines.end());
    korin::Packet p(ST_CHAT_HISTORY);
    p.writeUint(other);
    p.writeUint(asUint(static_cast<int64_t>(lines.size())));
    for (const auto& l : lines) {
        p.writeUint(asUint(l.source));
        p.writeUint(asUint(l.target));
        p.writeString(l.text);
        p.writeUint(asUint(l.sent));
    }
    cx.send(std::move(p));
}

// ---- mail ----

// The client's item text of attachments.
std::string itemText(const std::vector<std::pair<int64_t, int>>& items) {
    std::string out;
    for (const auto& [id, count] : items) {
        if (!out.empty()) out += ";";
        out += "1," + std::to_string(id) + "," + std::to_string(count) + ",0,1," + std::to_string(items::kBag);
    }
    return out;
}

// The attachments of an item text: each entry's item id and count.
std::vector<std::pair<int64_t, int>> parseItemText(const std::string& text) {
    std::vector<std::pair<int64_t, int>> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        std::vector<std::string> f;
        size_t s = 0;
        while (s <= entry.size()) {
            const size_t e = std::min(entry.find(',', s), entry.size());
            if (e > s) f.push_back(entry.substr(s, e - s));
            s = e + 1;
        }
        if (f.size() >= 3) out.emplace_back(std::stoll(f[1]), std::stoi(f[2]));
        start = end + 1;
    }
    return out;
}

void onGetMailList(Context& cx, Request&) {
    const Role me = requireRole(cx);
    struct Row {
        int64_t id, type, state, sent, senderId;
        std::string senderName, title;
        bool attached;
    };
    std::vector<Row> rows;
    auto st = cx.store().prepare(
        "SELECT id, type, state, sent, sender_id, sender_name, title, money > 0 OR items <> '' FROM mail "
        "WHERE role_id = ? ORDER BY id");
    st.bindAll(me.id);
    while (st.step())
        rows.push_back({st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4), st.text(5),
                        st.text(6), st.integer(7) != 0});
    korin::Packet p(ST_MAIL_LIST);
    p.writeUbyte(kMailDone);
    p.writeUbyte(1);  // first query
    p.writeInt(static_cast<int32_t>(Context::now()));
    p.writeInt(static_cast<int32_t>(rows.size()));
    for (const auto& r : rows) {
        p.writeInt(static_cast<int32_t>(r.id));
        p.writeUbyte(asUbyte(r.type));
        p.writeUbyte(asUbyte(r.state));
        p.writeUbyte(0);  // lock
        p.writeInt(static_cast<int32_t>(r.sent));
        p.writeString(r.senderName);
        p.writeInt(static_cast<int32_t>(r.senderId));
        p.writeInt(static_cast<int32_t>(me.id));
        p.writeString(r.title);
        p.writeUbyte(r.attached ? 1 : 0);
    }
    cx.send(std::move(p));
}

// PT_GET_MAIL_INFO (int mail id): the mail's text and attachments; it is read from now on.
void onGetMailInfo(Context& cx, Request& rq) {
    const int32_t id = rq.i32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    auto st = cx.store().prepare("SELECT content, money, items, op_text FROM mail WHERE id = ? AND role_id = ?");
    st.bindAll(static_cast<int64_t>(id), me.id);
    if (!st.step()) cx.refuse("邮件不存在");
    korin::Packet p(ST_MAIL_INFO);
    p.writeUbyte(kMailDone);
    p.writeInt(id);
    p.writeString(st.text(0));
    p.writeInt(static_cast<int32_t>(st.integer(1)));
    p.writeString(st.text(2));
    p.writeString(st.text(3));
    cx.store().exec("UPDATE mail SET state = ? WHERE id = ? AND state = ?", kMailRead, static_cast<int64_t>(id),
                    kMailUnread);
    cx.send(std::move(p));
}

// PT_DELETE_MAIL (int n, n mail ids): the role's own mails among them go.
void onDeleteMail(Context& cx, Request& rq) {
    const int32_t n = rq.i32();
    if (!rq.ok() || n < 0 || n > kMaxMailIds) return;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < n; ++i) ids.push_back(rq.i32());
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    std::vector<int32_t> gone;
    for (int32_t id : ids) {
        cx.store().exec("DELETE FROM mail WHERE id = ? AND role_id = ?", static_cast<int64_t>(id), me.id);
        if (cx.store().changes() > 0) gone.push_back(id);
    }
    korin::Packet p(ST_DELETE_MAIL);
    p.writeUbyte(kMailDone);
    p.writeInt(static_cast<int32_t>(gone.size()));
    for (int32_t id : gone) p.writeInt(id);
    cx.send(std::move(p));
}

// A full bag refuses the taking with the mail's id as the reason: the refusal answers
// ST_MAIL_ITEM -2 for that mail, and the items given so far are undone with the transaction.
void refuseMailItem(Context& cx, const std::string& why) {
    int32_t id = 0;
    try {
        id = std::stoi(why);
    } catch (const std::exception&) {
        refuseWithHint(cx, why);
        return;
    }
    korin::Packet p(ST_MAIL_ITEM);
    p.writeInt(kMailBagFull);
    p.writeInt(id);
    cx.send(std::move(p));
}

// PT_GET_MAIL_ITEM (int mail id): the attachments go into the bag and the silver to the role;
// the mail keeps its text.
void onGetMailItem(Context& cx, Request& rq) {
    const int32_t id = rq.i32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    items::ensure(cx.store(), me.id);
    auto st = cx.store().prepare("SELECT money, items FROM mail WHERE id = ? AND role_id = ?");
    st.bindAll(static_cast<int64_t>(id), me.id);
    if (!st.step()) cx.refuse("邮件不存在");
    const int64_t money = st.integer(0);
    const auto attachments = parseItemText(st.text(1));
    std::vector<items::CellCount> cells;
    for (const auto& [itemId, count] : attachments) {
        if (!propItem().get(itemId)) continue;
        auto given = items::give(cx.store(), me.id, itemId, count);
        if (!given) cx.refuse(std::to_string(id));
        cells.insert(cells.end(), given->begin(), given->end());
    }
    cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", money, me.id);
    cx.store().exec("UPDATE mail SET money = 0, items = '' WHERE id = ?", static_cast<int64_t>(id));
    korin::Packet p(ST_MAIL_ITEM);
    p.writeInt(kMailDone);
    p.writeInt(id);
    cx.send(std::move(p));
    for (auto& cell : items::cellPackets(cx.store(), me.id, cells)) cx.send(std::move(cell));
    if (money > 0)
        if (auto now = roles::find(cx.store(), me.id)) sendMoney(cx, *now);
}

// PT_MARK_READED (int n, n mail ids).
void onMarkReaded(Context& cx, Request& rq) {
    const int32_t n = rq.i32();
    if (!rq.ok() || n < 0 || n > kMaxMailIds) return;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < n; ++i) ids.push_back(rq.i32());
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    for (int32_t id : ids)
        cx.store().exec("UPDATE mail SET state = ? WHERE id = ? AND role_id = ?", kMailRead, static_cast<int64_t>(id),
                        me.id);
    cx.send(korin::Packet(ST_MARK_READED_LIST));
}

// PT_SEND_MAIL (string receiver id or name, string title, string content, int money, byte
// attachment count): a player's mail without attachments.
void onSendMail(Context& cx, Request& rq) {
    const std::string receiver = rq.str();
    const std::string title = rq.str();
    const std::string content = rq.str();
    rq.i32();  // money: players send no silver
    rq.u8();   // attachments: players send none
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    std::optional<Role> to = roleByName(cx.store(), receiver);
    if (!to && !receiver.empty() && std::all_of(receiver.begin(), receiver.end(), ::isdigit) && receiver.size() < 10)
        to = roles::find(cx.store(), std::stoll(receiver));
    korin::Packet p(ST_SEND_MAIL);
    if (!to || title.empty() || title.size() > kMaxChatBytes || content.size() > kMaxChatBytes) {
        p.writeUbyte(kReceiverMissing);
        cx.send(std::move(p));
        return;
    }
    mails::Mail mail;
    mail.role = to->id;
    mail.senderName = me.name;
    mail.senderId = me.id;
    mail.title = title;
    mail.content = content;
    mails::put(cx.store(), mail, Context::now());
    p.writeUbyte(kMailDone);
    cx.send(std::move(p));
    sendToRole(cx, to->id, mails::newMailPacket());
}

// The system mails of the control file: stored, and announced to a role that plays.
void deliverMails(World& world) {
    for (const auto& grant : world.control().takeMails()) {
        if (!roles::find(world.store(), grant.role)) {
            world.log("[ERR] mail for role " + std::to_string(grant.role) + ", which does not exist");
            continue;
        }
        mails::Mail mail;
        mail.role = grant.role;
        mail.senderName = "系统";
        mail.title = grant.title;
        mail.content = grant.content;
        mail.money = grant.money;
        mail.items = itemText(grant.items);
        world.store().begin();
        mails::put(world.store(), mail, Context::now());
        world.store().commit();
        world.log("mail \"" + grant.title + "\" for role " + std::to_string(grant.role));
        if (const int link = playingLink(world, grant.role)) world.send(link, mails::newMailPacket());
    }
}

// ---- teams ----

struct Team {
    int64_t id = 0;
    std::string name;
    int64_t leader = 0;
    std::vector<Role> members;  // the leader first, then by joining
};

std::optional<Team> teamOf(Store& store, int64_t role) {
    const auto id = store.number("SELECT team_id FROM team_member WHERE role_id = ?", role);
    if (!id) return std::nullopt;
    Team t;
    t.id = *id;
    auto st = store.prepare("SELECT name, leader_id FROM team WHERE id = ?");
    st.bindAll(*id);
    if (!st.step()) return std::nullopt;
    t.name = st.text(0);
    t.leader = st.integer(1);
    std::vector<int64_t> ids;
    auto ms = store.prepare("SELECT role_id FROM team_member WHERE team_id = ? ORDER BY joined, role_id");
    ms.bindAll(*id);
    while (ms.step()) ids.push_back(ms.integer(0));
    std::stable_partition(ids.begin(), ids.end(), [&](int64_t m) { return m == t.leader; });
    for (int64_t m : ids)
        if (auto r = roles::find(store, m)) t.members.push_back(*r);
    return t;
}

int64_t combatPowerOf(Store& store, const Role& r) {
    return values::combatPower(store, r.id, r.level);
}

void writeMember(Store& store, korin::Packet& p, const Role& r) {
    p.writeUint(asUint(r.id));
    p.writeString(r.name);
    p.writeUbyte(asUbyte(r.job));
    p.writeUbyte(asUbyte(r.vip));
    p.writeUbyte(asUbyte(r.level));
    p.writeUint(asUint(r.power));
    p.writeUint(asUint(combatPowerOf(store, r)));
}

korin::Packet teamInfoPacket(Store& store, const Team& t) {
    korin::Packet p(ST_TEAM_INFO);
    p.writeUint(asUint(t.id));
    p.writeString(t.name);
    p.writeUint(asUint(t.leader));
    p.writeUbyte(asUbyte(static_cast<int64_t>(t.members.size())));
    for (const auto& m : t.members) writeMember(store, p, m);
    return p;
}

korin::Packet leavePacket(int64_t role) {
    korin::Packet p(ST_TEAM_LEAVE_TEAM);
    p.writeUint(asUint(role));
    return p;
}

// The logo over a leader's head, for everyone in the world but the leader (whose own figure
// follows the team messages).
void broadcastLogo(Context& cx, int64_t team, int64_t leader, int64_t oldLeader, int32_t operation) {
    for (const auto& [link, s] : cx.world.sessions()) {
        if (s.role == 0 || !s.joined || s.role == leader) continue;
        korin::Packet p(ST_TEAM_CREATE_BROADCASE);
        p.writeUint(asUint(team));
        p.writeUint(asUint(leader));
        p.writeUint(asUint(oldLeader));
        p.writeInt(operation);
        cx.sendTo(link, std::move(p));
    }
}

void addMember(Context& cx, const Team& team, const Role& joiner) {
    if (static_cast<int>(team.members.size()) >= kTeamSize) cx.refuse("队伍已满");
    cx.store().exec("INSERT INTO team_member (team_id, role_id, joined) VALUES (?, ?, ?)", team.id, joiner.id,
                    Context::now());
    for (const auto& m : team.members) {
        korin::Packet p(ST_TEAM_ADD_MEMBER);
        writeMember(cx.store(), p, joiner);
        sendToRole(cx, m.id, std::move(p));
    }
    if (auto now = teamOf(cx.store(), joiner.id)) sendToRole(cx, joiner.id, teamInfoPacket(cx.store(), *now));
}

// A member goes (leaving or kicked): every member hears it, the leaving one included. A leader
// who goes hands the team to the next member; the last member's going ends the team.
void removeMember(Context& cx, const Team& team, int64_t role) {
    for (const auto& m : team.members) sendToRole(cx, m.id, leavePacket(role));
    cx.store().exec("DELETE FROM team_member WHERE role_id = ?", role);
    std::vector<Role> rest;
    for (const auto& m : team.members)
        if (m.id != role) rest.push_back(m);
    if (rest.empty()) {
        cx.store().exec("DELETE FROM team WHERE id = ?", team.id);
        broadcastLogo(cx, team.id, team.leader, 0, kLogoOff);
        return;
    }
    if (role != team.leader) return;
    const Role& next = rest.front();
    cx.store().exec("UPDATE team SET leader_id = ? WHERE id = ?", next.id, team.id);
    for (const auto& m : rest) {
        korin::Packet p(ST_TEAM_CHANGE_LEADER);
        p.writeUint(asUint(next.id));
        p.writeString(team.name);
        sendToRole(cx, m.id, std::move(p));
    }
    broadcastLogo(cx, team.id, next.id, role, kLogoMoved);
}

// PT_TEAM_REQUEST_INVITE_TEAM (uint player id, string name): the invited role, playing and
// without a team, is asked.
void onInviteTeam(Context& cx, Request& rq) {
    const uint32_t id = rq.u32();
    rq.str();  // name
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    auto target = roles::find(cx.store(), id);
    if (!target || target->id == me.id || !playingLink(cx.world, target->id)) cx.refuse("对方不在线");
    if (teamOf(cx.store(), target->id)) cx.refuse("对方已有队伍");
    if (auto mine = teamOf(cx.store(), me.id)) {
        if (mine->leader != me.id) cx.refuse("只有队长才可以邀请");
        if (static_cast<int>(mine->members.size()) >= kTeamSize) cx.refuse("队伍已满");
    }
    cx.store().exec("INSERT OR IGNORE INTO team_offer (from_id, to_id, kind) VALUES (?, ?, ?)", me.id, target->id,
                    kInvitation);
    korin::Packet p(ST_TEAM_REQUEST_INVITE_TEAM);
    p.writeString(me.name);
    p.writeUint(asUint(me.id));
    sendToRole(cx, target->id, std::move(p));
}

// PT_TEAM_RETURN_INVITE_TEAM (byte answer, uint inviter): an acceptance joins the inviter's
// team, which is formed first when the inviter has none.
void onReturnInviteTeam(Context& cx, Request& rq) {
    const int answer = rq.i8();
    const uint32_t inviter = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (!cx.store().number("SELECT 1 FROM team_offer WHERE from_id = ? AND to_id = ? AND kind = ?", inviter, me.id,
                           kInvitation))
        cx.refuse("邀请已失效");
    cx.store().exec("DELETE FROM team_offer WHERE from_id = ? AND to_id = ? AND kind = ?", inviter, me.id, kInvitation);
    if (answer != 1) return;
    if (teamOf(cx.store(), me.id)) cx.refuse("你已有队伍");
    auto leader = roles::find(cx.store(), inviter);
    if (!leader) cx.refuse("队伍不存在");
    auto team = teamOf(cx.store(), leader->id);
    if (!team) {
        cx.store().exec("INSERT INTO team (name, leader_id) VALUES (?, ?)", leader->name + "的队伍", leader->id);
        const int64_t teamId = cx.store().lastInsertId();
        cx.store().exec("INSERT INTO team_member (team_id, role_id, joined) VALUES (?, ?, ?)", teamId, leader->id,
                        Context::now());
        korin::Packet created(ST_TEAM_CREATE_TEAM);
        created.writeUint(asUint(teamId));
        created.writeString(leader->name + "的队伍");
        created.writeUint(asUint(combatPowerOf(cx.store(), *leader)));
        sendToRole(cx, leader->id, std::move(created));
        broadcastLogo(cx, teamId, leader->id, 0, kLogoOn);
        team = teamOf(cx.store(), leader->id);
    } else if (team->leader != leader->id) {
        cx.refuse("队伍不存在");
    }
    addMember(cx, *team, me);
}

// PT_TEAM_REQUEST_JOIN_TEAM (uint team id, uint leader id): the leader is asked.
void onRequestJoinTeam(Context& cx, Request& rq) {
    const uint32_t teamId = rq.u32();
    const uint32_t leaderId = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (teamOf(cx.store(), me.id)) cx.refuse("你已有队伍");
    auto team = teamOf(cx.store(), leaderId);
    if (!team || team->id != teamId || team->leader != leaderId) cx.refuse("队伍不存在");
    if (static_cast<int>(team->members.size()) >= kTeamSize) cx.refuse("队伍已满");
    cx.store().exec("INSERT OR IGNORE INTO team_offer (from_id, to_id, kind) VALUES (?, ?, ?)", me.id,
                    static_cast<int64_t>(leaderId), kApplication);
    korin::Packet p(ST_TEAM_REQUEST_JOIN_TEAM);
    p.writeUint(asUint(me.id));
    p.writeString(me.name);
    p.writeUbyte(asUbyte(me.level));
    p.writeUbyte(asUbyte(me.vip));
    p.writeString("");  // guild name
    p.writeUint(0);     // arena rank
    sendToRole(cx, leaderId, std::move(p));
}

// PT_TEAM_RETURN_JOIN_TEAM (byte answer, uint applicant): the leader's answer.
void onReturnJoinTeam(Context& cx, Request& rq) {
    const int answer = rq.i8();
    const uint32_t applicant = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    if (!cx.store().number("SELECT 1 FROM team_offer WHERE from_id = ? AND to_id = ? AND kind = ?", applicant, me.id,
                           kApplication))
        cx.refuse("申请已失效");
    cx.store().exec("DELETE FROM team_offer WHERE from_id = ? AND to_id = ? AND kind = ?", applicant, me.id,
                    kApplication);
    if (answer != 1) return;
    auto team = teamOf(cx.store(), me.id);
    auto joiner = roles::find(cx.store(), applicant);
    if (!team || team->leader != me.id || !joiner) cx.refuse("队伍不存在");
    if (teamOf(cx.store(), joiner->id)) cx.refuse("对方已有队伍");
    addMember(cx, *team, *joiner);
}

// PT_TEAM_KICK_TEAM (uint member): the leader puts a member out.
void onKickTeam(Context& cx, Request& rq) {
    const uint32_t member = rq.u32();
    if (!rq.ok()) return;
    const Role me = requireRole(cx);
    auto team = teamOf(cx.store(), me.id);
    if (!team || team->leader != me.id) cx.refuse("只有队长才可以踢出他人");
    if (member == me.id) cx.refuse("不能踢出自己");
    const bool in = std::any_of(team->members.begin(), team->members.end(),
                                [&](const Role& m) { return m.id == static_cast<int64_t>(member); });
    if (!in) cx.refuse("对方不在队伍中");
    removeMember(cx, *team, member);
}

// PT_TEAM_LEAVE_TEAM: the role leaves its team.
void onLeaveTeam(Context& cx, Request&) {
    const Role me = requireRole(cx);
    auto team = teamOf(cx.store(), me.id);
    if (!team) cx.refuse("你没有队伍");
    removeMember(cx, *team, me.id);
}

// PT_TEAM_RECRUIT_GET_INFO (uint stage id): every team with room left; its power is the sum of
// its members' combat power.
void onRecruitInfo(Context& cx, Request& rq) {
    rq.u32();  // stage: teams are not formed per stage here
    if (!rq.ok()) return;
    requireRole(cx);
    std::vector<Team> open;
    std::vector<int64_t> leaders;
    auto st = cx.store().prepare("SELECT leader_id FROM team ORDER BY id");
    while (st.step()) leaders.push_back(st.integer(0));
    for (int64_t leader : leaders)
        if (auto t = teamOf(cx.store(), leader); t && static_cast<int>(t->members.size()) < kTeamSize)
            open.push_back(*t);
    korin::Packet p(ST_TEAM_RECRUIT_GET_INFO);
    p.writeUint(asUint(static_cast<int64_t>(open.size())));
    for (const auto& t : open) {
        p.writeUint(asUint(t.id));
        p.writeUint(asUint(t.leader));
        p.writeUbyte(asUbyte(t.members.front().vip));
        p.writeUbyte(asUbyte(static_cast<int64_t>(t.members.size())));
        p.writeString(t.name);
        int64_t power = 0;
        for (const auto& m : t.members) power += combatPowerOf(cx.store(), m);
        p.writeUint(asUint(power));
    }
    cx.send(std::move(p));
}

}  // namespace

uint32_t teamLedBy(Store& store, int64_t role) {
    const auto id = store.number("SELECT id FROM team WHERE leader_id = ?", role);
    return id ? static_cast<uint32_t>(*id) : 0;
}

std::vector<korin::Packet> socialJoinPackets(Context& cx, const Role& role) {
    std::vector<korin::Packet> out;
    if (auto team = teamOf(cx.store(), role.id)) out.push_back(teamInfoPacket(cx.store(), *team));
    return out;
}

std::vector<int64_t> teamMembers(Store& store, int64_t role) {
    std::vector<int64_t> out;
    if (auto team = teamOf(store, role))
        for (const auto& m : team->members) out.push_back(m.id);
    return out;
}

namespace {

// A role whose link closed is out of its team, as if it had left it: the members still
// playing hear it, a leader hands the team on, the last one ends it.
void leaveTeam(World& world, const Session& gone) {
    if (gone.role == 0) return;
    world.actFor(gone, [](Context& cx) {
        if (auto team = teamOf(cx.store(), cx.session.role)) removeMember(cx, *team, cx.session.role);
    });
}

}  // namespace

HandlerSet socialHandlers() {
    HandlerSet set;
    set.name = "social";
    set.table = {
        {PT_CHAT, onChat},
        {PT_SEND_GM, onSendGm},
        {PT_GET_FRIEND_LIST, onGetFriendList},
        {PT_REQUEST_FRIEND, onRequestFriend},
        {PT_AGREE_ADD_FRIEND, onAgreeAddFriend},
        {PT_DELETE_RELATIONSHIP, onDeleteRelationship},
        {PT_PRIVATE_CHAT_ID, onPrivateChat},
        {PT_CHAT_HISTORY, onChatHistory},
        {PT_GET_MAIL_LIST, onGetMailList},
        {PT_GET_MAIL_INFO, onGetMailInfo},
        {PT_DELETE_MAIL, onDeleteMail},
        {PT_GET_MAIL_ITEM, onGetMailItem, refuseMailItem},
        {PT_MARK_READED, onMarkReaded},
        {PT_SEND_MAIL, onSendMail},
        {PT_TEAM_REQUEST_INVITE_TEAM, onInviteTeam},
        {PT_TEAM_RETURN_INVITE_TEAM, onReturnInviteTeam},
        {PT_TEAM_REQUEST_JOIN_TEAM, onRequestJoinTeam},
        {PT_TEAM_RETURN_JOIN_TEAM, onReturnJoinTeam},
        {PT_TEAM_KICK_TEAM, onKickTeam},
        {PT_TEAM_LEAVE_TEAM, onLeaveTeam},
        {PT_TEAM_RECRUIT_GET_INFO, onRecruitInfo},
    };
    set.tick = deliverMails;
    set.leave = leaveTeam;
    return set;
}

}  // namespace tools::world
