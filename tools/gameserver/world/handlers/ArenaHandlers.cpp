// The offline arena: a ladder on which every role has a place (given on the first arena request
// of anyone, in the order the roles were created), five offered opponents above the role by the
// settings' rank steps, challenges a day with purchases and a cool-down after each fight, the
// fight records of both sides, the hero board, and a rank reward once a reward period (the
// settings' days, at their hour, UTC) for the place held when it is claimed.
//
// A challenge is a stage battle (stage 10001) against the challenged role's stored character,
// which the client fights under its own AI; a won challenge of a better place swaps the two
// roles' places. Every fight starts the challenger's cool-down and uses one challenge.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/native/Md5.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Count/prop_count_ctrl.hpp"
#include "src/legacy/Data/prop_athletic.hpp"
#include "src/legacy/Data/prop_athletic_reward.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr uint32_t kArenaStage = 10001;
constexpr uint8_t kSuccess = 1, kFailed = 0;
constexpr uint8_t kHaveReward = 1, kNoReward = 0;
constexpr size_t kOffered = 5;
constexpr size_t kTopFive = 5;
constexpr size_t kHeroes = 20;
// Seconds of cool-down after every fight.
constexpr int64_t kCoolDown = 600;

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

const KzPropAthleticRow& settings(Context& cx) {
    const auto* row = propAthletic().get(1);
    if (!row) cx.refuse("竞技场未开放");
    return *row;
}

Role requireArenaRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    if (role->level < settings(cx).EnterLevel) cx.refuse("等级不足");
    return *role;
}

struct Place {
    int64_t role = 0;
    int64_t rank = 0;
    int64_t series = 0;
    int64_t cdUntil = 0;
    int64_t rewardClaimed = 0;
};

// Every role without a place gets one after the last, in the order the roles were created;
// answers whether any did.
bool placeEveryRole(Store& store, int64_t now) {
    const int64_t before = store.number("SELECT COUNT(*) FROM arena_rank").value_or(0);
    store.exec(
        "INSERT INTO arena_rank (role_id, rank, reward_claimed) "
        "SELECT id, (SELECT COALESCE(MAX(rank), 0) FROM arena_rank) + ROW_NUMBER() OVER (ORDER BY id), ? "
        "FROM role WHERE id NOT IN (SELECT role_id FROM arena_rank)",
        now);
    return store.number("SELECT COUNT(*) FROM arena_rank").value_or(0) != before;
}

std::optional<Place> placeOf(Store& store, int64_t role) {
    auto st = store.prepare(
        "SELECT role_id, rank, series, cd_until, reward_claimed FROM arena_rank WHERE role_id = ?");
    st.bindAll(role);
    if (!st.step()) return std::nullopt;
    return Place{st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4)};
}

std::optional<int64_t> roleAt(Store& store, int64_t rank) {
    return store.number("SELECT role_id FROM arena_rank WHERE rank = ?", rank);
}

// The ranks offered to a role: those above it at the settings' step for its rank, nearest
// first; at the top of the ladder, those below it.
std::vector<int64_t> offeredRanks(Context& cx, int64_t rank) {
    const int64_t step = std::max<int64_t>(
        1, settings(cx)
               .RankToStep.lookup(static_cast<double>(rank))
               .value_or(settings(cx).RankToStep.empty() ? 1 : settings(cx).RankToStep.rows().back().second));
    const int64_t last = cx.store().number("SELECT COALESCE(MAX(rank), 0) FROM arena_rank").value_or(0);
    std::vector<int64_t> out;
    for (int64_t r = rank - step; r >= 1 && out.size() < kOffered; r -= step) out.push_back(r);
    for (int64_t r = rank + 1; r <= last && out.size() < kOffered; ++r) out.push_back(r);
    std::sort(out.begin(), out.end());
    return out;
}

// The combatant whose figure shows a role: the first one drawn with the job's model.
uint32_t figureOf(int job) {
    for (const auto& [id, unit] : propMonPartner())
        if (unit.ResId == job) return asUint(id);
    return asUint(job);
}

void writeEntry(Context& cx, korin::Packet& p, int64_t roleId) {
    const auto role = roles::find(cx.store(), roleId);
    const auto place = placeOf(cx.store(), roleId);
    if (!role || !place) return;
    p.writeUint(asUint(role->id));
    p.writeString(role->name);
    p.writeUint(asUint(role->level));
    p.writeUint(asUint(place->rank));
    p.writeUint(figureOf(role->job));
    p.writeUint(asUint(values::combatPower(cx.store(), role->id, role->level)));
}

