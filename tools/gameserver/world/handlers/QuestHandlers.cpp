// Quests and daily quests, NPC dialogue, sweeps and practice.
//
// The main line walks the quest table in id order. A role's accepted quests are its rows of
// role_quest (state 0 under way, 2 ready to hand in, with the objective's progress); the main
// quests up to role.max_finish_main_task_id are finished; the main quest after the last
// finished one is acceptable once the role's level reaches it and it is not accepted yet.
// Accepting and handing in happen at the quest's start or end NPC, in the NPC's town; the
// objective of a stage quest counts the passes of its stage (questStagePassed, called by the
// battle side); handing in pays the quest's experience, silver and items.
//
// Daily quests open at the level of the unlock table's daily row: ten a day, one at a time,
// each claimed for the day's n-th reward of the role's level; a new day starts a new set, and
// after the tenth a new set can be bought. A set starts with "clear any stage" and goes round the
// eight kinds, each seen done by its feature (dailyActionDone): clear any stage, strengthen a
// piece, upgrade a skill, gaze at the stars, fell the money tree, fight in the arena, fight a
// cross-server PvP battle, clear a stage with a 100-hit combo.
//
// A sweep runs a stage the role has passed a chosen number of times on the clock: one run a
// minute (a second with VIP), each paid for with 5 power and paying the stage's first silver,
// cultivation and experience amounts. The client's countdown asks for each run; a run is made
// once it is both asked for and due. After a new login the runs left start again from the login.
//
// Practice time counts on the clock from the role's creation or its last draw, up to the VIP
// level's cap; drawing it pays a minute's practice rate of the role's level for every whole
// minute.
#include <algorithm>
#include <iterator>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_practice.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Stages.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

// The main line's quest type in the quest table.
constexpr int64_t kMainQuest = 0;
// Quest states on the wire and in role_quest.
constexpr uint8_t kStateUnderWay = 0;
constexpr uint8_t kStateComplete = 2;
// RunType of a quest that ends by talking to its end NPC (done once accepted).
constexpr int64_t kRunTalk = 0;
// A role holds at most this many accepted quests.
constexpr int kMaxCurrentQuests = 20;

struct Accepted {
    int64_t questId = 0;
    int state = 0;
    int64_t progress = 0;
};

std::vector<Accepted> accepted(Store& store, int64_t role) {
    std::vector<Accepted> out;
    auto st =
        store.prepare("SELECT quest_id, state, progress FROM role_quest WHERE role_id = ? ORDER BY quest_id");
    st.bindAll(role);
    while (st.step()) out.push_back({st.integer(0), static_cast<int>(st.integer(1)), st.integer(2)});
    return out;
}

std::optional<Accepted> acceptedQuest(Store& store, int64_t role, int64_t quest) {
    for (const auto& a : accepted(store, role))
        if (a.questId == quest) return a;
    return std::nullopt;
}

// The main quest the role may accept now, 0 when none.
int64_t acceptableMain(Store& store, const Role& role) {
    const int64_t next = role.maxFinishMainTaskId + 1;
    const auto* row = propQuest().get(next);
    if (!row || row->Type != kMainQuest || role.level < row->Level[0]) return 0;
    if (acceptedQuest(store, role.id, next)) return 0;
    return next;
}

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

const KzPropQuestRow& requireQuest(Context& cx, uint32_t questId) {
    const auto* row = propQuest().get(questId);
    if (!row) cx.refuse("任务不存在");
    return *row;
}

// The NPC talked to must be one of the quest's two NPCs, standing in the role's town.
void requireQuestNpc(Context& cx, const Role& role, const KzPropQuestRow& quest, uint32_t npcObjid) {
    for (int64_t npcId : {quest.StartNPC, quest.EndNPC}) {
        if (objectIdOfNpc(npcId) != npcObjid) continue;
        const auto* npc = propNpc().get(npcId);
        if (npc && npc->SceneId == role.sceneId && cx.session.stage == 0) return;
    }
    cx.refuse("请到任务NPC处");
}

