// Guilds: a role of level 35 or more founds one for 200000 coins and becomes its chief; others
// apply, the chief and each deputy get the application as a guild mail naming the applicant,
// and one of them approves or rejects it from that mail; members contribute coins or gold to
// the guild's wealth, water and harvest its money tree once a day each; the chief appoints up
// to two deputies, the chief and deputies expel members below them, members leave and the
// chief disbands. Guilds rank by level, then wealth, then age. Results go back as
// ST_GUILD_STATUS (status type, flag); roles in play whose guild changed get their guild id
// and position (ST_SET_NVAL) and a status that makes their open screens ask again.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Guild/define_guild.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Mails.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

using namespace guild_data;

constexpr size_t kNameBytes = 21;       // seven characters of three bytes
constexpr size_t kTextBytes = 300;      // announcement and tenet
constexpr uint32_t kPageLimit = 50;     // guilds of one list request at most
constexpr int64_t kTreeGrowth = 10;     // one watering
constexpr size_t kTreeLogLines = 20;
// The entry type of an application in a guild mail's operation text ("type,player id").
constexpr int kApplicationEntry = 1;

uint32_t u32(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

struct Member {
    int64_t guild = 0;
    int64_t position = 0;
    int64_t contribution = 0;
    int64_t treeContribution = 0;
};

std::optional<Member> memberOf(Context& cx, int64_t roleId) {
    auto st = cx.store().prepare(
        "SELECT guild_id, position, contribution, tree_contribution FROM guild_member WHERE role_id = ?");
    st.bindAll(roleId);
    if (!st.step()) return std::nullopt;
    return Member{st.integer(0), st.integer(1), st.integer(2), st.integer(3)};
}

struct Guild {
    int64_t id = 0;
    std::string name, tenet, announce;
    int64_t level = 1, reputation = 0, wealth = 0, wealthToday = 0, wealthDay = 0;
    int64_t initiator = 0, chief = 0, kicks = 0, treeLevel = 1, treeGrowth = 0, created = 0;
};

constexpr const char* kGuildColumns =
    "id, name, tenet, announce, level, reputation, wealth, wealth_today, wealth_day, initiator_id, chief_id, "
    "kick_num, tree_level, tree_growth, created";

Guild readGuild(Store::Statement& st) {
    Guild g;
    g.id = st.integer(0);
    g.name = st.text(1);
    g.tenet = st.text(2);
    g.announce = st.text(3);
    g.level = st.integer(4);
    g.reputation = st.integer(5);
    g.wealth = st.integer(6);
    g.wealthToday = st.integer(7);
    g.wealthDay = st.integer(8);
    g.initiator = st.integer(9);
    g.chief = st.integer(10);
    g.kicks = st.integer(11);
    g.treeLevel = st.integer(12);
    g.treeGrowth = st.integer(13);
    g.created = st.integer(14);
    return g;
}

std::optional<Guild> findGuild(Context& cx, int64_t id) {
    auto st = cx.store().prepare(std::string("SELECT ") + kGuildColumns + " FROM guild WHERE id = ?");
    st.bindAll(id);
    if (!st.step()) return std::nullopt;
    return readGuild(st);
}

// Every guild in ranking order: level, then wealth, then the older first.
std::vector<Guild> rankedGuilds(Context& cx) {
    std::vector<Guild> out;
    auto st = cx.store().prepare(std::string("SELECT ") + kGuildColumns +
                                 " FROM guild ORDER BY level DESC, wealth DESC, id");
    while (st.step()) out.push_back(readGuild(st));
    return out;
}

uint32_t rankOf(Context& cx, int64_t guildId) {
    const auto all = rankedGuilds(cx);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].id == guildId) return static_cast<uint32_t>(i + 1);
    return 0;
}

int64_t memberLimit(const Guild& g) {
    return MEMBER_LIMIT_BASE + 5 * (g.level - 1);
}
int64_t wealthLimit(const Guild& g) {
    return 100000 * g.level;
}
int64_t treeMaxGrowth(int64_t level) {
    return 100 * level;
}

std::vector<int64_t> memberIds(Context& cx, int64_t guildId) {
    std::vector<int64_t> ids;
    auto st = cx.store().prepare("SELECT role_id FROM guild_member WHERE guild_id = ? ORDER BY position, joined");
    st.bindAll(guildId);
    while (st.step()) ids.push_back(st.integer(0));
    return ids;
}

