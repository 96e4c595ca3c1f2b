// The escort road: each role draws an envoy (a paid redraw after the day's first) and starts an
// escort of 15 minutes that pays the envoy's silver of the role's level at its end; the roles
// watching the road (between PT_QUJING_GET_INFO and PT_QUJING_EXIT, in a town) get every
// caravan that starts and every change of one. Another role may rob a running caravan once
// with a battle in the robbery stage against the owner's fighter, which its client plays with
// the AI: a won robbery takes the robber's gain (a tenth of the caravan's money, one more
// hundredth per level the owner stands above the robber) off the caravan's money. Both sides
// hear the outcome: the robber in the stage's result, the owner as a notice and, on the road,
// in the caravan's change. Escorts and robberies that end in the hours 12 and 19 pay 1.5 times.
// The day's escorts and robberies are counted down from three; more are bought with gold.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "platform/native/Md5.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_protect.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr int64_t kEscortSeconds = 15 * 60;
constexpr int64_t kRedrawPrice = 2;    // gold per redraw already made today
constexpr int64_t kTimesPrice = 10;    // gold for one more escort or robbery
constexpr int kMaxRobbed = 1;          // a caravan is robbed once at most
constexpr uint8_t kBuyEscort = 1, kBuyRobbery = 2;
constexpr uint8_t kNodeFull = 1, kNodeChange = 0;

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// The bonus hours of the server's local time.
bool bonusHour(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour == 12 || local.tm_hour == 19;
}

int64_t withBonus(int64_t amount, int64_t at) {
    return bonusHour(at) ? amount * 3 / 2 : amount;
}

// ---- the store ----

struct Escort {
    int64_t serial = 0;
    int64_t role = 0;
    int envoy = 1;
    int64_t started = 0, ends = 0;
    int64_t money = 0;
    int robbed = 0;
    int64_t robber = 0;
};

std::vector<Escort> escortsWhere(Store& store, const std::string& where, int64_t value) {
    auto st = store.prepare("SELECT id, role_id, envoy, started, ends, money, robbed, robber_id FROM escort WHERE " +
                            where + " ORDER BY id");
    st.bindAll(value);
    std::vector<Escort> out;
    while (st.step())
        out.push_back(Escort{st.integer(0), st.integer(1), static_cast<int>(st.integer(2)), st.integer(3),
                             st.integer(4), st.integer(5), static_cast<int>(st.integer(6)), st.integer(7)});
    return out;
}

// The role's escort under way, if any.
std::optional<Escort> runningOf(Store& store, int64_t role, int64_t now) {
    for (auto& e : escortsWhere(store, "paid = 0 AND role_id = ?", role))
        if (e.ends > now) return e;
    return std::nullopt;
}

std::vector<Escort> running(Store& store, int64_t now) {
    std::vector<Escort> out;
    for (auto& e : escortsWhere(store, "paid = 0 AND ends > ?", now)) out.push_back(e);
    return out;
}

int drawnEnvoy(Store& store, int64_t role) {
    return static_cast<int>(
        store.number("SELECT stage FROM role_escort WHERE role_id = ?", role).value_or(1));
}

void setDrawnEnvoy(Store& store, int64_t role, int envoy) {
    store.exec("INSERT OR REPLACE INTO role_escort (role_id, stage) VALUES (?, ?)", role, envoy);
}

// A new draw: the richer envoys come up more rarely.
int drawEnvoy() {
    static std::mt19937 random{std::random_device{}()};
    std::discrete_distribution<int> pick{40, 30, 15, 10, 5};
    return pick(random) + 1;
}

// ---- packets ----

int64_t combatPower(Context& cx, const Role& role) {
    for (const auto& [code, value] : growthPartnerValues(cx, role))
        if (code == KzAttrCode::GS) return value;
    return 0;
}

void writeNode(Context& cx, korin::Packet& p, const Escort& e, int64_t now) {
    const auto owner = roles::find(cx.store(), e.role);
    p.writeUint(asUint(e.role));
    p.writeUbyte(static_cast<uint8_t>(e.envoy));
    p.writeUint(asUint(e.ends - now));
    p.writeUbyte(static_cast<uint8_t>(e.robbed));
    p.writeUint(asUint(e.robber));
    p.writeString(owner ? owner->name : std::string());
    p.writeUint(asUint(owner ? owner->level : 1));
    p.writeUint(asUint(owner ? combatPower(cx, *owner) : 0));
    p.writeUbyte(static_cast<uint8_t>(owner ? owner->job : 0));
    p.writeUint(asUint(e.serial));
    p.writeUint(asUint(e.money));
}