korin::Packet valuesPacket(const Role& role, const std::vector<std::pair<uint16_t, int64_t>>& pairs) {
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(static_cast<uint32_t>(objectIdOfRole(role.id)));
    p.writeUbyte(static_cast<uint8_t>(pairs.size()));
    for (const auto& [code, value] : pairs) {
        p.writeUshort(code);
        p.writeInt(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    }
    return p;
}

}  // namespace

void sendValues(Context& cx, const Role& role, const std::vector<std::pair<uint16_t, int64_t>>& pairs) {
    cx.send(valuesPacket(role, pairs));
}

void giveExp(Context& cx, Role& role, int64_t exp) {
    if (exp <= 0) return;
    const int before = role.level;
    role.exp += exp;
    while (role.level < cx.content().maxLevel() && role.exp >= Content::levelUpExp(role.level)) {
        role.exp -= Content::levelUpExp(role.level);
        ++role.level;
    }
    roles::setLevel(cx.store(), role.id, role.level, role.exp);
    if (role.level != before) {
        sendLevelUp(cx, role, before);
        return;
    }
    // The HUD's bar follows the main partner's experience, the character's values the own.
    sendValues(cx, role, {{KzAttrCode::EXP, role.exp}});
    sendPartnerValue(cx, role, KzAttrCode::EXP, role.exp);
}

namespace {

// A quest under way whose objective is met.
korin::Packet progressPacket(const Accepted& a) {
    const auto* row = propQuest().get(a.questId);
    korin::Packet p(ST_QUEST_LIST);
    p.writeUbyte(1);
    p.writeUint(static_cast<uint32_t>(a.questId));
    p.writeUbyte(static_cast<uint8_t>(a.state));
    p.writeUbyte(2);  // counters: the target, the progress
    p.writeUint(static_cast<uint32_t>(row ? row->RunData[0] : 0));
    p.writeUint(static_cast<uint32_t>(a.progress));
    p.writeUbyte(0);
    p.writeUbyte(0);
    p.writeUint(0);
    return p;
}

// ---- requests ----

// PT_ACCEPT_QUEST (uint npc object id, uint quest id).
void onAcceptQuest(Context& cx, Request& rq) {
    const uint32_t npc = rq.u32();
    const uint32_t questId = rq.u32();
    if (!rq.ok()) return;
    Role role = requireRole(cx);
    const auto& quest = requireQuest(cx, questId);
    requireQuestNpc(cx, role, quest, npc);
    if (acceptedQuest(cx.store(), role.id, questId)) cx.refuse("任务已接受");
    if (quest.Type == kMainQuest) {
        if (static_cast<int64_t>(questId) <= role.maxFinishMainTaskId) cx.refuse("任务已完成");
        if (static_cast<int64_t>(questId) != role.maxFinishMainTaskId + 1) cx.refuse("请先完成前面的任务");
    }
    if (role.level < quest.Level[0]) cx.refuse("等级不足");
    if (static_cast<int>(accepted(cx.store(), role.id).size()) >= kMaxCurrentQuests) cx.refuse("任务已满");
    const uint8_t state = quest.RunType == kRunTalk ? kStateComplete : kStateUnderWay;
    cx.store().exec(
        "INSERT INTO role_quest (role_id, quest_id, state, progress, accepted) VALUES (?, ?, ?, 0, ?)",
        role.id, questId, static_cast<int64_t>(state), Context::now());
    if (quest.Type == kMainQuest)
        cx.store().exec("UPDATE role SET current_task_id = ? WHERE id = ?", questId, role.id);
    korin::Packet p(ST_ACCEPT_QUEST);
    p.writeUint(questId);
    p.writeUbyte(state);
    cx.send(std::move(p));
}

// PT_COMPLETE_QUEST (uint npc object id, uint quest id): a quest whose objective is met is
// handed in and paid; the lists follow with the next quest.
void onCompleteQuest(Context& cx, Request& rq) {
    const uint32_t npc = rq.u32();
    const uint32_t questId = rq.u32();
    if (!rq.ok()) return;
    Role role = requireRole(cx);
    const auto& quest = requireQuest(cx, questId);
    requireQuestNpc(cx, role, quest, npc);
    const auto held = acceptedQuest(cx.store(), role.id, questId);
    if (!held) cx.refuse("任务未接受");
    if (held->state != kStateComplete) cx.refuse("任务尚未完成");
    cx.store().exec("DELETE FROM role_quest WHERE role_id = ? AND quest_id = ?", role.id, questId);
    if (quest.Type == kMainQuest && questId > role.maxFinishMainTaskId) {
        role.maxFinishMainTaskId = questId;
        cx.store().exec("UPDATE role SET max_finish_main_task_id = ? WHERE id = ?", questId, role.id);
    }
    // The items first: a bag without room refuses the hand-in and undoes it.
    std::vector<items::CellCount> cells;
    for (const auto& reward : quest.RewardItem) {
        if (!propItem().get(reward.id) || reward.count <= 0) continue;
        auto changed = items::give(cx.store(), role.id, reward.id, static_cast<int>(reward.count));
        if (!changed) cx.refuse("背包已满");
        cells.insert(cells.end(), changed->begin(), changed->end());
    }
    korin::Packet done(ST_COMPLETE_QUEST);
    done.writeUint(questId);
    done.writeUint(static_cast<uint32_t>(role.maxFinishMainTaskId));
    cx.send(std::move(done));
    if (quest.RewardSilver > 0) {
        role.silver += quest.RewardSilver;
        cx.store().exec("UPDATE role SET silver = ? WHERE id = ?", role.silver, role.id);
        sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}});
    }
    giveExp(cx, role, quest.RewardExp);
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
    cx.send(questListPacket(cx, role));
}