int64_t totalPower(Context& cx, int64_t guildId) {
    int64_t sum = 0;
    for (int64_t id : memberIds(cx, guildId))
        if (auto r = roles::find(cx.store(), id)) sum += values::combatPower(cx.store(), id, r->level);
    return sum;
}

std::string roleName(Context& cx, int64_t id) {
    auto r = roles::find(cx.store(), id);
    return r ? r->name : std::string();
}

// The guild-list record.
void writeListRecord(Context& cx, korin::Packet& p, const Guild& g, uint32_t rank) {
    const auto members = memberIds(cx, g.id);
    p.writeUint(u32(g.id));
    p.writeUint(rank);
    p.writeString(g.name);
    p.writeString(g.tenet);
    p.writeString(g.announce);
    p.writeUint(u32(memberLimit(g)));
    p.writeUint(u32(g.level));
    p.writeUint(u32(g.reputation));
    p.writeUint(u32(g.chief));
    p.writeString(roleName(cx, g.chief));
    p.writeUint(u32(static_cast<int64_t>(members.size())));
    p.writeUint(u32(g.wealth));
    p.writeUint(u32(wealthLimit(g)));
    p.writeUint(u32(totalPower(cx, g.id)));
}

// ---- messages to the roles in play ----

korin::Packet statusPacket(uint32_t type, uint32_t flag) {
    korin::Packet p(ST_GUILD_STATUS);
    p.writeUint(type);
    p.writeUint(flag);
    return p;
}

void sendStatus(Context& cx, uint32_t type, uint32_t flag) {
    cx.send(statusPacket(type, flag));
}

// The role's guild id and position as the client's values (0 and 0 outside a guild); to its
// link when it plays now.
void sendGuildValues(Context& cx, int64_t roleId) {
    const int link = roleId == cx.session.role ? cx.session.link : cx.world.linkOfRole(roleId);
    if (link == 0) return;
    auto role = roles::find(cx.store(), roleId);
    if (!role) return;
    const auto m = memberOf(cx, roleId);
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(static_cast<uint32_t>(objectIdOfRole(roleId)));
    p.writeUbyte(2);
    p.writeUshort(KzAttrCode::GUILD_ID);
    p.writeInt(static_cast<int32_t>(m ? m->guild : 0));
    p.writeUshort(KzAttrCode::GUILD_POSITION);
    p.writeInt(static_cast<int32_t>(m ? m->position : 0));
    cx.sendTo(link, std::move(p));
}

// A status to every member of the guild in play but the one named.
void tellMembers(Context& cx, int64_t guildId, uint32_t type, int64_t except) {
    for (int64_t id : memberIds(cx, guildId)) {
        if (id == except) continue;
        if (const int link = cx.world.linkOfRole(id)) cx.sendTo(link, statusPacket(type, SUCCESS));
    }
}

// ---- requests ----

// PT_GUILD_LIST (uint start from 1, uint count): ST_GUILD_LIST (start, n, total, n records).
void onList(Context& cx, Request& rq) {
    const uint32_t start = std::max<uint32_t>(1, rq.u32());
    const uint32_t count = std::min(rq.u32(), kPageLimit);
    if (!rq.ok()) return;
    requireRole(cx);
    const auto all = rankedGuilds(cx);
    const size_t from = std::min<size_t>(start - 1, all.size());
    const size_t n = std::min<size_t>(count, all.size() - from);
    korin::Packet p(ST_GUILD_LIST);
    p.writeUint(start);
    p.writeUint(static_cast<uint32_t>(n));
    p.writeUint(static_cast<uint32_t>(all.size()));
    for (size_t i = from; i < from + n; ++i) writeListRecord(cx, p, all[i], static_cast<uint32_t>(i + 1));
    cx.send(std::move(p));
}

// PT_GUILD_SEARCH (string chief name, string guild name): ST_GUILD_SEARCH (0 and the record
// of the guild of that name, or of that chief when no name is given; else 1).
void onSearch(Context& cx, Request& rq) {
    const std::string chief = rq.str();
    const std::string name = rq.str();
    if (!rq.ok()) return;
    requireRole(cx);
    const auto all = rankedGuilds(cx);
    for (size_t i = 0; i < all.size(); ++i) {
        const bool match = !name.empty() ? all[i].name == name : !chief.empty() && roleName(cx, all[i].chief) == chief;
        if (!match) continue;
        korin::Packet p(ST_GUILD_SEARCH);
        p.writeUint(0);
        writeListRecord(cx, p, all[i], static_cast<uint32_t>(i + 1));
        cx.send(std::move(p));
        return;
    }
    korin::Packet p(ST_GUILD_SEARCH);
    p.writeUint(1);
    cx.send(std::move(p));
}

