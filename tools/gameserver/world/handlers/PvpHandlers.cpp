// Cross-server PvP on the game connection, and field duels between two roles of this server.
//
// A role's cross-server state (role_pvp): fighting spirit, which comes back one point every
// 15 minutes up to 5 and is 5 again on a new day; its xinfa, whose total sets its realm (the
// highest row of propPkLevel whose XinfaNeed it reaches); the day it last took the realm's
// daily reward. Each fight costs one point of fighting spirit and pays the realm's xinfa and
// shendan, won or lost (a loss pays half the xinfa and one shendan); the wins, losses and
// streaks are the role's own columns. The PvP centre reports a fighter's end to this server,
// which pays and announces the reward (ST_WORLD_PVP_REWARD).
//
// A duel request goes to the other role if it plays; its acceptance (which must answer a
// request still standing) starts the duel.
#include <algorithm>
#include <map>
#include <set>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_pk_level.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Rewards.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr int64_t kMaxZhanyi = 5;
constexpr int64_t kZhanyiPeriod = 15 * 60;  // seconds per point
// The shendan item ("神丹").
constexpr const char* kShendan = "II_TOOL_MEDICINAL_01";

struct PvpState {
    int64_t zhanyi = kMaxZhanyi;
    int64_t zhanyiAt = 0;  // the Unix second the stored points were counted at
    int64_t zhanyiDay = 0;
    int64_t xinfa = 0;
    int64_t rewardDay = -1;  // the day the daily reward was taken
};

// Duel requests standing: challenger -> the roles it asked.
std::map<int64_t, std::set<int64_t>>& duelRequests() {
    static std::map<int64_t, std::set<int64_t>> requests;
    return requests;
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// The stored state with the fighting spirit brought up to now.
PvpState load(Store& store, int64_t role, int64_t now) {
    PvpState s;
    s.zhanyiAt = now;
    s.zhanyiDay = counters::dayOf(now);
    auto st = store.prepare(
        "SELECT zhanyi, zhanyi_at, zhanyi_day, xinfa, reward_day FROM role_pvp WHERE role_id = ?");
    st.bindAll(role);
    if (st.step()) {
        s.zhanyi = st.integer(0);
        s.zhanyiAt = st.integer(1);
        s.zhanyiDay = st.integer(2);
        s.xinfa = st.integer(3);
        s.rewardDay = st.integer(4);
    }
    if (s.zhanyiDay != counters::dayOf(now)) {
        s.zhanyi = kMaxZhanyi;
        s.zhanyiDay = counters::dayOf(now);
        s.zhanyiAt = now;
    } else if (s.zhanyi < kMaxZhanyi && now > s.zhanyiAt) {
        const int64_t gained = (now - s.zhanyiAt) / kZhanyiPeriod;
        s.zhanyi = std::min(kMaxZhanyi, s.zhanyi + gained);
        s.zhanyiAt = s.zhanyi == kMaxZhanyi ? now : s.zhanyiAt + gained * kZhanyiPeriod;
    }
    if (s.zhanyi >= kMaxZhanyi) s.zhanyiAt = now;
    return s;
}

void save(Store& store, int64_t role, const PvpState& s) {
    store.exec(
        "INSERT INTO role_pvp (role_id, zhanyi, zhanyi_at, zhanyi_day, xinfa, reward_day) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (role_id) DO UPDATE SET zhanyi = excluded.zhanyi, zhanyi_at = excluded.zhanyi_at, "
        "zhanyi_day = excluded.zhanyi_day, xinfa = excluded.xinfa, reward_day = excluded.reward_day",
        role, s.zhanyi, s.zhanyiAt, s.zhanyiDay, s.xinfa, s.rewardDay);
}

// The realm the xinfa reaches: the highest row whose need it covers (1 at least).
int64_t realmOf(int64_t xinfa) {
    int64_t realm = 1;
    for (const auto& [id, row] : propPkLevel())
        if (row.XinfaNeed <= xinfa && id > realm) realm = id;
    return realm;
}

// The cross-server level (the feature table's SYS_JUMP_WAR).
int64_t jumpWarLevel() {
    if (const auto id = KzIdConst::resolve("SYS_JUMP_WAR"))
        if (const auto* row = propOpen().get(*id)) return row->OpenValue;
    return 40;
}

korin::Packet dayRewardPacket(bool taken) {
    korin::Packet p(ST_GET_PVP_DAYREWARD);
    p.writeUbyte(taken ? 1 : 0);
    return p;
}

std::vector<std::pair<uint16_t, int64_t>> valuesOf(const PvpState& s) {
    return {{KzAttrCode::ZHANYI, s.zhanyi}, {KzAttrCode::XINFA, s.xinfa}, {KzAttrCode::JINGJIE, realmOf(s.xinfa)}};
}

// ---- requests ----

// PT_GET_PVP_DAYREWARD: the realm's daily silver, once a day.
void onGetDayReward(Context& cx, Request&) {
    const Role role = requireRole(cx);
    if (role.level < jumpWarLevel()) cx.refuse(std::to_string(jumpWarLevel()) + "级开启跨服战");
    const int64_t now = Context::now();
    PvpState s = load(cx.store(), role.id, now);
    const int64_t today = counters::dayOf(now);
    if (s.rewardDay != today) {
        s.rewardDay = today;
        save(cx.store(), role.id, s);
        const auto* row = propPkLevel().get(realmOf(s.xinfa));
        const int64_t silver = row ? row->daily_reward_silver() : 1;
        if (const auto id = KzIdConst::resolve("II_MONEY_SILVER_1")) rewards::grant(cx, role, {{*id, silver}});
    }
    cx.send(dayRewardPacket(true));
}

// PT_PLAYER_PK_REQ (uint the other player's id): ST_PLAYER_PK_REQ to that role, if it plays.
void onPkRequest(Context& cx, Request& rq) {
    const uint32_t target = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (target == role.id) cx.refuse("不能与自己切磋");
    const int link = cx.world.linkOfRole(target);
    const Session* other = link ? cx.world.session(link) : nullptr;
    if (!other || !other->joined) cx.refuse("对方不在线");
    korin::Packet ask(ST_PLAYER_PK_REQ);
    ask.writeUint(static_cast<uint32_t>(role.id));
    ask.writeString(role.name);
    cx.sendTo(link, std::move(ask));
    const int64_t challenger = role.id;
    cx.afterCommit([challenger, target] { duelRequests()[challenger].insert(target); });
}

// PT_PLAYER_PK_ANS (uint the challenger's id): the duel between the two starts (the lockstep
// relay's entry; it refuses when the two cannot duel now, and the request then stands).
void onPkAnswer(Context& cx, Request& rq) {
    const uint32_t challenger = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    auto& requests = duelRequests();
    const auto it = requests.find(challenger);
    if (it == requests.end() || !it->second.count(role.id)) cx.refuse("对方已取消切磋");
    const int link = cx.world.linkOfRole(challenger);
    const Session* other = link ? cx.world.session(link) : nullptr;
    if (!other || !other->joined) cx.refuse("对方不在线");
    const int64_t self = role.id;
    cx.afterCommit([challenger, self] { duelRequests()[challenger].erase(self); });
    startDuel(cx, challenger, role.id);
}

void leave(World&, const Session& gone) {
    if (gone.role == 0) return;
    auto& requests = duelRequests();
    requests.erase(gone.role);
    for (auto& [challenger, targets] : requests) targets.erase(gone.role);
}

}  // namespace