korin::Packet infoPacket(Context& cx, const Role& role, int64_t now) {
    korin::Packet p(ST_QUJING_GET_INFO);
    const auto own = runningOf(cx.store(), role.id, now);
    p.writeUbyte(static_cast<uint8_t>(drawnEnvoy(cx.store(), role.id)));
    p.writeUbyte(static_cast<uint8_t>(own ? own->envoy : 0));
    p.writeUint(asUint(own ? own->ends - now : 0));
    p.writeUbyte(static_cast<uint8_t>(own ? own->robbed : 0));
    p.writeUint(asUint(own ? own->serial : 0));
    p.writeUint(asUint(own ? own->money : 0));
    return p;
}

korin::Packet allNodesPacket(Context& cx, int64_t now) {
    korin::Packet p(ST_QUJING_ALL_NODE);
    const auto list = running(cx.store(), now);
    p.writeUint(static_cast<uint32_t>(list.size()));
    for (const auto& e : list) writeNode(cx, p, e, now);
    return p;
}

// To every link watching the road.
void toViewers(Context& cx, const korin::Packet& packet) {
    for (const auto& [link, s] : cx.world.sessions())
        if (s.roadView && s.stage == 0) cx.sendTo(link, packet);
}

void sendCounter(Context& cx, const Role& role, uint32_t id) {
    cx.send(counters::onePacket(id, counters::get(cx.store(), cx.content(), role.id, id, Context::now())));
}

// ---- requests ----

// PT_QUJING_GET_INFO: the role watches the road; its escort state, every caravan and the
// three escort counters.
void onGetInfo(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const int64_t now = Context::now();
    cx.session.roadView = true;
    cx.send(infoPacket(cx, role, now));
    cx.send(allNodesPacket(cx, now));
    for (uint32_t id : {COUNT_CTRL_QUJING_LEFT, COUNT_CTRL_QUJING_REFRESH, COUNT_CTRL_QUJING_DAJIE})
        sendCounter(cx, role, id);
}

// PT_QUJING_EXIT: the role no longer watches the road.
void onExit(Context& cx, Request&) {
    cx.session.roadView = false;
}

// PT_QUJING_STAGE: a new envoy for the next escort, the day's first free and each later one
// two gold more than the one before.
void onStage(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const int64_t now = Context::now();
    if (runningOf(cx.store(), role.id, now)) cx.refuse("护送途中不能刷新使者");
    const int64_t done = counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_QUJING_REFRESH, now);
    if (done > 0) payGold(cx, role, kRedrawPrice * done);
    counters::set(cx.store(), role.id, COUNT_CTRL_QUJING_REFRESH, done + 1, now);
    const int envoy = drawEnvoy();
    setDrawnEnvoy(cx.store(), role.id, envoy);
    korin::Packet p(ST_QUJING_STAGE);
    p.writeUbyte(static_cast<uint8_t>(envoy));
    cx.send(std::move(p));
    cx.send(counters::onePacket(COUNT_CTRL_QUJING_REFRESH, done + 1));
    if (done > 0) sendMoney(cx, role);
}

