// The daily-rewards hub: the gold-to-silver exchange, the daily sign-in, the banquets, and the
// two daily stages (the money tree, the heart-demon trial) with their entries a day, their
// cool-downs and their pay. Counts of the day are the role's counters; the rest is the role's
// row of role_dayreward.
//
// Banquets: a host's running banquet (table banquet) is announced to every other player in
// the world (ST_BANQUET_ID_BROADCAST), and to a player who comes into a town while it still
// has a free seat. Up to four guests join it (banquet_guest); each join tells the host and
// every guest the new guest list (ST_BANQUET_PARTICIPATE, with the receiver's own state). A
// guest may join no other banquet until the table's participation cool-down has passed after
// the end of the one it joined (ST_BANQUET_PARTICIPATE_CD). When the banquet's time is up, or
// the host ends it, the host harvests its level's silver times the factor of its guest count
// and each guest its level's share; everyone is told the banquet is gone (ST_BANQUET_ID_DELETE)
// and the host and guests get their new state (ST_BANQUET_CLOSE).
#include <algorithm>
#include <random>

#include "platform/native/Md5.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/BattleField/KzBattleFieldType.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_banquet.hpp"
#include "src/legacy/Data/prop_buy_gold.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/Data/prop_money_tree.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_xinmo.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDayRewardPrice.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "tools/gameserver/world/Control.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

namespace BD = KzDRBanquetDefine;

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}
int32_t asInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int64_t constant(const char* name) {
    return KzIdConst::resolve(name).value_or(-1);
}

Role requireJoinedRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// The unlock level of a feature, or 0 when the table has no row for it.
int64_t openLevel(const char* sys) {
    const auto* row = propOpen().get(constant(sys));
    return row ? row->OpenValue : 0;
}

// ---- the role's row ----

struct DayReward {
    int64_t loginDays = 0, lastLoginDay = -1, reportBits = 0, reportDay = -1;
    int64_t banquetLevel = 1, banquetState = BD::BANQUET_STATE_READY, runningLevel = 1, banquetEnds = 0;
    int64_t moneyTreeReady = 0, xinmoReady = 0;
    int64_t participateReady = 0;  // no other banquet may be joined before this Unix second
};

DayReward load(Store& store, int64_t role) {
    auto st = store.prepare(
        "SELECT login_days, last_login_day, report_bits, report_day, banquet_level, banquet_state, "
        "banquet_running_level, banquet_ends, money_tree_ready, xinmo_ready, participate_ready FROM role_dayreward "
        "WHERE role_id = ?");
    st.bindAll(role);
    DayReward d;
    if (st.step())
        d = DayReward{st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4),  st.integer(5),
                      st.integer(6), st.integer(7), st.integer(8), st.integer(9), st.integer(10)};
    return d;
}

void save(Store& store, int64_t role, const DayReward& d) {
    store.exec(
        "INSERT OR REPLACE INTO role_dayreward (role_id, login_days, last_login_day, report_bits, report_day, "
        "banquet_level, banquet_state, banquet_running_level, banquet_ends, money_tree_ready, xinmo_ready, "
        "participate_ready) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        role, d.loginDays, d.lastLoginDay, d.reportBits, d.reportDay, d.banquetLevel, d.banquetState,
        d.runningLevel, d.banquetEnds, d.moneyTreeReady, d.xinmoReady, d.participateReady);
}

int64_t counter(Context& cx, const Role& role, uint32_t id) {
    return counters::get(cx.store(), cx.content(), role.id, id, Context::now());
}

// Adds one use to a counter of the day and tells the client.
void countUse(Context& cx, const Role& role, uint32_t id) {
    const int64_t value = counter(cx, role, id) + 1;
    counters::set(cx.store(), role.id, id, value, Context::now());
    cx.send(counters::onePacket(id, value));
}

// ---- the daily stages ----

struct DailyStage {
    int64_t stage;
    uint32_t counter;
    uint16_t info;  // the cool-down message
    const KzDailyModeRow* (*row)();
    int64_t DayReward::*ready;
    const char* sys;
};