// The rank reward of a place: its row of the reward table, the last row's past the table.
std::pair<int64_t, int64_t> rankReward(int64_t rank) {
    const KzPropAthleticRewardRow* best = nullptr;
    for (const auto& [id, row] : propAthleticReward())
        if (row.NumID == rank || (!best || row.NumID > best->NumID)) {
            best = &row;
            if (row.NumID == rank) break;
        }
    return best ? std::pair{best->RewardSilver, best->RewardXiuwei} : std::pair<int64_t, int64_t>{0, 0};
}

// The latest reward moment at or before now: the settings' hour on a day of the reward period.
int64_t lastRewardTime(const KzPropAthleticRow& row, int64_t now) {
    const int64_t period = std::max<int64_t>(1, row.RankRewardDay) * 86400;
    int64_t t = counters::dayOf(now) * 86400 + row.RewardHour * 3600;
    while (t > now) t -= period;
    return t;
}

uint8_t rewardStatus(const KzPropAthleticRow& row, const Place& place, int64_t now) {
    return place.rewardClaimed < lastRewardTime(row, now) ? kHaveReward : kNoReward;
}

// The fight pay of a challenge: a share of the rank reward of the challenger's place, half
// of it for a loss.
std::pair<int64_t, int64_t> fightPay(int64_t rank, bool win) {
    const auto [silver, xiuwei] = rankReward(rank);
    int64_t rateS = 15, rateX = 12;
    for (const auto& [id, row] : propAthleticReward())
        if (row.NumID == 1) rateS = row.SilverRate, rateX = row.XiuweiRate;
    const int64_t s = silver * rateS / 1000, x = xiuwei * rateX / 1000;
    return win ? std::pair{s, x} : std::pair{s / 2, x / 2};
}

int64_t challengesLeft(Context& cx, const Role& role) {
    return counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_DAILY_CHALLENGE, Context::now());
}
int64_t buysLeft(Context& cx, const Role& role) {
    return counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_CHALLENGE_ADD_TIME, Context::now());
}

bool isOnline(const World& world, int64_t role) {
    for (const auto& [link, s] : world.sessions())
        if (s.role == role && s.joined) return true;
    return false;
}

// ST_ATHLETIC_INFO: the own record with its latest fights (oldest first), the top five, the
// offered opponents, the challenges and purchases left, the seconds to the next reward time,
// the rank reward and whether it can be claimed.
korin::Packet infoPacket(Context& cx, const Role& role) {
    const auto& row = settings(cx);
    const int64_t now = Context::now();
    const Place place = *placeOf(cx.store(), role.id);
    korin::Packet p(ST_ATHLETIC_INFO);
    p.writeUbyte(kSuccess);
    p.writeUint(asUint(place.rank));
    p.writeUint(asUint(place.series));
    p.writeUint(asUint(place.cdUntil - now));
    p.writeUint(asUint(values::combatPower(cx.store(), role.id, role.level)));
    struct Fight {
        int64_t challenger, other;
        std::string name;
        int64_t win, before, after, at;
    };
    std::vector<Fight> fights;
    auto st = cx.store().prepare(
        "SELECT challenger, other_id, other_name, win, rank_before, rank_after, at FROM arena_record "
        "WHERE role_id = ? ORDER BY id DESC LIMIT ?");
    st.bindAll(role.id, std::max<int64_t>(row.RecordNum, 0));
    while (st.step())
        fights.push_back({st.integer(0), st.integer(1), st.text(2), st.integer(3), st.integer(4),
                          st.integer(5), st.integer(6)});
    std::reverse(fights.begin(), fights.end());
    p.writeUint(static_cast<uint32_t>(fights.size()));
    for (const auto& f : fights) {
        p.writeUint(asUint(f.challenger));
        p.writeUint(asUint(f.other));
        p.writeString(f.name);
        p.writeUint(asUint(f.win));
        p.writeUint(asUint(f.before));
        p.writeUint(asUint(f.after));
        p.writeUint(asUint(now - f.at));
    }
    std::vector<int64_t> top;
    for (int64_t r = 1; top.size() < kTopFive; ++r) {
        const auto id = roleAt(cx.store(), r);
        if (!id) break;
        top.push_back(*id);
    }
    p.writeUint(static_cast<uint32_t>(top.size()));
    for (int64_t id : top) writeEntry(cx, p, id);
    std::vector<int64_t> offered;
    for (int64_t r : offeredRanks(cx, place.rank))
        if (const auto id = roleAt(cx.store(), r)) offered.push_back(*id);
    p.writeUint(static_cast<uint32_t>(offered.size()));
    for (int64_t id : offered) writeEntry(cx, p, id);
    p.writeUint(asUint(challengesLeft(cx, role)));
    p.writeUint(asUint(buysLeft(cx, role)));
    p.writeUint(asUint(lastRewardTime(row, now) + std::max<int64_t>(1, row.RankRewardDay) * 86400 - now));
    const auto [silver, xiuwei] = rankReward(place.rank);
    p.writeUint(asUint(silver));
    p.writeUint(asUint(xiuwei));
    p.writeUbyte(rewardStatus(row, place, now));
    return p;
}