// PT_CANCEL_QUEST (uint quest id): a quest under way is given up; it can be accepted again.
void onCancelQuest(Context& cx, Request& rq) {
    const uint32_t questId = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    requireQuest(cx, questId);
    const auto held = acceptedQuest(cx.store(), role.id, questId);
    if (!held) cx.refuse("任务未接受");
    cx.store().exec("DELETE FROM role_quest WHERE role_id = ? AND quest_id = ?", role.id, questId);
    cx.store().exec("UPDATE role SET current_task_id = 0 WHERE id = ? AND current_task_id = ?", role.id,
                    questId);
    korin::Packet p(ST_CANCEL_QUEST);
    p.writeUint(questId);
    cx.send(std::move(p));
}

// ---- daily quests ----

// Statuses of the current daily quest.
constexpr int kDailyUnderWay = 1;
constexpr int kDailyOffered = 2;
constexpr int kDailyDone = 3;
constexpr int kDailyUsedUp = 4;
constexpr int kDailyPerDay = 10;
// The kinds of a set in turn, the n-th quest of the day taking entry n modulo their number.
constexpr DailyKind kDailyKinds[] = {DAILY_STAGE,      DAILY_STRENGTHEN, DAILY_SKILL, DAILY_STAR,
                                     DAILY_MONEY_TREE, DAILY_ATHLETIC,   DAILY_PK,    DAILY_HIT};
// The unlock-table row of the daily quests, its level when the table has none, and the gold a
// new set costs.
constexpr int64_t kSysDailyTask = 19;
constexpr int kDailyOpenLevel = 50;
constexpr int64_t kDailyRefreshGold = 100;

struct Daily {
    int64_t finishNum = 0;
    int64_t kind = DAILY_STAGE;
    int64_t status = kDailyOffered;
};

bool dailyOpen(const Role& role) {
    const auto* row = propOpen().get(kSysDailyTask);
    return row ? row->is_open(role.level, role.maxFinishMainTaskId) : role.level >= kDailyOpenLevel;
}

// The role's daily state today: a new day starts a new set.
Daily daily(Store& store, int64_t role) {
    const int64_t today = counters::dayOf(Context::now());
    auto st = store.prepare("SELECT day, finish_num, kind, status FROM role_daily_quest WHERE role_id = ?");
    st.bindAll(role);
    if (st.step() && st.integer(0) == today) return {st.integer(1), st.integer(2), st.integer(3)};
    return {};
}

void putDaily(Store& store, int64_t role, const Daily& d) {
    store.exec(
        "INSERT OR REPLACE INTO role_daily_quest (role_id, day, finish_num, kind, status) VALUES (?, ?, ?, "
        "?, ?)",
        role, counters::dayOf(Context::now()), d.finishNum, d.kind, d.status);
}