// PT_QUJING_DO: the drawn envoy sets out, carrying its silver of the role's level; the draw
// goes back to the first envoy.
void onDo(Context& cx, Request&) {
    const Role role = requireRole(cx);
    const int64_t now = Context::now();
    if (runningOf(cx.store(), role.id, now)) cx.refuse("正在护送中");
    const int64_t left = counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_QUJING_LEFT, now);
    if (left <= 0) cx.refuse("今天的护送次数已用完");
    const int envoy = drawnEnvoy(cx.store(), role.id);
    const auto* row = propProtect().get(role.level);
    const int64_t money = row ? row->silver(envoy) : 0;
    cx.store().exec("INSERT INTO escort (role_id, envoy, started, ends, money) VALUES (?, ?, ?, ?, ?)", role.id, envoy,
                    now, now + kEscortSeconds, money);
    setDrawnEnvoy(cx.store(), role.id, 1);
    counters::set(cx.store(), role.id, COUNT_CTRL_QUJING_LEFT, left - 1, now);
    const auto own = runningOf(cx.store(), role.id, now);
    cx.send(korin::Packet(ST_QUJING_DO));
    cx.send(counters::onePacket(COUNT_CTRL_QUJING_LEFT, left - 1));
    cx.send(infoPacket(cx, role, now));
    korin::Packet node(ST_QUJING_UPDATE_NODE);
    node.writeUbyte(kNodeFull);
    writeNode(cx, node, *own, now);
    toViewers(cx, node);
    cx.world.log("role " + std::to_string(role.id) + " escorts envoy " + std::to_string(envoy) + " for " +
                 std::to_string(money));
}

// PT_QUJING_TIMES (byte kind): one more escort (1) or robbery (2) today for ten gold.
void onTimes(Context& cx, Request& rq) {
    const uint8_t kind = static_cast<uint8_t>(rq.i8());
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    if (kind != kBuyEscort && kind != kBuyRobbery) cx.refuse("没有这种次数");
    const uint32_t id = kind == kBuyEscort ? COUNT_CTRL_QUJING_LEFT : COUNT_CTRL_QUJING_DAJIE;
    payGold(cx, role, kTimesPrice);
    const int64_t now = Context::now();
    const int64_t value = counters::get(cx.store(), cx.content(), role.id, id, now) + 1;
    counters::set(cx.store(), role.id, id, value, now);
    cx.send(counters::onePacket(id, value));
    sendMoney(cx, role);
}

// ---- the clock ----

// Every escort whose time is up pays its owner what it still carries, once.
void payEnded(World& world) {
    const int64_t now = Context::now();
    auto& store = world.store();
    std::vector<Escort> ended;
    {
        auto st = store.prepare(
            "SELECT id, role_id, envoy, started, ends, money, robbed, robber_id FROM escort WHERE paid = 0 AND ends <= ?");
        st.bindAll(now);
        while (st.step())
            ended.push_back(Escort{st.integer(0), st.integer(1), static_cast<int>(st.integer(2)), st.integer(3),
                                   st.integer(4), st.integer(5), static_cast<int>(st.integer(6)), st.integer(7)});
    }
    for (const auto& e : ended) {
        const int64_t pay = withBonus(e.money, e.ends);
        store.begin();
        store.exec("UPDATE escort SET paid = 1 WHERE id = ?", e.serial);
        store.exec("UPDATE role SET silver = silver + ? WHERE id = ?", pay, e.role);
        store.commit();
        world.log("escort " + std::to_string(e.serial) + " of role " + std::to_string(e.role) + " paid " +
                  std::to_string(pay));
        const int link = world.linkOfRole(e.role);
        const auto role = roles::find(store, e.role);
        if (!link || !role) continue;
        korin::Packet values(ST_SET_NVAL);
        values.writeUint(asUint(objectIdOfRole(role->id)));
        values.writeUbyte(1);
        values.writeUshort(KzAttrCode::SILVER);
        values.writeInt(static_cast<int32_t>(std::clamp<int64_t>(role->silver, INT32_MIN, INT32_MAX)));
        world.send(link, values);
        korin::Packet hint(SPT_HINT_TEXT);
        hint.writeString("护送完成，获得" + std::to_string(pay) + "金币");
        world.send(link, hint);
    }
}

}  // namespace

// ---- the robbery stage ----

bool escortStageEntry(Context& cx, Request& rq, const Role& role, int64_t stageId) {
    if (stageId != QUJING_RES_ID) return false;
    const int64_t target = rq.u32();
    if (!rq.ok()) return true;
    const int64_t now = Context::now();
    if (cx.session.stage != 0) cx.refuse("战斗中");
    if (target == role.id) cx.refuse("不能打劫自己");
    const auto escort = runningOf(cx.store(), target, now);
    if (!escort) cx.refuse("该取经队伍已到达");
    if (escort->robbed >= kMaxRobbed) cx.refuse("该取经队伍已被打劫过");
    if (counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_QUJING_DAJIE, now) <= 0)
        cx.refuse("今天的打劫次数已用完");
    if (!roles::find(cx.store(), target)) cx.refuse("角色不存在");
    leaveTownView(cx, role);
    cx.session.stage = stageId;
    cx.session.opponent = target;
    cx.session.roadView = false;
    const TilePoint entry = cx.content().entryOf(stageId);
    cx.send(teleportNotice(stageId, entry.x, entry.y));
    return true;
}