const DailyStage kDailyStages[] = {
    {MONEY_TREE_RES_ID, COUNT_CTRL_MONEY_TREE, ST_MONEY_TREE_INFO, [] { return propMoneyTree().get(1); },
     &DayReward::moneyTreeReady, "SYS_TREE_REWARD"},
    {XINMO_RES_ID, COUNT_CTRL_XINMO, ST_XINMO_INFO, [] { return propXinmo().get(1); }, &DayReward::xinmoReady,
     "SYS_XINMO"},
};

const DailyStage* dailyStage(int64_t stage) {
    for (const auto& s : kDailyStages)
        if (s.stage == stage) return &s;
    return nullptr;
}

korin::Packet coolDownPacket(const DailyStage& s, const DayReward& d) {
    korin::Packet p(s.info);
    p.writeInt(asInt(std::max<int64_t>(0, d.*s.ready - Context::now())));
    return p;
}

// The cool-down after a stage: CoolDownTime by the uses of the day so far (seconds; the last
// entry for any use beyond the list).
int64_t coolDownAfter(const DailyStage& s, int64_t uses) {
    const auto* row = s.row();
    if (!row || row->CoolDownTime.empty()) return 0;
    const auto i = static_cast<size_t>(std::clamp<int64_t>(uses, 0, static_cast<int64_t>(row->CoolDownTime.size()) - 1));
    return row->CoolDownTime[i];
}

int64_t instanceTypeOf(int64_t stage) {
    try {
        return prop_scenes().get(stage).instance_type;
    } catch (const KzDataError&) {
        return -1;
    }
}

// The stage battle's kept answer (role_battle), so a result sent again pays nothing twice.
std::optional<std::string> keptAnswer(Store& store, int64_t role, int64_t stage) {
    auto st = store.prepare("SELECT stage_id, answer FROM role_battle WHERE role_id = ?");
    st.bindAll(role);
    if (!st.step() || st.integer(0) != stage) return std::nullopt;
    return st.text(1);
}

korin::Packet resultPacket(uint16_t type, int64_t amount) {
    korin::Packet p(type);
    p.writeUint(asUint(amount));
    return p;
}

// ---- sign-in ----

// Today's day of the five-day cycle, 1 to 5.
int64_t cycleDay(int64_t loginDays) {
    const int64_t d = loginDays % 5;
    return d == 0 ? 5 : d;
}

korin::Packet reportPacket(Context& cx, const DayReward& d) {
    const int64_t today = counters::dayOf(Context::now());
    korin::Packet p(ST_REPORT_INFO);
    p.writeInt(d.reportDay == today ? 1 : 0);
    p.writeInt(asInt(d.reportBits));
    p.writeInt(asInt(cx.store().number("SELECT value FROM server_fact WHERE name = 'opened'").value_or(0)));
    p.writeUint(asUint(std::max<int64_t>(1, d.loginDays)));
    return p;
}

// ---- banquet ----

const KzPropBanquetRow* banquetRow() {
    return propBanquet().get(constant("BANQUET_ID_1"));
}

int64_t banquetsLeft(World& world, const Role& role) {
    return BD::banquet_times(role.vip) -
           counters::get(world.store(), world.content(), role.id, COUNT_CTRL_BANQUET, Context::now());
}

struct Banquet {
    int64_t id = 0, host = 0, level = 1, ends = 0;
};

std::optional<Banquet> banquetWhere(Store& store, const char* where, int64_t value) {
    auto st = store.prepare(std::string("SELECT id, host_id, level, ends FROM banquet WHERE ") + where);
    st.bindAll(value);
    if (!st.step()) return std::nullopt;
    return Banquet{st.integer(0), st.integer(1), st.integer(2), st.integer(3)};
}
std::optional<Banquet> banquetById(Store& store, int64_t id) {
    return banquetWhere(store, "id = ?", id);
}
std::optional<Banquet> banquetOfHost(Store& store, int64_t role) {
    return banquetWhere(store, "host_id = ?", role);
}
std::optional<Banquet> banquetOfGuest(Store& store, int64_t role) {
    return banquetWhere(store, "id = (SELECT banquet_id FROM banquet_guest WHERE role_id = ?)", role);
}