korin::Packet dailyPacket(const Daily& d) {
    korin::Packet p(ST_DAILY_QUEST_UPDATE);
    p.writeUint(static_cast<uint32_t>(d.finishNum));
    p.writeUint(static_cast<uint32_t>(d.kind));
    p.writeUint(static_cast<uint32_t>(d.status));
    return p;
}

Role requireDailyRole(Context& cx) {
    Role role = requireRole(cx);
    if (!dailyOpen(role)) cx.refuse("日常任务尚未开启");
    return role;
}

// The daily request changes the state from `from` (or refuses with `why`) and reports it.
template <class Change>
void changeDaily(Context& cx, int64_t from, const char* why, Change change) {
    Role role = requireDailyRole(cx);
    Daily d = daily(cx.store(), role.id);
    if (d.status != from) cx.refuse(why);
    change(role, d);
    putDaily(cx.store(), role.id, d);
    cx.send(dailyPacket(d));
}

// PT_DAILY_QUEST_UPDATE: the state as it stands.
void onDailyUpdate(Context& cx, Request&) {
    const Role role = requireDailyRole(cx);
    cx.send(dailyPacket(daily(cx.store(), role.id)));
}

void onDailyAccept(Context& cx, Request&) {
    changeDaily(cx, kDailyOffered, "没有可接的日常任务", [](Role&, Daily& d) { d.status = kDailyUnderWay; });
}

void onDailyGiveUp(Context& cx, Request&) {
    changeDaily(cx, kDailyUnderWay, "没有进行中的日常任务",
                [](Role&, Daily& d) { d.status = kDailyOffered; });
}

// PT_DAILY_QUEST_FINISH: the done quest pays the day's n-th reward of the role's level; the
// next one is offered, or after the tenth a new set.
void onDailyFinish(Context& cx, Request&) {
    changeDaily(cx, kDailyDone, "日常任务尚未完成", [&cx](Role& role, Daily& d) {
        const auto* row = propDailyTask().get(role.level);
        if (!row) cx.refuse("没有这个等级的日常奖励");
        const size_t n = static_cast<size_t>(std::min<int64_t>(d.finishNum, kDailyPerDay - 1));
        role.silver += row->Silver[n];
        cx.store().exec("UPDATE role SET silver = ? WHERE id = ?", role.silver, role.id);
        sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}});
        giveExp(cx, role, row->Experience[n]);
        ++d.finishNum;
        d.kind = kDailyKinds[static_cast<size_t>(d.finishNum) % std::size(kDailyKinds)];
        d.status = d.finishNum >= kDailyPerDay ? kDailyUsedUp : kDailyOffered;
    });
}

// PT_DAILY_QUEST_REFRERSH: a new set of ten for gold.
void onDailyRefresh(Context& cx, Request&) {
    changeDaily(cx, kDailyUsedUp, "今天的日常任务还没有完成", [&cx](Role& role, Daily& d) {
        if (role.gold < kDailyRefreshGold) cx.refuse("元宝不足");
        role.gold -= kDailyRefreshGold;
        cx.store().exec("UPDATE role SET gold = ? WHERE id = ?", role.gold, role.id);
        sendValues(cx, role, {{KzAttrCode::GOLD, role.gold}});
        d = Daily{};
    });
}


// ---- sweeps ----

constexpr int64_t kHookPower = 5;
constexpr int64_t kHookPeriod = 60, kHookVipPeriod = 1;

struct Hook {
    int64_t stage = 0, total = 0, done = 0, asked = 0, period = 0, started = 0;
    // Whether run `done + 1` is due on the clock.
    bool due(int64_t now) const { return done < total && now >= started + (done + 1) * period; }
};

std::optional<Hook> hookOf(Store& store, int64_t role) {
    auto st = store.prepare(
        "SELECT stage_id, total, done, asked, period, started FROM role_hook WHERE role_id = ?");
    st.bindAll(role);
    if (!st.step()) return std::nullopt;
    return Hook{st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4), st.integer(5)};
}