// PT_ATHLETIC_INFO: the arena state; a role placed on the ladder by this request is told that
// the ladder gained it (ST_ATHLETIC_ADD_OPPONENT) first.
void onAthleticInfo(Context& cx, Request&) {
    const Role role = requireArenaRole(cx);
    const bool placed = placeEveryRole(cx.store(), Context::now());
    if (placed) cx.send(korin::Packet(ST_ATHLETIC_ADD_OPPONENT));
    cx.send(infoPacket(cx, role));
}

// PT_HERO_LIST: the first places of the ladder (id, name, level, job, sex, rank, streak,
// online 1 or 0).
void onHeroList(Context& cx, Request&) {
    requireArenaRole(cx);
    placeEveryRole(cx.store(), Context::now());
    struct Hero {
        int64_t id, rank, series;
    };
    std::vector<Hero> heroes;
    auto st = cx.store().prepare("SELECT role_id, rank, series FROM arena_rank ORDER BY rank LIMIT ?");
    st.bindAll(static_cast<int64_t>(kHeroes));
    while (st.step()) heroes.push_back({st.integer(0), st.integer(1), st.integer(2)});
    korin::Packet p(ST_HERO_LIST);
    p.writeUbyte(kSuccess);
    p.writeUbyte(static_cast<uint8_t>(heroes.size()));
    for (const auto& h : heroes) {
        const auto r = roles::find(cx.store(), h.id);
        p.writeUint(asUint(h.id));
        p.writeString(r ? r->name : std::string());
        p.writeUint(asUint(r ? r->level : 0));
        p.writeUint(asUint(r ? r->job : 0));
        p.writeUint(asUint(r ? r->sex : 0));
        p.writeUint(asUint(h.rank));
        p.writeUint(asUint(h.series));
        p.writeUint(isOnline(cx.world, h.id) ? 1 : 0);
    }
    cx.send(std::move(p));
}

// PT_ADD_CHALLENGE_TIME: one more challenge today while purchases are left, for the k-th
// purchase's price (k times the base). The counters, the money and ST_ADD_CHALLENGE_TIME
// (challenges left, purchases left) follow.
void onAddChallengeTime(Context& cx, Request&) {
    const Role role = requireArenaRole(cx);
    const int64_t buys = buysLeft(cx, role);
    if (buys <= 0) cx.refuse("今天的购买次数已经用完");
    const auto rule = propCountCtrl(COUNT_CTRL_CHALLENGE_ADD_TIME);
    payGold(cx, role, settings(cx).add_time_price(rule ? rule->InitCount : buys, buys));
    const int64_t now = Context::now();
    const int64_t left = challengesLeft(cx, role) + 1;
    counters::set(cx.store(), role.id, COUNT_CTRL_CHALLENGE_ADD_TIME, buys - 1, now);
    counters::set(cx.store(), role.id, COUNT_CTRL_DAILY_CHALLENGE, left, now);
    cx.send(counters::onePacket(COUNT_CTRL_CHALLENGE_ADD_TIME, buys - 1));
    cx.send(counters::onePacket(COUNT_CTRL_DAILY_CHALLENGE, left));
    sendMoney(cx, *roles::find(cx.store(), role.id));
    korin::Packet p(ST_ADD_CHALLENGE_TIME);
    p.writeUint(asUint(left));
    p.writeUint(asUint(buys - 1));
    cx.send(std::move(p));
}

// PT_CLEAR_CHALLENGE_CD: the cool-down ends at once for its started minutes' price.
void onClearChallengeCd(Context& cx, Request&) {
    const Role role = requireArenaRole(cx);
    placeEveryRole(cx.store(), Context::now());
    const Place place = *placeOf(cx.store(), role.id);
    const int64_t left = place.cdUntil - Context::now();
    if (left <= 0) cx.refuse("没有冷却时间");
    payGold(cx, role, settings(cx).clear_cd_price(left));
    cx.store().exec("UPDATE arena_rank SET cd_until = 0 WHERE role_id = ?", role.id);
    sendMoney(cx, *roles::find(cx.store(), role.id));
    cx.send(korin::Packet(ST_CLEAR_CHALLENGE_CD));
}