// The banquet's guests in the order they joined.
std::vector<Role> guestsOf(Store& store, int64_t banquet) {
    std::vector<Role> out;
    auto st = store.prepare("SELECT role_id FROM banquet_guest WHERE banquet_id = ? ORDER BY seat");
    st.bindAll(banquet);
    std::vector<int64_t> ids;
    while (st.step()) ids.push_back(st.integer(0));
    for (const int64_t id : ids)
        if (auto r = roles::find(store, id)) out.push_back(*r);
    return out;
}

void writeGuests(korin::Packet& p, const std::vector<Role>& guests) {
    p.writeUint(asUint(static_cast<int64_t>(guests.size())));
    for (const Role& g : guests) {
        p.writeString(g.name);
        p.writeUint(asUint(g.id));
        p.writeUint(asUint(g.job));  // a player figure's model is its job
        p.writeUint(asUint(g.job));
    }
}

// Packets for the links of roles in play, delivered once the store has them (a request's
// answers, or a tick's sends after its commit). The link a request comes in on is the one of
// its role even before that role has joined.
struct Outbox {
    World& world;
    int64_t selfRole = 0;
    int selfLink = 0;
    std::vector<std::pair<int, korin::Packet>> out;

    void toRole(int64_t role, korin::Packet p) {
        int link = role == selfRole ? selfLink : world.linkOfRole(role);
        if (link && link != selfLink) {
            const Session* s = world.session(link);
            if (!s || !s->joined) link = 0;
        }
        if (link) out.emplace_back(link, std::move(p));
    }
    // Every joined player but one role.
    void toAll(int64_t exceptRole, const korin::Packet& p) {
        for (const auto& [link, s] : world.sessions())
            if (s.joined && s.role != 0 && s.role != exceptRole) out.emplace_back(link, p);
    }
};

Outbox outboxOf(Context& cx) {
    return Outbox{cx.world, cx.session.role, cx.session.link, {}};
}

void deliver(Context& cx, Outbox& box) {
    for (auto& [link, p] : box.out) {
        if (link == cx.session.link)
            cx.send(std::move(p));
        else
            cx.sendTo(link, std::move(p));
    }
    box.out.clear();
}

korin::Packet moneyOf(Store& store, int64_t role) {
    const auto now = roles::find(store, role);
    return moneyPacket(*now);
}

// The end of a banquet: the host's harvest (its level's silver of the banquet's level, times
// the factor of the guests it had) and each guest's share (its own level's), everyone back to
// ready, and the news.
void settle(World& world, const Banquet& b, Outbox& box) {
    Store& store = world.store();
    const std::vector<Role> guests = guestsOf(store, b.id);
    const auto* row = banquetRow();
    const double factor = row ? row->extra_factor(static_cast<int64_t>(guests.size())) : 1.0;
    store.exec("DELETE FROM banquet_guest WHERE banquet_id = ?", b.id);
    store.exec("DELETE FROM banquet WHERE id = ?", b.id);
    auto pay = [&](const Role& role, int64_t silver, bool host) {
        store.exec("UPDATE role SET silver = silver + ? WHERE id = ?", silver, role.id);
        DayReward d = load(store, role.id);
        d.banquetState = BD::BANQUET_STATE_READY;
        if (host) {
            d.banquetLevel = 1;
            d.runningLevel = 1;
            d.banquetEnds = 0;
        }
        save(store, role.id, d);
        korin::Packet closed(ST_BANQUET_CLOSE);
        closed.writeUint(BD::BANQUET_STATE_READY);
        closed.writeUint(asUint(d.banquetLevel));
        closed.writeUint(asUint(banquetsLeft(world, role)));
        box.toRole(role.id, std::move(closed));
        box.toRole(role.id, moneyOf(store, role.id));
        world.log("role " + std::to_string(role.id) + " harvested " + std::to_string(silver) + " at banquet " +
                  std::to_string(b.id));
    };
    if (const auto host = roles::find(store, b.host)) {
        const auto* peach = propGoldPeach().get(host->level);
        pay(*host, peach ? static_cast<int64_t>(static_cast<double>(peach->silver(b.level)) * factor) : 0, true);
    }
    for (const Role& g : guests) {
        const auto* peach = propGoldPeach().get(g.level);
        pay(g, peach ? peach->join(b.level) : 0, false);
    }
    korin::Packet gone(ST_BANQUET_ID_DELETE);
    gone.writeUint(asUint(b.id));
    box.toAll(0, gone);
}