// One run: 5 power for the stage's silver, cultivation and experience, reported as its line.
void hookRun(Context& cx, Role& role, Hook& hook) {
    const auto* stage = propStage().get(hook.stage);
    const int64_t silver = stage ? stage->Gold_1 : 0;
    const int64_t xiuwei = stage ? stage->Xiuwei_1 : 0;
    const int64_t exp = stage ? stage->StageExp_1 : 0;
    ++hook.done;
    role.power = std::max<int64_t>(0, role.power - kHookPower);
    role.silver += silver;
    role.xiuwei += xiuwei;
    cx.store().exec("UPDATE role SET power = ?, silver = ?, xiuwei = ? WHERE id = ?", role.power, role.silver,
                    role.xiuwei, role.id);
    cx.store().exec("UPDATE role_hook SET done = ? WHERE role_id = ?", hook.done, role.id);
    korin::Packet line(ST_HOOK_BATTLE_INFO);
    line.writeUint(static_cast<uint32_t>(hook.stage));
    line.writeUint(static_cast<uint32_t>(hook.done));
    line.writeUint(static_cast<uint32_t>(silver));
    line.writeUint(static_cast<uint32_t>(xiuwei));
    line.writeUint(static_cast<uint32_t>(exp));
    cx.send(std::move(line));
    sendValues(cx, role,
               {{KzAttrCode::POWER, role.power},
                {KzAttrCode::SILVER, role.silver},
                {KzAttrCode::XIUWEI, role.xiuwei}});
    giveExp(cx, role, exp);
}

// The runs asked for and due on the clock; the sweep ends after its last run, or when the power
// no longer pays for one.
void hookCatchUp(Context& cx, Role& role, Hook& hook, int64_t now) {
    while (hook.done < hook.asked && hook.due(now) && role.power >= kHookPower) hookRun(cx, role, hook);
    if (hook.done >= hook.total || (hook.done < hook.total && role.power < kHookPower)) {
        cx.store().exec("DELETE FROM role_hook WHERE role_id = ?", role.id);
        cx.send(korin::Packet(ST_HOOK_FINISH));
    }
}

// PT_HOOK_OPEN (uint stage id): the sweep window of a stage opens.
void onHookOpen(Context& cx, Request& rq) {
    const uint32_t stage = rq.u32();
    if (!rq.ok()) return;
    requireRole(cx);
    if (!propStage().get(stage)) cx.refuse("副本不存在");
    cx.send(korin::Packet(ST_HOOK_OPEN));
}

// PT_HOOK_START (uint stage id, uint runs): a passed stage, runs the power pays for.
void onHookStart(Context& cx, Request& rq) {
    const uint32_t stageId = rq.u32();
    const uint32_t runs = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto* stage = propStage().get(stageId);
    if (!stage || stage->StageType < 0 || stage->StageType > 3) cx.refuse("此副本不能扫荡");
    if (hookOf(cx.store(), role.id)) cx.refuse("正在扫荡中");
    const auto played = stages::find(cx.store(), role.id, stageId);
    if (!played || played->rank <= 0) cx.refuse("通关后才能扫荡");
    if (runs == 0) cx.refuse("请选择扫荡次数");
    if (role.power < kHookPower * runs) cx.refuse("体力不足");
    const int64_t period = role.vip > 0 ? kHookVipPeriod : kHookPeriod;
    cx.store().exec(
        "INSERT INTO role_hook (role_id, stage_id, total, done, asked, period, started) VALUES (?, ?, ?, 0, "
        "0, ?, ?)",
        role.id, static_cast<int64_t>(stageId), static_cast<int64_t>(runs), period, Context::now());
    cx.send(korin::Packet(ST_HOOK_START));
}

// PT_HOOK_DO: the client's countdown asks for the next run. The run is made once it is due on
// the server's clock, at once or by the sweep tick; a request without a sweep is passed over
// (the countdown that sent it may outlive a stop).
void onHookDo(Context& cx, Request&) {
    Role role = requireRole(cx);
    auto hook = hookOf(cx.store(), role.id);
    if (!hook) return;
    hook->asked = std::min(hook->total, hook->asked + 1);
    cx.store().exec("UPDATE role_hook SET asked = ? WHERE role_id = ?", hook->asked, role.id);
    hookCatchUp(cx, role, *hook, Context::now());
}