// PT_GUILD_INFO: ST_GUILD_INFO, the own guild's record, or -1 outside a guild.
void onInfo(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    const auto g = m ? findGuild(cx, m->guild) : std::nullopt;
    korin::Packet p(ST_GUILD_INFO);
    if (!g) {
        p.writeInt(-1);
        cx.send(std::move(p));
        return;
    }
    const int64_t today = counters::dayOf(Context::now());
    const auto members = memberIds(cx, g->id);
    std::vector<std::pair<int64_t, std::string>> deputies;
    auto st = cx.store().prepare(
        "SELECT m.role_id, r.name FROM guild_member m JOIN role r ON r.id = m.role_id "
        "WHERE m.guild_id = ? AND m.position = ? ORDER BY m.joined");
    st.bindAll(g->id, static_cast<int64_t>(GUILD_DEPUTY_CHIEF));
    while (st.step()) deputies.emplace_back(st.integer(0), st.text(1));
    p.writeInt(static_cast<int32_t>(g->id));
    p.writeUint(rankOf(cx, g->id));
    p.writeString(g->name);
    p.writeString(g->tenet);
    p.writeString(g->announce);
    p.writeUint(u32(memberLimit(*g)));
    p.writeUint(u32(g->level));
    p.writeUint(u32(g->reputation));
    p.writeUint(u32(g->wealth));
    p.writeUint(u32(g->wealthDay == today ? g->wealthToday : 0));
    p.writeUint(u32(wealthLimit(*g)));
    p.writeUint(u32(g->initiator));
    p.writeString(roleName(cx, g->initiator));
    p.writeUint(u32(g->chief));
    p.writeString(roleName(cx, g->chief));
    p.writeUint(u32(static_cast<int64_t>(members.size())));
    p.writeUint(u32(g->created));
    p.writeUint(0);  // operation type
    p.writeUint(static_cast<uint32_t>(deputies.size()));
    for (const auto& [id, name] : deputies) {
        p.writeUint(u32(id));
        p.writeString(name);
    }
    p.writeUint(u32(g->kicks));
    p.writeUint(u32(totalPower(cx, g->id)));
    cx.send(std::move(p));
}

// PT_GUILD_MEMBER_LIST: ST_GUILD_MEMBER_LIST (n, n member records) of the own guild, chief
// first, then deputies, then members in the order they joined.
void onMemberList(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    korin::Packet p(ST_GUILD_MEMBER_LIST);
    if (!m) {
        p.writeUint(0);
        cx.send(std::move(p));
        return;
    }
    const auto ids = memberIds(cx, m->guild);
    p.writeUint(static_cast<uint32_t>(ids.size()));
    for (int64_t id : ids) {
        const auto r = roles::find(cx.store(), id);
        const auto mm = memberOf(cx, id);
        const bool online = cx.world.linkOfRole(id) != 0;
        const int64_t lastLogin =
            online ? Context::now()
                   : cx.store().number("SELECT last_login FROM guild_member WHERE role_id = ?", id).value_or(0);
        p.writeUint(u32(id));
        p.writeString(r ? r->name : "");
        p.writeUint(u32(r ? r->sex : 0));
        p.writeUint(u32(r ? r->job : 0));
        p.writeUint(u32(r ? r->level : 0));
        p.writeUint(u32(cx.store().number("SELECT joined FROM guild_member WHERE role_id = ?", id).value_or(0)));
        p.writeUint(u32(mm ? mm->position : 0));
        p.writeUint(u32(mm ? mm->contribution : 0));
        p.writeUint(0);  // contribution of the previous day
        p.writeUint(0);  // rank
        p.writeUint(0);  // honour
        p.writeUint(u32(lastLogin));
        p.writeUint(online ? 1 : 0);
        p.writeUint(u32(mm ? mm->treeContribution : 0));
        p.writeUint(0);  // money-tree flag
        p.writeUint(u32(r ? values::combatPower(cx.store(), id, r->level) : 0));
    }
    cx.send(std::move(p));
}