// Every banquet whose time is up ends.
void settleDue(World& world, Outbox& box) {
    std::vector<Banquet> due;
    auto st = world.store().prepare("SELECT id, host_id, level, ends FROM banquet WHERE ends <= ?");
    st.bindAll(Context::now());
    while (st.step()) due.push_back(Banquet{st.integer(0), st.integer(1), st.integer(2), st.integer(3)});
    for (const Banquet& b : due) settle(world, b, box);
}

void settleDue(Context& cx) {
    Outbox box = outboxOf(cx);
    settleDue(cx.world, box);
    deliver(cx, box);
}

// Between requests: banquets whose time ran out end, and their players are told.
void tickBanquets(World& world) {
    if (!world.store().number("SELECT 1 FROM banquet WHERE ends <= ? LIMIT 1", Context::now())) return;
    Outbox box{world};
    world.store().begin();
    settleDue(world, box);
    world.store().commit();
    for (const auto& [link, p] : box.out) world.send(link, p);
}

// The banquet the role hosts or attends, and its own state in it.
std::optional<Banquet> banquetOf(Store& store, int64_t role, uint32_t& state) {
    if (auto b = banquetOfHost(store, role)) {
        state = BD::BANQUET_STATE_OPEN;
        return b;
    }
    if (auto b = banquetOfGuest(store, role)) {
        state = BD::BANQUET_STATE_ASSIST;
        return b;
    }
    state = BD::BANQUET_STATE_READY;
    return std::nullopt;
}

korin::Packet banquetInfo(Context& cx, const Role& role, const DayReward& d, uint32_t flag) {
    uint32_t state = 0;
    const auto b = banquetOf(cx.store(), role.id, state);
    korin::Packet p(ST_BANQUET_INFO);
    p.writeUint(flag);
    p.writeUint(state);
    p.writeUint(asUint(d.banquetLevel));
    p.writeUint(asUint(banquetsLeft(cx.world, role)));
    if (b) {
        const auto host = roles::find(cx.store(), b->host);
        p.writeUint(asUint(b->host));
        p.writeString(host ? host->name : std::string());
        p.writeUint(asUint(b->level));
        p.writeUint(asUint(std::max<int64_t>(0, b->ends - Context::now())));
        writeGuests(p, guestsOf(cx.store(), b->id));
    }
    return p;
}

korin::Packet invitation(Store& store, const Banquet& b) {
    const auto host = roles::find(store, b.host);
    korin::Packet p(ST_BANQUET_ID_BROADCAST);
    p.writeUint(asUint(b.id));
    p.writeString(host ? host->name : std::string());
    return p;
}

// The banquet's fee of a column (stored negative), as gold to pay.
int64_t banquetFee(int64_t KzPropBanquetRow::*column) {
    const auto* banquet = banquetRow();
    return banquet ? -(banquet->*column) : 0;
}

// ---- requests ----

// PT_GOLD_TO_SILVER (byte n): n exchanges of the day's allowance by VIP level, each at its price
// in gold, for the silver of the role's level. ST_GOLD_TO_SILVER (int gold, int silver), the
// counter and the money.
void onGoldToSilver(Context& cx, Request& rq) {
    const int n = rq.u8();
    if (!rq.ok()) return;
    Role role = requireJoinedRole(cx);
    if (role.level < openLevel("SYS_TOUCH_REWARD")) cx.refuse("等级不足");
    if (n < 1) cx.refuse("次数无效");
    const int64_t done = counter(cx, role, CNT_GOLD_TO_SILVER);
    if (done + n > KzDayRewardPrice::buy_num(role.vip)) cx.refuse("今日点石成金次数已用完");
    const int64_t cost = get_buy_gold_cost(done, n);
    const int64_t silver = buy_gold_silver(propBuyGold(), role.level) * n;
    payGold(cx, role, cost);
    cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", silver, role.id);
    counters::set(cx.store(), role.id, CNT_GOLD_TO_SILVER, done + n, Context::now());
    korin::Packet p(ST_GOLD_TO_SILVER);
    p.writeInt(asInt(cost));
    p.writeInt(asInt(silver));
    cx.send(std::move(p));
    cx.send(counters::onePacket(CNT_GOLD_TO_SILVER, done + n));
    sendMoney(cx, role);
}

