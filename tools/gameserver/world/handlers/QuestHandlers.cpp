// Quests and daily quests, NPC dialogue, sweeps and practice.
//
// The main line walks the quest table in id order. A role's accepted quests are its rows of
// role_quest (state 0 under way, 2 ready to hand in, with the objective's progress); the main
// quests up to role.max_finish_main_task_id are finished; the main quest after the last
// finished one is acceptable once the role's level reaches it and it is not accepted yet.
// Accepting and handing in happen at the quest's start or end NPC, in the NPC's town; the
// objective of a stage quest counts the passes of its stage (questStagePassed, called by the
// battle side); handing in pays the quest's experience, silver and items.
#include <algorithm>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Model/KzAttrCode.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Roles.hpp"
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

}  // namespace

void sendValues(Context& cx, const Role& role, const std::vector<std::pair<uint16_t, int64_t>>& pairs) {
    korin::Packet p(ST_SET_NVAL);
    p.writeUint(static_cast<uint32_t>(objectIdOfRole(role.id)));
    p.writeUbyte(static_cast<uint8_t>(pairs.size()));
    for (const auto& [code, value] : pairs) {
        p.writeUshort(code);
        p.writeInt(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    }
    cx.send(std::move(p));
}

void giveExp(Context& cx, Role& role, int64_t exp) {
    if (exp <= 0) return;
    role.exp += exp;
    const int before = role.level;
    while (role.level < cx.content().maxLevel() && role.exp >= Content::levelUpExp(role.level)) {
        role.exp -= Content::levelUpExp(role.level);
        ++role.level;
    }
    roles::setLevel(cx.store(), role.id, role.level, role.exp);
    if (role.level != before) {
        for (auto& p : levelUpPackets(role)) cx.send(std::move(p));
    } else {
        sendValues(cx, role, {{KzAttrCode::EXP, role.exp}});
    }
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
}

HandlerSet questHandlers() {
    HandlerSet set;
    set.name = "quest";
    set.table = {
        {PT_ACCEPT_QUEST, onAcceptQuest},
        {PT_COMPLETE_QUEST, onCompleteQuest},
        {PT_CANCEL_QUEST, onCancelQuest},
    };
    return set;
}

}  // namespace tools::world