// PT_ATHLETIC_GET_REWARD: the rank reward of the place held now, once a reward period.
void onGetReward(Context& cx, Request&) {
    Role role = requireArenaRole(cx);
    placeEveryRole(cx.store(), Context::now());
    const Place place = *placeOf(cx.store(), role.id);
    const int64_t now = Context::now();
    if (rewardStatus(settings(cx), place, now) != kHaveReward) cx.refuse("奖励已领取");
    const auto [silver, xiuwei] = rankReward(place.rank);
    role.silver += silver;
    role.xiuwei += xiuwei;
    cx.store().exec("UPDATE role SET silver = ?, xiuwei = ? WHERE id = ?", role.silver, role.xiuwei, role.id);
    cx.store().exec("UPDATE arena_rank SET reward_claimed = ? WHERE role_id = ?", now, role.id);
    cx.send(korin::Packet(ST_ATHLETIC_GET_REWARD));
    sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}, {KzAttrCode::XIUWEI, role.xiuwei}});
}

void addRecord(Store& store, int64_t role, bool challenger, const Role& other, bool win, int64_t before,
               int64_t after, int64_t now) {
    store.exec(
        "INSERT INTO arena_record (role_id, challenger, other_id, other_name, win, rank_before, rank_after, "
        "at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        role, challenger ? 1 : 0, other.id, other.name, win ? 1 : 0, before, after, now);
}

void setRank(Store& store, int64_t role, int64_t rank) {
    store.exec("UPDATE arena_rank SET rank = ? WHERE role_id = ?", rank, role);
}

// The answer given to the role's arena result ("result xiuwei silver"), empty before one.
std::string keptAnswer(Store& store, int64_t role) {
    auto st = store.prepare("SELECT answer FROM role_battle WHERE role_id = ?");
    st.bindAll(role);
    return st.step() ? st.text(0) : std::string();
}

// Between requests: a role in a town whose rank reward became claimable is told once
// (ST_ATHLETIC_REWARD).
void tickRewards(World& world) {
    const auto* row = propAthletic().get(1);
    if (!row) return;
    const int64_t due = lastRewardTime(*row, Context::now());
    for (auto& [link, session] : world.sessions()) {
        if (session.role == 0 || !session.joined || session.stage != 0 || session.arenaRewardTold == due)
            continue;
        auto place = placeOf(world.store(), session.role);
        if (!place || place->rewardClaimed >= due) continue;
        session.arenaRewardTold = due;
        world.send(link, korin::Packet(ST_ATHLETIC_REWARD));
    }
}

}  // namespace

bool arenaStageEntry(Context& cx, Request& rq, const Role& role, int64_t stageId) {
    if (stageId != kArenaStage) return false;
    const int64_t opponentId = rq.u32();
    if (!rq.ok()) return true;
    if (role.level < settings(cx).EnterLevel) cx.refuse("等级不足");
    const int64_t now = Context::now();
    placeEveryRole(cx.store(), now);
    const Place place = *placeOf(cx.store(), role.id);
    const auto opponent = roles::find(cx.store(), opponentId);
    const auto theirs = placeOf(cx.store(), opponentId);
    if (!opponent || !theirs || opponentId == role.id) cx.refuse("对手不存在");
    const auto offered = offeredRanks(cx, place.rank);
    if (std::find(offered.begin(), offered.end(), theirs->rank) == offered.end()) cx.refuse("对手排名已变化");
    if (place.cdUntil > now) cx.refuse("处于冷却时间");
    if (challengesLeft(cx, role) <= 0) cx.refuse("剩余挑战次数为0");
    leaveTownView(cx, role);
    cx.session.stage = stageId;
    cx.session.opponent = opponentId;
    cx.store().exec("INSERT OR REPLACE INTO role_battle (role_id, stage_id) VALUES (?, ?)", role.id, stageId);
    const TilePoint entry = cx.content().entryOf(stageId);
    cx.send(teleportNotice(stageId, entry.x, entry.y));
    return true;
}