// PT_REPORT_DONE (int day): today's day of the cycle, once a day: its gifts (the ordinary three
// and the three of the role's VIP level) into the role's money and bag, then the new sign-in
// state.
void onReportDone(Context& cx, Request& rq) {
    const int32_t day = rq.i32();
    if (!rq.ok()) return;
    Role role = requireJoinedRole(cx);
    if (role.level < openLevel("SYS_DAILY_SIGN")) cx.refuse("等级不足");
    DayReward d = load(cx.store(), role.id);
    const int64_t today = counters::dayOf(Context::now());
    if (d.reportDay == today) cx.refuse("今日已签到");
    if (day != cycleDay(d.loginDays)) cx.refuse("不是今天的签到");
    const KzPropReportRow* row = propReport().get(day);
    if (!row) cx.refuse("没有这天的签到奖励");
    std::vector<const KzSignGift*> gifts{&row->Report_1, &row->Report_2, &row->Report_3};
    if (role.vip >= 1)
        for (int k = 1; k <= 3; ++k) gifts.push_back(&row->vip_report(std::min<int64_t>(role.vip, 15), k));
    int64_t gold = 0, silver = 0, xiuwei = 0;
    std::vector<items::CellCount> cells;
    for (const KzSignGift* g : gifts) {
        const int64_t count = g->count_at(role.level);
        if (g->item_id <= 0 || count <= 0) continue;
        if (g->item_id == constant("II_MONEY_GOLD_1"))
            gold += count;
        else if (g->item_id == constant("II_MONEY_SILVER_1"))
            silver += count;
        else if (g->item_id == constant("II_MONEY_XIUWEI"))
            xiuwei += count;
        else if (auto given = items::give(cx.store(), role.id, g->item_id, static_cast<int>(count)))
            cells.insert(cells.end(), given->begin(), given->end());
        else
            cx.refuse("背包已满");
    }
    role.gold += gold;
    role.silver += silver;
    role.xiuwei += xiuwei;
    cx.store().exec("UPDATE role SET gold = ?, silver = ?, xiuwei = ? WHERE id = ?", role.gold, role.silver,
                    role.xiuwei, role.id);
    d.reportBits |= int64_t{1} << (day - 1);
    d.reportDay = today;
    save(cx.store(), role.id, d);
    cx.send(reportPacket(cx, d));
    sendValues(cx, role,
               {{KzAttrCode::GOLD, role.gold}, {KzAttrCode::SILVER, role.silver}, {KzAttrCode::XIUWEI, role.xiuwei}});
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
}

// PT_BANQUET_INFO: the role's banquet (one whose time is up ended first).
void onBanquetInfo(Context& cx, Request&) {
    settleDue(cx);
    Role role = requireJoinedRole(cx);
    cx.send(banquetInfo(cx, role, load(cx.store(), role.id), 0));
}

void requireBanquetOpen(Context& cx, const Role& role) {
    if (role.vip < 1 && role.level < openLevel("SYS_PEENTO_FEAST")) cx.refuse("等级不足");
}