// Between requests: the runs asked for early that are due now.
void tickHooks(World& world) {
    const int64_t now = Context::now();
    for (const auto& [link, session] : world.sessions()) {
        if (session.role == 0 || !session.joined) continue;
        auto hook = hookOf(world.store(), session.role);
        if (!hook || hook->done >= hook->asked || !hook->due(now)) continue;
        auto role = roles::find(world.store(), session.role);
        if (!role) continue;
        world.actFor(session, [&](Context& cx) { hookCatchUp(cx, *role, *hook, now); });
    }
}

// PT_HOOK_SPEED_UP: every run left at once, for a gold piece per whole minute left.
void onHookSpeedUp(Context& cx, Request&) {
    Role role = requireRole(cx);
    auto hook = hookOf(cx.store(), role.id);
    if (!hook) cx.refuse("没有进行中的扫荡");
    const int64_t left = std::max<int64_t>(0, hook->started + hook->total * hook->period - Context::now());
    const int64_t price = (left % 3600) / 60;
    if (role.gold < price) cx.refuse("元宝不足");
    if (price > 0) {
        role.gold -= price;
        cx.store().exec("UPDATE role SET gold = ? WHERE id = ?", role.gold, role.id);
        sendValues(cx, role, {{KzAttrCode::GOLD, role.gold}});
    }
    // Every run is due and asked for now.
    hook->asked = hook->total;
    hook->started = Context::now() - hook->total * hook->period;
    hookCatchUp(cx, role, *hook, Context::now());
}

// PT_HOOK_STOP: the sweep ends with the runs done so far.
void onHookStop(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.store().exec("DELETE FROM role_hook WHERE role_id = ?", role.id);
    cx.send(korin::Packet(ST_HOOK_STOP));
}

// ---- practice ----

constexpr int64_t kPracticeDrawSeconds = 600;

int64_t practiceSeconds(Store& store, const Role& role) {
    auto since = store.number("SELECT since FROM role_practice WHERE role_id = ?", role.id);
    if (!since) since = store.number("SELECT created FROM role WHERE id = ?", role.id);
    const int64_t cap = vip_practice_cap_seconds(propVip(), role.vip);
    return std::clamp<int64_t>(Context::now() - since.value_or(Context::now()), 0, cap);
}

korin::Packet practicePacket(int64_t seconds) {
    korin::Packet p(ST_PRACTICE_TIME);
    p.writeUint(static_cast<uint32_t>(seconds));
    return p;
}

// PT_PRACTICE_TIME: the practice time gathered.
void onPracticeTime(Context& cx, Request&) {
    const Role role = requireRole(cx);
    cx.send(practicePacket(practiceSeconds(cx.store(), role)));
}

// PT_DRAW_PRACTICE_EXP: ten minutes or more are drawn as experience; the time starts again.
void onDrawPracticeExp(Context& cx, Request&) {
    Role role = requireRole(cx);
    const int64_t seconds = practiceSeconds(cx.store(), role);
    if (seconds < kPracticeDrawSeconds) cx.refuse("你当前修炼时间不足十分钟，暂时无法领取经验");
    const auto* rate = propPractice().get(role.level);
    const int64_t exp = (seconds / 60) * (rate ? rate->PracticeMinExp : 0);
    cx.store().exec("INSERT OR REPLACE INTO role_practice (role_id, since) VALUES (?, ?)", role.id,
                    Context::now());
    giveExp(cx, role, exp);
    cx.send(practicePacket(0));
}

}  // namespace