bool validName(const std::string& name) {
    return !name.empty() && name.size() <= kNameBytes &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// PT_GUILD_CREATE (uint 0, string name, string aim): ST_GUILD_CREATE (flag); a new guild pays
// its price and makes the founder its chief.
void onCreate(Context& cx, Request& rq) {
    rq.u32();
    const std::string name = rq.str();
    const std::string aim = rq.str();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto answer = [&](uint32_t flag) {
        korin::Packet p(ST_GUILD_CREATE);
        p.writeUint(flag);
        cx.send(std::move(p));
    };
    if (memberOf(cx, role.id)) return answer(FLAG_IN_GUILD);
    if (role.level < APPLY_LEVEL) return answer(FLAG_LEVEL_LOW);
    if (!validName(name) || aim.size() > kTextBytes) return answer(FLAG_NAME_INVALID);
    if (cx.store().number("SELECT id FROM guild WHERE name = ?", name)) return answer(FLAG_NAME_TAKEN);
    if (role.silver < GUILD_VALUE_CREATE_SILVER) return answer(FLAG_NO_SILVER);
    const int64_t now = Context::now();
    cx.store().exec("UPDATE role SET silver = silver - ? WHERE id = ?", GUILD_VALUE_CREATE_SILVER, role.id);
    cx.store().exec("INSERT INTO guild (name, tenet, initiator_id, chief_id, created) VALUES (?, ?, ?, ?, ?)", name,
                    aim, role.id, role.id, now);
    const int64_t guild = cx.store().lastInsertId();
    cx.store().exec("INSERT INTO guild_member (role_id, guild_id, position, joined) VALUES (?, ?, ?, ?)", role.id,
                    guild, static_cast<int64_t>(GUILD_CHIEF), now);
    cx.store().exec("DELETE FROM guild_apply WHERE role_id = ?", role.id);
    answer(SUCCESS);
    if (auto paid = roles::find(cx.store(), role.id)) sendMoney(cx, *paid);
    sendGuildValues(cx, role.id);
}

// The application as a guild mail to the chief and each deputy; those in play hear of it.
void mailApplication(Context& cx, int64_t guildId, const Role& applicant) {
    mails::Mail mail;
    mail.type = mails::kGuildApplication;
    mail.senderName = applicant.name;
    mail.senderId = applicant.id;
    mail.title = "入帮申请";
    mail.content =
        applicant.name + "（" + std::to_string(applicant.level) + "级）申请加入本帮。\n请批准或拒绝。";
    mail.opText = std::to_string(kApplicationEntry) + "," + std::to_string(applicant.id);
    const int64_t now = Context::now();
    auto st = cx.store().prepare("SELECT role_id FROM guild_member WHERE guild_id = ? AND position <= ?");
    st.bindAll(guildId, static_cast<int64_t>(GUILD_DEPUTY_CHIEF));
    std::vector<int64_t> officers;
    while (st.step()) officers.push_back(st.integer(0));
    for (int64_t id : officers) {
        mail.role = id;
        mails::put(cx.store(), mail, now);
        if (const int link = cx.world.linkOfRole(id)) cx.sendTo(link, mails::newMailPacket());
    }
}

// PT_GUILD_APPLY (uint guild id): status 1; the officers get the application by mail.
void onApply(Context& cx, Request& rq) {
    const int64_t guildId = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto g = findGuild(cx, guildId);
    const uint32_t flag = [&] {
        if (memberOf(cx, role.id)) return FLAG_IN_GUILD;
        if (role.level < APPLY_LEVEL) return FLAG_LEVEL_LOW;
        if (!g) return FLAG_NO_GUILD;
        if (static_cast<int64_t>(memberIds(cx, g->id).size()) >= memberLimit(*g)) return FLAG_GUILD_FULL;
        if (cx.store().number("SELECT applied FROM guild_apply WHERE guild_id = ? AND role_id = ?", guildId, role.id))
            return FLAG_APPLIED;
        return SUCCESS;
    }();
    if (flag == SUCCESS) {
        cx.store().exec("INSERT INTO guild_apply (guild_id, role_id, applied) VALUES (?, ?, ?)", guildId, role.id,
                        Context::now());
        mailApplication(cx, guildId, role);
    }
    sendStatus(cx, STATUS_APPLY, flag);
}

// The requester's membership when its position is at least `position` (a smaller number).
std::optional<Member> officer(Context& cx, const Role& role, uint32_t position) {
    auto m = memberOf(cx, role.id);
    if (!m || m->position > static_cast<int64_t>(position)) return std::nullopt;
    return m;
}

// PT_GUILD_APPLY_CONFIRM (uint applicant, uint 1 approve / 0 reject), by the chief or a
// deputy: status 2 (approved) or 3 (rejected) with the applicant's name.
void onApplyConfirm(Context& cx, Request& rq) {
    const int64_t applicant = rq.u32();
    const uint32_t approve = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const uint32_t type = approve ? STATUS_ACCEPTED : STATUS_REJECTED;
    const auto answer = [&](uint32_t flag) {
        korin::Packet p = statusPacket(type, flag);
        p.writeString(roleName(cx, applicant));
        cx.send(std::move(p));
    };
    const auto me = officer(cx, role, GUILD_DEPUTY_CHIEF);
    if (!me) return answer(FLAG_NO_RIGHT);
    if (!cx.store().number("SELECT applied FROM guild_apply WHERE guild_id = ? AND role_id = ?", me->guild,
                           applicant))
        return answer(FLAG_NO_APPLY);
    if (!approve) {
        cx.store().exec("DELETE FROM guild_apply WHERE guild_id = ? AND role_id = ?", me->guild, applicant);
        return answer(SUCCESS);
    }
    if (memberOf(cx, applicant)) {
        cx.store().exec("DELETE FROM guild_apply WHERE role_id = ?", applicant);
        return answer(FLAG_NOT_IN_GUILD);
    }
    const auto g = findGuild(cx, me->guild);
    if (!g || static_cast<int64_t>(memberIds(cx, g->id).size()) >= memberLimit(*g)) return answer(FLAG_GUILD_FULL);
    cx.store().exec("INSERT INTO guild_member (role_id, guild_id, position, joined) VALUES (?, ?, ?, ?)", applicant,
                    me->guild, static_cast<int64_t>(GUILD_MEMBER), Context::now());
    cx.store().exec("DELETE FROM guild_apply WHERE role_id = ?", applicant);
    answer(SUCCESS);
    sendGuildValues(cx, applicant);
    tellMembers(cx, me->guild, STATUS_MEMBERS, role.id);
}

// Takes the role out of its guild; its values go to it, the others hear of a changed list.
void leaveGuild(Context& cx, int64_t roleId, int64_t guildId, int64_t except) {
    cx.store().exec("DELETE FROM guild_member WHERE role_id = ?", roleId);
    sendGuildValues(cx, roleId);
    tellMembers(cx, guildId, STATUS_MEMBERS, except);
}

// PT_GUILD_EXIT_MEMBER: status 5; the chief cannot leave (it disbands instead).
void onExit(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    if (!m) return sendStatus(cx, STATUS_EXIT, FLAG_NO_GUILD);
    if (m->position == GUILD_CHIEF) return sendStatus(cx, STATUS_EXIT, FLAG_CHIEF_STAYS);
    leaveGuild(cx, role.id, m->guild, role.id);
    sendStatus(cx, STATUS_EXIT, SUCCESS);
}

// PT_GUILD_DISBAND, by the chief: every member is out (status 5 to each in play).
void onDisband(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto me = officer(cx, role, GUILD_CHIEF);
    if (!me) return sendStatus(cx, STATUS_EXIT, FLAG_NO_RIGHT);
    const auto ids = memberIds(cx, me->guild);
    cx.store().exec("DELETE FROM guild WHERE id = ?", me->guild);
    for (int64_t id : ids) {
        sendGuildValues(cx, id);
        if (id == role.id) continue;
        if (const int link = cx.world.linkOfRole(id)) cx.sendTo(link, statusPacket(STATUS_EXIT, SUCCESS));
    }
    sendStatus(cx, STATUS_EXIT, SUCCESS);
}

// PT_GUILD_KICK_MEMBER (uint member), by the chief or a deputy, of a member below them:
// status 14 to the kicker, 13 to the kicked.
void onKick(Context& cx, Request& rq) {
    const int64_t target = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto me = officer(cx, role, GUILD_DEPUTY_CHIEF);
    if (!me) return sendStatus(cx, STATUS_KICK_DONE, FLAG_NO_RIGHT);
    const auto them = memberOf(cx, target);
    if (!them || them->guild != me->guild) return sendStatus(cx, STATUS_KICK_DONE, FLAG_NOT_MEMBER);
    if (them->position <= me->position) return sendStatus(cx, STATUS_KICK_DONE, FLAG_NO_RIGHT);
    cx.store().exec("UPDATE guild SET kick_num = kick_num + 1 WHERE id = ?", me->guild);
    leaveGuild(cx, target, me->guild, role.id);
    if (const int link = cx.world.linkOfRole(target)) cx.sendTo(link, statusPacket(STATUS_KICKED, SUCCESS));
    sendStatus(cx, STATUS_KICK_DONE, SUCCESS);
}

// PT_GUILD_CONTRIBUTION_LIST (uint guild id, the own): ST_GUILD_CONTRIBUTION_LIST (n rows of
// id, name, total).
void onContributionList(Context& cx, Request& rq) {
    const int64_t guildId = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    std::vector<std::pair<int64_t, int64_t>> rows;
    if (m && m->guild == guildId) {
        auto st = cx.store().prepare("SELECT role_id, contribution FROM guild_member WHERE guild_id = ? ORDER BY joined");
        st.bindAll(guildId);
        while (st.step()) rows.emplace_back(st.integer(0), st.integer(1));
    }
    korin::Packet p(ST_GUILD_CONTRIBUTION_LIST);
    p.writeUint(static_cast<uint32_t>(rows.size()));
    for (const auto& [id, total] : rows) {
        p.writeUint(u32(id));
        p.writeString(roleName(cx, id));
        p.writeUint(u32(total));
    }
    cx.send(std::move(p));
}

// PT_GUILD_ADD_CONTRIBUTION (uint currency, uint 0, uint amount): 1000 coins or a tenth of a
// gold piece make a point of the guild's wealth and the member's contribution; status 7.
void onAddContribution(Context& cx, Request& rq) {
    const uint32_t currency = rq.u32();
    rq.u32();
    const int64_t amount = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    if (!m) return sendStatus(cx, STATUS_CONTRIBUTION, FLAG_NO_GUILD);
    int64_t points = 0;
    if (currency == CONTRIBUTION_TYPE_SILVER && amount >= 1000) {
        if (role.silver < amount) return sendStatus(cx, STATUS_CONTRIBUTION, FLAG_NO_SILVER);
        cx.store().exec("UPDATE role SET silver = silver - ? WHERE id = ?", amount, role.id);
        points = amount / 1000;
    } else if (currency == CONTRIBUTION_TYPE_GOLD && amount > 0) {
        if (role.gold < amount) return sendStatus(cx, STATUS_CONTRIBUTION, FLAG_NO_GOLD);
        cx.store().exec("UPDATE role SET gold = gold - ? WHERE id = ?", amount, role.id);
        points = amount * 10;
    } else {
        return sendStatus(cx, STATUS_CONTRIBUTION, FLAG_BAD_REQUEST);
    }
    const int64_t today = counters::dayOf(Context::now());
    cx.store().exec(
        "UPDATE guild SET wealth = wealth + ?, wealth_today = CASE WHEN wealth_day = ? THEN wealth_today + ? ELSE ? "
        "END, wealth_day = ? WHERE id = ?",
        points, today, points, points, today, m->guild);
    cx.store().exec("UPDATE guild_member SET contribution = contribution + ? WHERE role_id = ?", points, role.id);
    if (auto paid = roles::find(cx.store(), role.id)) sendMoney(cx, *paid);
    sendStatus(cx, STATUS_CONTRIBUTION, SUCCESS);
}

// PT_GUILD_UPDATE_INFO (uint type, string text, string second text), by the chief or a deputy:
// type 1 the tenet, 2 the announcement, 3 the name (the chief only); status 9 to every member.
void onUpdateInfo(Context& cx, Request& rq) {
    const uint32_t type = rq.u32();
    const std::string text = rq.str();
    rq.str();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto me = officer(cx, role, type == UPDATE_NAME ? GUILD_CHIEF : GUILD_DEPUTY_CHIEF);
    if (!me) return sendStatus(cx, STATUS_INFO, FLAG_NO_RIGHT);
    if (type == UPDATE_TENET || type == UPDATE_ANNOUNCE) {
        if (text.size() > kTextBytes) return sendStatus(cx, STATUS_INFO, FLAG_BAD_REQUEST);
        cx.store().exec(type == UPDATE_TENET ? "UPDATE guild SET tenet = ? WHERE id = ?"
                                             : "UPDATE guild SET announce = ? WHERE id = ?",
                        text, me->guild);
    } else if (type == UPDATE_NAME) {
        if (!validName(text)) return sendStatus(cx, STATUS_INFO, FLAG_NAME_INVALID);
        if (cx.store().number("SELECT id FROM guild WHERE name = ? AND id != ?", text, me->guild))
            return sendStatus(cx, STATUS_INFO, FLAG_NAME_TAKEN);
        cx.store().exec("UPDATE guild SET name = ? WHERE id = ?", text, me->guild);
    } else {
        return sendStatus(cx, STATUS_INFO, FLAG_BAD_REQUEST);
    }
    tellMembers(cx, me->guild, STATUS_INFO, role.id);
    sendStatus(cx, STATUS_INFO, SUCCESS);
}

// PT_GUILD_CHANGE_POSITION (uint member, uint position), by the chief: a member becomes a
// deputy (two at most) or a deputy a member again; status 6 with the position to both, and
// the changed list to every member.
void onChangePosition(Context& cx, Request& rq) {
    const int64_t target = rq.u32();
    const uint32_t position = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto answer = [&](uint32_t flag) {
        korin::Packet p = statusPacket(STATUS_POSITION, flag);
        p.writeUint(position);
        cx.send(std::move(p));
    };
    const auto me = officer(cx, role, GUILD_CHIEF);
    if (!me) return answer(FLAG_NO_RIGHT);
    const auto them = memberOf(cx, target);
    if (!them || them->guild != me->guild || target == role.id) return answer(FLAG_NOT_MEMBER);
    if (position != GUILD_DEPUTY_CHIEF && position != GUILD_MEMBER) return answer(FLAG_BAD_REQUEST);
    if (position == GUILD_DEPUTY_CHIEF && them->position != GUILD_DEPUTY_CHIEF &&
        cx.store()
                .number("SELECT COUNT(*) FROM guild_member WHERE guild_id = ? AND position = ?", me->guild,
                        static_cast<int64_t>(GUILD_DEPUTY_CHIEF))
                .value_or(0) >= DEPUTY_LIMIT)
        return answer(FLAG_DEPUTY_FULL);
    cx.store().exec("UPDATE guild_member SET position = ? WHERE role_id = ?", static_cast<int64_t>(position), target);
    answer(SUCCESS);
    sendGuildValues(cx, target);
    if (const int link = cx.world.linkOfRole(target)) {
        korin::Packet p = statusPacket(STATUS_POSITION, SUCCESS);
        p.writeUint(position);
        cx.sendTo(link, std::move(p));
    }
    tellMembers(cx, me->guild, STATUS_MEMBERS, target);
}

// ---- the money tree ----

void treeLog(Context& cx, int64_t guildId, const std::string& line) {
    cx.store().exec("INSERT INTO guild_tree_log (guild_id, line) VALUES (?, ?)", guildId, line);
    cx.store().exec(
        "DELETE FROM guild_tree_log WHERE guild_id = ? AND id NOT IN (SELECT id FROM guild_tree_log WHERE guild_id = "
        "? ORDER BY id DESC LIMIT ?)",
        guildId, guildId, static_cast<int64_t>(kTreeLogLines));
}

int64_t harvestSilver(int64_t treeLevel) {
    return 10000 * treeLevel;
}

// PT_MONEYTREE_DETAIL: ST_MONEYTREE_DETAIL (level, growth, max growth, harvest coins, event
// id, event status, event cool-down, own tree contribution, n log lines oldest first).
void onTreeDetail(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const auto m = memberOf(cx, role.id);
    const auto g = m ? findGuild(cx, m->guild) : std::nullopt;
    if (!g) cx.refuse("您还没有加入帮派");
    std::vector<std::string> lines;
    auto st = cx.store().prepare("SELECT line FROM guild_tree_log WHERE guild_id = ? ORDER BY id");
    st.bindAll(g->id);
    while (st.step()) lines.push_back(st.text(0));
    korin::Packet p(ST_MONEYTREE_DETAIL);
    p.writeUint(u32(g->treeLevel));
    p.writeUint(u32(g->treeGrowth));
    p.writeUint(u32(treeMaxGrowth(g->treeLevel)));
    p.writeUint(u32(harvestSilver(g->treeLevel)));
    p.writeUint(0);
    p.writeUint(0);
    p.writeUint(0);
    p.writeUint(u32(m->treeContribution));
    p.writeUint(static_cast<uint32_t>(lines.size()));
    for (const auto& line : lines) p.writeString(line);
    cx.send(std::move(p));
}

// PT_MONEYTREE_OP (uint operation): a watering grows the tree (a new level past its growth
// limit), a harvest pays the level's coins; each uses the day's counter. ST_MONEYTREE_OP
// (operation, 1 or 0) and the counter.
void onTreeOp(Context& cx, Request& rq) {
    const uint32_t op = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto answer = [&](uint32_t result) {
        korin::Packet p(ST_MONEYTREE_OP);
        p.writeUint(op);
        p.writeUint(result);
        cx.send(std::move(p));
    };
    const auto m = memberOf(cx, role.id);
    const auto g = m ? findGuild(cx, m->guild) : std::nullopt;
    const uint32_t counter = op == GUILD_TREE_OP_WARTERING ? COUNT_CTRL_GUILD_TREE_OP_WATERING
                             : op == GUILD_TREE_OP_HARVEST  ? COUNT_CTRL_GUILD_TREE_OP_HARVEST
                                                            : 0;
    if (!g || counter == 0) return answer(GUILD_TREE_OP_FAILED);
    const int64_t now = Context::now();
    const int64_t left = counters::get(cx.store(), cx.content(), role.id, counter, now);
    if (left <= 0) return answer(GUILD_TREE_OP_FAILED);
    counters::set(cx.store(), role.id, counter, left - 1, now);
    if (op == GUILD_TREE_OP_WARTERING) {
        int64_t level = g->treeLevel, growth = g->treeGrowth + kTreeGrowth;
        while (growth >= treeMaxGrowth(level)) growth -= treeMaxGrowth(level++);
        cx.store().exec("UPDATE guild SET tree_level = ?, tree_growth = ? WHERE id = ?", level, growth, g->id);
        cx.store().exec("UPDATE guild_member SET tree_contribution = tree_contribution + ? WHERE role_id = ?",
                        kTreeGrowth, role.id);
        treeLog(cx, g->id, role.name + "为聚宝树浇水，成长值+" + std::to_string(kTreeGrowth));
    } else {
        const int64_t silver = harvestSilver(g->treeLevel);
        cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", silver, role.id);
        treeLog(cx, g->id, role.name + "聚宝获得" + std::to_string(silver) + "金币");
        if (auto paid = roles::find(cx.store(), role.id)) sendMoney(cx, *paid);
    }
    cx.send(counters::onePacket(counter, left - 1));
    answer(GUILD_TREE_OP_SUCCESS);
}

// A member's last login is the moment its link closed.
void leaveWorld(World& world, const Session& gone) {
    if (gone.role == 0) return;
    auto& store = world.store();
    store.begin();
    store.exec("UPDATE guild_member SET last_login = ? WHERE role_id = ?", Context::now(), gone.role);
    store.commit();
}

}  // namespace

HandlerSet guildHandlers() {
    HandlerSet set;
    set.name = "guild";
    set.table = {
        {PT_GUILD_LIST, onList},
        {PT_GUILD_SEARCH, onSearch},
        {PT_GUILD_INFO, onInfo},
        {PT_GUILD_MEMBER_LIST, onMemberList},
        {PT_GUILD_CREATE, onCreate},
        {PT_GUILD_APPLY, onApply},
        {PT_GUILD_APPLY_CONFIRM, onApplyConfirm},
        {PT_GUILD_EXIT_MEMBER, onExit},
        {PT_GUILD_DISBAND, onDisband},
        {PT_GUILD_KICK_MEMBER, onKick},
        {PT_GUILD_CONTRIBUTION_LIST, onContributionList},
        {PT_GUILD_ADD_CONTRIBUTION, onAddContribution},
        {PT_GUILD_UPDATE_INFO, onUpdateInfo},
        {PT_GUILD_CHANGE_POSITION, onChangePosition},
        {PT_MONEYTREE_DETAIL, onTreeDetail},
        {PT_MONEYTREE_OP, onTreeOp},
    };
    set.leave = leaveWorld;
    return set;
}

}  // namespace tools::world