// PT_BANQUET_OPEN: a ready role with banquets left pays the opening fee and hosts a banquet of
// its own level for the table's countdown. ST_BANQUET_OPEN (state, host, seconds, level); every
// other player is invited.
void onBanquetOpen(Context& cx, Request&) {
    settleDue(cx);
    Role role = requireJoinedRole(cx);
    requireBanquetOpen(cx, role);
    DayReward d = load(cx.store(), role.id);
    uint32_t state = 0;
    if (banquetOf(cx.store(), role.id, state)) cx.refuse("宴会已开始");
    if (banquetsLeft(cx.world, role) <= 0) cx.refuse("今日宴会次数已用完");
    payGold(cx, role, banquetFee(&KzPropBanquetRow::OpenGold));
    const auto* row = banquetRow();
    const int64_t seconds = row && row->OpenCountDown > 0 ? row->OpenCountDown : 180;
    d.banquetState = BD::BANQUET_STATE_OPEN;
    d.runningLevel = d.banquetLevel;
    d.banquetEnds = Context::now() + seconds;
    save(cx.store(), role.id, d);
    cx.store().exec("INSERT INTO banquet (host_id, level, ends) VALUES (?, ?, ?)", role.id, d.runningLevel,
                    d.banquetEnds);
    const Banquet b{cx.store().lastInsertId(), role.id, d.runningLevel, d.banquetEnds};
    countUse(cx, role, COUNT_CTRL_BANQUET);
    korin::Packet p(ST_BANQUET_OPEN);
    p.writeUint(BD::BANQUET_STATE_OPEN);
    p.writeString(role.name);
    p.writeUint(asUint(seconds));
    p.writeUint(asUint(d.runningLevel));
    cx.send(std::move(p));
    sendMoney(cx, role);
    Outbox box = outboxOf(cx);
    box.toAll(role.id, invitation(cx.store(), b));
    deliver(cx, box);
}

// PT_BANQUET_REFRESH: a ready role pays the refresh fee; the banquet's level rises with the
// table's chance for the level it has. ST_BANQUET_REFRESH (result, own level).
void onBanquetRefresh(Context& cx, Request&) {
    settleDue(cx);
    Role role = requireJoinedRole(cx);
    requireBanquetOpen(cx, role);
    DayReward d = load(cx.store(), role.id);
    uint32_t state = 0;
    if (banquetOf(cx.store(), role.id, state)) cx.refuse("宴会已开始");
    if (d.banquetLevel >= BD::BANQUET_MAX_LEVEL) cx.refuse("宴会已是最高等级");
    if (banquetsLeft(cx.world, role) <= 0) cx.refuse("今日宴会次数已用完");
    payGold(cx, role, banquetFee(&KzPropBanquetRow::RefreshGold));
    const auto* banquet = banquetRow();
    int64_t chance = 100;
    if (banquet)
        if (auto it = banquet->RefreshRate.find(d.banquetLevel); it != banquet->RefreshRate.end()) chance = it->second;
    static std::mt19937 random{std::random_device{}()};
    const bool raised = std::uniform_int_distribution<int64_t>(1, 100)(random) <= chance;
    if (raised) ++d.banquetLevel;
    save(cx.store(), role.id, d);
    korin::Packet p(ST_BANQUET_REFRESH);
    p.writeUint(raised ? BD::SUCCESS : 0);
    p.writeUint(asUint(d.banquetLevel));
    cx.send(std::move(p));
    sendMoney(cx, role);
}

// PT_BANQUET_CLOSE: the host ends its banquet early; the host and its guests harvest.
void onBanquetClose(Context& cx, Request&) {
    settleDue(cx);
    Role role = requireJoinedRole(cx);
    const auto b = banquetOfHost(cx.store(), role.id);
    if (!b) cx.refuse("没有进行中的宴会");
    Outbox box = outboxOf(cx);
    settle(cx.world, *b, box);
    deliver(cx, box);
}