std::vector<std::pair<uint16_t, int64_t>> pvpValues(Context& cx, const Role& role) {
    return valuesOf(load(cx.store(), role.id, Context::now()));
}

std::vector<korin::Packet> pvpJoinPackets(Context& cx, const Role& role) {
    const int64_t now = Context::now();
    if (role.level < jumpWarLevel()) return {};
    const PvpState s = load(cx.store(), role.id, now);
    if (s.rewardDay == counters::dayOf(now)) return {};
    std::vector<korin::Packet> out;
    out.push_back(dayRewardPacket(false));
    return out;
}

void pvpBattleEnded(Context& cx, const Role& role, bool won) {
    const int64_t now = Context::now();
    // A battle fought below the feature's level or without fighting spirit pays nothing.
    if (role.level < jumpWarLevel()) cx.refuse(std::to_string(jumpWarLevel()) + "级开启跨服战");
    PvpState s = load(cx.store(), role.id, now);
    if (s.zhanyi <= 0) cx.refuse("战意不足");
    const auto* row = propPkLevel().get(realmOf(s.xinfa));
    const int64_t xinfa = won ? (row ? row->Reward_1 : 200) : (row ? row->Reward_1 : 200) / 2;
    const int64_t shendan = won ? (row ? row->Reward_2 : 2) : 1;
    if (s.zhanyi >= kMaxZhanyi) s.zhanyiAt = now;
    --s.zhanyi;
    s.xinfa += xinfa;
    save(cx.store(), role.id, s);

    Role r = role;
    if (won) {
        ++r.pvpWins;
        ++r.pvpWinStreak;
        r.pvpLossStreak = 0;
    } else {
        ++r.pvpLosses;
        ++r.pvpLossStreak;
        r.pvpWinStreak = 0;
    }
    cx.store().exec(
        "UPDATE role SET pvp_wins = ?, pvp_losses = ?, pvp_win_streak = ?, pvp_loss_streak = ? WHERE id = ?",
        r.pvpWins, r.pvpLosses, r.pvpWinStreak, r.pvpLossStreak, r.id);
    if (const auto id = KzIdConst::resolve(kShendan)) rewards::grant(cx, r, {{*id, shendan}});
    sendValues(cx, r, valuesOf(s));

    korin::Packet p(ST_WORLD_PVP_REWARD);
    p.writeInt(won ? 1 : -1);
    p.writeUint(static_cast<uint32_t>(xinfa));
    p.writeUint(static_cast<uint32_t>(shendan));
    for (int64_t v : {r.pvpWins, r.pvpLosses, r.pvpWinStreak, r.pvpLossStreak}) p.writeUint(static_cast<uint32_t>(v));
    cx.send(std::move(p));
    dailyActionDone(cx, r, DAILY_PK);
}

HandlerSet pvpHandlers() {
    HandlerSet set;
    set.name = "pvp";
    set.table = {
        {PT_GET_PVP_DAYREWARD, onGetDayReward},
        {PT_PLAYER_PK_REQ, onPkRequest},
        {PT_PLAYER_PK_ANS, onPkAnswer},
    };
    set.leave = leave;
    return set;
}

}  // namespace tools::world