korin::Packet questListPacket(Context& cx, const Role& role) {
    std::vector<uint32_t> done;
    uint32_t next = 0;  // the first main quest not finished, 0 past the end of the line
    for (const auto& [id, row] : propQuest()) {
        if (row.Type != kMainQuest) continue;
        if (id <= role.maxFinishMainTaskId)
            done.push_back(static_cast<uint32_t>(id));
        else if (next == 0)
            next = static_cast<uint32_t>(id);
    }
    const auto current = accepted(cx.store(), role.id);
    const int64_t valid = acceptableMain(cx.store(), role);
    korin::Packet p(ST_QUEST_LIST);
    p.writeUbyte(static_cast<uint8_t>(current.size()));
    for (const auto& a : current) {
        const auto* row = propQuest().get(a.questId);
        p.writeUint(static_cast<uint32_t>(a.questId));
        p.writeUbyte(static_cast<uint8_t>(a.state));
        p.writeUbyte(2);  // counters: the target, the progress
        p.writeUint(static_cast<uint32_t>(row ? row->RunData[0] : 0));
        p.writeUint(static_cast<uint32_t>(a.progress));
    }
    p.writeUbyte(valid ? 1 : 0);
    if (valid) p.writeUint(static_cast<uint32_t>(valid));
    // The list of finished quests holds at most 255: the latest ones, which the world map's
    // cities and the markers ask about.
    const size_t from = done.size() > 255 ? done.size() - 255 : 0;
    p.writeUbyte(static_cast<uint8_t>(done.size() - from));
    for (size_t i = from; i < done.size(); ++i) p.writeUint(done[i]);
    p.writeUint(next);
    return p;
}

void questStagePassed(Context& cx, const Role& role, int64_t stageId) {
    for (auto a : accepted(cx.store(), role.id)) {
        const auto* row = propQuest().get(a.questId);
        if (!row || a.state != kStateUnderWay || row->RunData[0] != stageId) continue;
        a.progress = std::min<int64_t>(a.progress + 1, std::max<int64_t>(1, row->RunData[1]));
        if (a.progress >= std::max<int64_t>(1, row->RunData[1])) a.state = kStateComplete;
        cx.store().exec("UPDATE role_quest SET state = ?, progress = ? WHERE role_id = ? AND quest_id = ?",
                        static_cast<int64_t>(a.state), a.progress, role.id, a.questId);
        cx.send(progressPacket(a));
    }
    dailyActionDone(cx, role, DAILY_STAGE);
}

void dailyActionDone(Context& cx, const Role& role, DailyKind kind) {
    if (!dailyOpen(role)) return;
    Daily d = daily(cx.store(), role.id);
    if (d.status != kDailyUnderWay || d.kind != kind) return;
    d.status = kDailyDone;
    putDaily(cx.store(), role.id, d);
    cx.send(dailyPacket(d));
}

std::vector<korin::Packet> questJoinPackets(Context& cx, const Role& role) {
    std::vector<korin::Packet> out;
    if (dailyOpen(role)) out.push_back(dailyPacket(daily(cx.store(), role.id)));
    if (auto hook = hookOf(cx.store(), role.id)) {
        // The runs left start again from now, none of them asked for yet.
        hook->started = Context::now() - hook->done * hook->period;
        cx.store().exec("UPDATE role_hook SET started = ?, asked = done WHERE role_id = ?", hook->started,
                        role.id);
        korin::Packet p(ST_HOOK_QUERY);
        p.writeUint(static_cast<uint32_t>(hook->stage));
        p.writeUint(static_cast<uint32_t>(hook->total));
        p.writeUint(static_cast<uint32_t>(hook->done));
        p.writeUint(static_cast<uint32_t>(hook->started));
        out.push_back(std::move(p));
    }
    return out;
}

HandlerSet questHandlers() {
    HandlerSet set;
    set.name = "quest";
    set.table = {
        {PT_ACCEPT_QUEST, onAcceptQuest},
        {PT_COMPLETE_QUEST, onCompleteQuest},
        {PT_CANCEL_QUEST, onCancelQuest},
        {PT_DAILY_QUEST_UPDATE, onDailyUpdate},
        {PT_DAILY_QUEST_ACCEPT, onDailyAccept},
        {PT_DAILY_QUEST_GIVEUP, onDailyGiveUp},
        {PT_DAILY_QUEST_FINISH, onDailyFinish},
        {PT_DAILY_QUEST_REFRERSH, onDailyRefresh},
        {PT_HOOK_OPEN, onHookOpen},
        {PT_HOOK_START, onHookStart},
        {PT_HOOK_DO, onHookDo},
        {PT_HOOK_SPEED_UP, onHookSpeedUp},
        {PT_HOOK_STOP, onHookStop},
        {PT_PRACTICE_TIME, onPracticeTime},
        {PT_DRAW_PRACTICE_EXP, onDrawPracticeExp},
    };
    set.tick = tickHooks;
    return set;
}

}  // namespace tools::world