// PT_BANQUET_PARTICIPATE (uint banquet id): a ready role past its participation cool-down takes
// a free seat at another role's running banquet. The host and every guest get the new guest
// list with their own state; the new guest its cool-down; a full banquet is no longer offered.
void onBanquetParticipate(Context& cx, Request& rq) {
    const uint32_t id = rq.u32();
    if (!rq.ok()) return;
    settleDue(cx);
    Role role = requireJoinedRole(cx);
    const auto b = banquetById(cx.store(), id);
    if (!b) cx.refuse("宴会已经结束");
    if (b->host == role.id) cx.refuse("不能参加自己的宴会");
    uint32_t state = 0;
    if (banquetOf(cx.store(), role.id, state)) cx.refuse("你正在宴会中");
    DayReward d = load(cx.store(), role.id);
    if (Context::now() < d.participateReady) cx.refuse("参加宴会冷却中，请稍后再来");
    std::vector<Role> guests = guestsOf(cx.store(), b->id);
    if (static_cast<int64_t>(guests.size()) >= BD::MAX_GUESTS) cx.refuse("宴会人数已满");
    cx.store().exec("INSERT INTO banquet_guest (banquet_id, role_id, seat) VALUES (?, ?, ?)", b->id, role.id,
                    static_cast<int64_t>(guests.size()) + 1);
    guests.push_back(role);
    const auto* row = banquetRow();
    d.banquetState = BD::BANQUET_STATE_ASSIST;
    d.participateReady = b->ends + (row ? row->ParticipateCooldown : 0);
    save(cx.store(), role.id, d);

    const auto host = roles::find(cx.store(), b->host);
    const std::string hostName = host ? host->name : std::string();
    const int64_t left = std::max<int64_t>(0, b->ends - Context::now());
    auto joined = [&](uint32_t receiverState) {
        korin::Packet p(ST_BANQUET_PARTICIPATE);
        p.writeUint(receiverState);
        p.writeString(hostName);
        p.writeUint(asUint(b->level));
        p.writeUint(asUint(left));
        writeGuests(p, guests);
        return p;
    };
    Outbox box = outboxOf(cx);
    box.toRole(b->host, joined(BD::BANQUET_STATE_OPEN));
    for (const Role& g : guests) box.toRole(g.id, joined(BD::BANQUET_STATE_ASSIST));
    korin::Packet cd(ST_BANQUET_PARTICIPATE_CD);
    cd.writeUint(asUint(d.participateReady - Context::now()));
    box.toRole(role.id, std::move(cd));
    if (static_cast<int64_t>(guests.size()) >= BD::MAX_GUESTS) {
        korin::Packet full(ST_BANQUET_ID_DELETE);
        full.writeUint(asUint(b->id));
        box.toAll(b->host, full);
    }
    deliver(cx, box);
    cx.world.log("role " + std::to_string(role.id) + " joined banquet " + std::to_string(b->id));
}

}  // namespace

int64_t moneyTreePay(int64_t level) {
    return 10 * buy_gold_silver(propBuyGold(), level);
}

int64_t xinmoPay(int64_t level) {
    return Content::levelUpExp(static_cast<int>(level)) / 10;
}

void dayRewardStageEntry(Context& cx, const Role& role, int64_t stage) {
    const DailyStage* s = dailyStage(stage);
    if (!s) return;
    if (role.level < openLevel(s->sys)) cx.refuse("等级不足");
    const auto* row = s->row();
    if (!row || counter(cx, role, s->counter) >= row->enter_times(role.vip)) cx.refuse("今日次数已用完");
    const DayReward d = load(cx.store(), role.id);
    if (Context::now() < d.*s->ready) cx.refuse("冷却中，请稍后再来");
    countUse(cx, role, s->counter);
}