bool arenaStagePass(Context& cx, Request& rq, int64_t stageId, const std::string& stageDigest) {
    if (stageId != kArenaStage) return false;
    const uint32_t opponentId = rq.u32();
    const uint32_t flag = rq.u32();
    const std::string resultDigest = rq.str();
    if (!rq.ok()) return true;
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    const auto found = roles::find(cx.store(), cx.session.role);
    if (!found) cx.refuse("角色不存在");
    Role role = *found;
    const auto kept = cx.store().number("SELECT COUNT(*) FROM role_battle WHERE role_id = ? AND stage_id = ?",
                                        role.id, stageId);
    if (!kept.value_or(0) || cx.session.opponent != opponentId) cx.refuse("不在副本中");
    const std::string& key = cx.world.options().protocolKey;
    if (stageDigest != korin::strmd5(std::to_string(stageId) + key) ||
        resultDigest != korin::strmd5(std::to_string(opponentId) + std::to_string(flag) + key) || flag > 1)
        cx.refuse("战斗数据校验失败");
    cx.send(korin::Packet(ST_REMOVE_WAIT));
    const std::string answer = keptAnswer(cx.store(), role.id);
    const auto challenge = [](int64_t result, int64_t xiuwei, int64_t silver) {
        korin::Packet p(ST_CHALLENGE);
        p.writeUbyte(static_cast<uint8_t>(result));
        p.writeUint(asUint(xiuwei));
        p.writeUint(asUint(silver));
        return p;
    };
    if (!answer.empty()) {
        int64_t r = 0, x = 0, s = 0;
        std::istringstream words(answer);
        words >> r >> x >> s;
        cx.send(challenge(r, x, s));
        return true;
    }

    const int64_t now = Context::now();
    const bool win = flag == kSuccess;
    const auto myPlace = placeOf(cx.store(), role.id);
    const auto theirPlace = placeOf(cx.store(), opponentId);
    const auto opponent = roles::find(cx.store(), opponentId);
    // The opponent's role may have gone since the entry.
    if (!myPlace || !theirPlace || !opponent) cx.refuse("对手不存在");
    const Place mine = *myPlace, theirs = *theirPlace;
    const Role other = *opponent;
    int64_t myAfter = mine.rank, theirAfter = theirs.rank;
    if (win && theirs.rank < mine.rank) {
        // The two swap places (through a free place: the ranks are unique).
        setRank(cx.store(), opponentId, 0);
        setRank(cx.store(), role.id, theirs.rank);
        setRank(cx.store(), opponentId, mine.rank);
        myAfter = theirs.rank;
        theirAfter = mine.rank;
    }
    cx.store().exec("UPDATE arena_rank SET series = ?, cd_until = ? WHERE role_id = ?",
                    win ? mine.series + 1 : 0, now + kCoolDown, role.id);
    if (win) cx.store().exec("UPDATE arena_rank SET series = 0 WHERE role_id = ?", opponentId);
    addRecord(cx.store(), role.id, true, other, win, mine.rank, myAfter, now);
    addRecord(cx.store(), opponentId, false, role, !win, theirs.rank, theirAfter, now);
    const int64_t left = std::max<int64_t>(challengesLeft(cx, role) - 1, 0);
    counters::set(cx.store(), role.id, COUNT_CTRL_DAILY_CHALLENGE, left, now);

    const auto [silver, xiuwei] = fightPay(mine.rank, win);
    role.silver += silver;
    role.xiuwei += xiuwei;
    cx.store().exec("UPDATE role SET silver = ?, xiuwei = ? WHERE id = ?", role.silver, role.xiuwei, role.id);
    const uint8_t result = win ? kSuccess : kFailed;
    cx.store().exec("UPDATE role_battle SET answer = ? WHERE role_id = ?",
                    std::to_string(result) + " " + std::to_string(xiuwei) + " " + std::to_string(silver),
                    role.id);
    cx.send(challenge(result, xiuwei, silver));
    cx.send(counters::onePacket(COUNT_CTRL_DAILY_CHALLENGE, left));
    sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}, {KzAttrCode::XIUWEI, role.xiuwei}});
    dailyActionDone(cx, role, DAILY_ATHLETIC);
    // The top five changed: everyone in the world is told.
    if (myAfter != mine.rank && myAfter <= static_cast<int64_t>(kTopFive))
        for (const auto& [link, s] : cx.world.sessions())
            if (s.joined) cx.sendTo(link, korin::Packet(ST_ATHLETIC_TOP5_CHANGE));
    cx.world.log("role " + std::to_string(role.id) + (win ? " won" : " lost") +
                 " an arena challenge against " + std::to_string(opponentId) + ", rank " +
                 std::to_string(mine.rank) + " -> " + std::to_string(myAfter));
    return true;
}

HandlerSet arenaHandlers() {
    HandlerSet set;
    set.name = "arena";
    set.table = {
        {PT_ATHLETIC_INFO, onAthleticInfo},          {PT_HERO_LIST, onHeroList},
        {PT_ADD_CHALLENGE_TIME, onAddChallengeTime}, {PT_CLEAR_CHALLENGE_CD, onClearChallengeCd},
        {PT_ATHLETIC_GET_REWARD, onGetReward},
    };
    set.tick = tickRewards;
    return set;
}

}  // namespace tools::world