bool escortStagePass(Context& cx, Request& rq, int64_t stageId, const std::string& stageDigest) {
    if (stageId != QUJING_RES_ID) return false;
    const uint32_t target = rq.u32();
    const uint32_t flag = rq.u32();
    const std::string resultDigest = rq.str();
    if (!rq.ok()) return true;
    Role role = requireRole(cx);
    if (cx.session.stage != stageId || cx.session.opponent == 0) cx.refuse("不在副本中");
    const std::string& key = cx.world.options().protocolKey;
    if (stageDigest != korin::strmd5(std::to_string(stageId) + key) ||
        resultDigest != korin::strmd5(std::to_string(target) + std::to_string(flag) + key) ||
        target != cx.session.opponent || flag > 1)
        cx.refuse("战斗数据校验失败");
    const int64_t now = Context::now();
    cx.session.opponent = 0;
    const int64_t left = counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_QUJING_DAJIE, now);
    counters::set(cx.store(), role.id, COUNT_CTRL_QUJING_DAJIE, std::max<int64_t>(0, left - 1), now);
    auto escort = runningOf(cx.store(), target, now);
    const auto owner = roles::find(cx.store(), target);
    int64_t gain = 0;
    const bool won = flag == 1 && escort && owner && escort->robbed < kMaxRobbed;
    if (won) {
        const double share = 0.1 + std::max(0, owner->level - role.level) * 0.01;
        gain = std::min<int64_t>(escort->money, std::llround(static_cast<double>(escort->money) * share));
        escort->money -= gain;
        escort->robbed += 1;
        escort->robber = role.id;
        cx.store().exec("UPDATE escort SET money = ?, robbed = ?, robber_id = ? WHERE id = ?", escort->money,
                        escort->robbed, escort->robber, escort->serial);
        gain = withBonus(gain, now);
        role.silver += gain;
        cx.store().exec("UPDATE role SET silver = ? WHERE id = ?", role.silver, role.id);
    }
    cx.send(korin::Packet(ST_REMOVE_WAIT));
    korin::Packet result(ST_QUJING_DAJIE_RESULT);
    result.writeUbyte(won ? 1 : 0);
    result.writeUint(asUint(gain));
    cx.send(std::move(result));
    cx.send(counters::onePacket(COUNT_CTRL_QUJING_DAJIE, std::max<int64_t>(0, left - 1)));
    if (won) {
        sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}});
        korin::Packet change(ST_QUJING_UPDATE_NODE);
        change.writeUbyte(kNodeChange);
        change.writeUint(asUint(escort->role));
        change.writeUbyte(static_cast<uint8_t>(escort->robbed));
        change.writeUint(asUint(escort->robber));
        change.writeUint(asUint(escort->money));
        toViewers(cx, change);
    }
    if (owner)
        if (const int link = cx.world.linkOfRole(owner->id)) {
            korin::Packet hint(SPT_HINT_TEXT);
            hint.writeString(won ? "你的取经队伍被" + role.name + "打劫，损失" + std::to_string(gain) + "金币"
                                 : role.name + "打劫你的取经队伍失败了");
            cx.sendTo(link, std::move(hint));
        }
    cx.world.log("role " + std::to_string(role.id) + (won ? " robbed " : " failed to rob ") + "the escort of role " +
                 std::to_string(target) + " for " + std::to_string(gain));
    return true;
}

HandlerSet escortHandlers() {
    HandlerSet set;
    set.name = "escort";
    set.table = {
        {PT_QUJING_GET_INFO, onGetInfo},
        {PT_QUJING_EXIT, onExit},
        {PT_QUJING_STAGE, onStage},
        {PT_QUJING_DO, onDo},
        {PT_QUJING_TIMES, onTimes},
    };
    set.tick = payEnded;
    return set;
}

}  // namespace tools::world