bool dayRewardStagePass(Context& cx, Request& rq, int64_t stage, const std::string& stageDigest) {
    const int64_t kind = instanceTypeOf(stage);
    if (kind != KzBattleFieldType::MONEY_TREE && kind != KzBattleFieldType::DEVIL) return false;
    const DailyStage* s = dailyStage(stage);
    const std::string& key = cx.world.options().protocolKey;
    std::string values;
    uint32_t hp = 0, maxHp = 0, flag = 0;
    if (kind == KzBattleFieldType::MONEY_TREE) {
        hp = rq.u32();
        maxHp = rq.u32();
        values = std::to_string(hp) + std::to_string(maxHp);
    } else {
        flag = rq.u32();
        values = std::to_string(flag);
    }
    const std::string resultDigest = rq.str();
    if (!rq.ok()) return true;
    Role role = requireJoinedRole(cx);
    const auto kept = keptAnswer(cx.store(), role.id, stage);
    if (!kept || !s) cx.refuse("不在副本中");
    if (stageDigest != korin::strmd5(std::to_string(stage) + key) ||
        resultDigest != korin::strmd5(values + key) || hp > maxHp)
        cx.refuse("战斗数据校验失败");
    const uint16_t type = kind == KzBattleFieldType::MONEY_TREE ? ST_MONEY_TREE_RESULT : ST_XINMO_RESULT;
    cx.send(korin::Packet(ST_REMOVE_WAIT));
    if (!kept->empty()) {
        cx.send(resultPacket(type, std::stoll(*kept)));
        return true;
    }
    // The pay by the role's level: a felled money tree gives ten exchanges' silver of the
    // level (propBuyGold), in the share of the tree struck off; a won heart-demon trial a tenth
    // of the experience the level needs.
    int64_t amount = 0;
    if (kind == KzBattleFieldType::MONEY_TREE) {
        if (maxHp > 0) amount = moneyTreePay(role.level) * (maxHp - hp) / maxHp;
        role.silver += amount;
        cx.store().exec("UPDATE role SET silver = ? WHERE id = ?", role.silver, role.id);
    } else if (flag == 1) {
        amount = xinmoPay(role.level);
    }
    cx.store().exec("UPDATE role_battle SET answer = ? WHERE role_id = ?", std::to_string(amount), role.id);
    DayReward d = load(cx.store(), role.id);
    d.*s->ready = Context::now() + coolDownAfter(*s, counter(cx, role, s->counter) - 1);
    save(cx.store(), role.id, d);

    cx.send(resultPacket(type, amount));
    cx.send(coolDownPacket(*s, d));
    if (kind == KzBattleFieldType::MONEY_TREE) {
        sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}});
        dailyActionDone(cx, role, DAILY_MONEY_TREE);
    } else {
        giveExp(cx, role, amount);
    }
    cx.world.log("role " + std::to_string(role.id) + " was paid " + std::to_string(amount) + " by stage " +
                 std::to_string(stage));
    return true;
}

std::vector<korin::Packet> dayRewardStartPackets(Context& cx, const Role& role) {
    settleDue(cx);
    DayReward d = load(cx.store(), role.id);
    const int64_t today = counters::dayOf(Context::now());
    if (d.lastLoginDay != today) {
        d.lastLoginDay = today;
        ++d.loginDays;
        // A new cycle starts with nothing claimed.
        if (cycleDay(d.loginDays) == 1) d.reportBits = 0;
    }
    save(cx.store(), role.id, d);
    std::vector<korin::Packet> out;
    for (const auto& s : kDailyStages) out.push_back(coolDownPacket(s, d));
    out.push_back(reportPacket(cx, d));
    out.push_back(banquetInfo(cx, role, d, BD::IS_LOGIN));
    if (d.participateReady > Context::now()) {
        korin::Packet cd(ST_BANQUET_PARTICIPATE_CD);
        cd.writeUint(asUint(d.participateReady - Context::now()));
        out.push_back(std::move(cd));
    }
    return out;
}

void dayRewardTownView(Context& cx, const Role& role) {
    auto st = cx.store().prepare(
        "SELECT b.id, b.host_id, b.level, b.ends FROM banquet b WHERE b.host_id <> ? AND b.ends > ? AND "
        "(SELECT COUNT(*) FROM banquet_guest g WHERE g.banquet_id = b.id) < ? ORDER BY b.id DESC LIMIT 1");
    st.bindAll(role.id, Context::now(), BD::MAX_GUESTS);
    if (!st.step()) return;
    const Banquet b{st.integer(0), st.integer(1), st.integer(2), st.integer(3)};
    uint32_t state = 0;
    if (banquetOf(cx.store(), role.id, state)) return;
    cx.send(invitation(cx.store(), b));
}

HandlerSet dayRewardHandlers() {
    HandlerSet set;
    set.name = "dayreward";
    set.table = {
        {PT_GOLD_TO_SILVER, onGoldToSilver}, {PT_REPORT_DONE, onReportDone},
        {PT_BANQUET_INFO, onBanquetInfo},    {PT_BANQUET_OPEN, onBanquetOpen},
        {PT_BANQUET_REFRESH, onBanquetRefresh}, {PT_BANQUET_CLOSE, onBanquetClose},
        {PT_BANQUET_PARTICIPATE, onBanquetParticipate},
    };
    set.tick = tickBanquets;
    return set;
}

}  // namespace tools::world
