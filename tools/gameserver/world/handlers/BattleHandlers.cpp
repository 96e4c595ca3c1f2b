// Stages and battles: stage entry and exit, the stage's battle data from the content, and
// the stage result: the signed pass checked, scored by the stage-close table, and paid in
// silver, cultivation, experience and the stage's drops (a normal stage's drop list into the
// bag; an elite or demon-king stage deals four cards from its elite list, of which the role
// turns as many as the stage's elite drop count allows), and it costs the stage kind's stamina.
// The limited stage kinds take the day's challenges left: entry needs one, a pass uses one, and
// more are bought with gold.
#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include "platform/native/Md5.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/KzLimitedStage.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_stage_close.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Skills.hpp"
#include "tools/gameserver/world/Stages.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}
int32_t asInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The entry refusals of ST_ENTER_STAGE_ERROR, by the codes the client has texts for.
enum EntryError : uint32_t { NO_STAGE = 1, LOW_LEVEL = 2, NO_TIMES_LEFT = 4, NOT_PASSED_BEFORE = 5 };

// Monster objects of a battle live above every player id and below the NPCs' range.
constexpr uint32_t kFirstMonsterObject = 0x20000000u;
// The fighters' update order: the players first, then the monsters in the order they come.
constexpr uint32_t kPartnerTypePlayer = 1;
constexpr uint32_t kPartnerTypeBrother = 3;
// A role's companions in battle: objects between the players and the monsters, 32 per role.
constexpr uint32_t kFirstBrotherObject = 0x10000000u;
constexpr int32_t kPlayerTeam = 1;

Role requireJoinedRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// The stage before this one in its run (the row naming it as the next stage), if any.
const KzPropStageRow* previousStage(int64_t stageId) {
    for (const auto& [id, row] : propStage())
        if (row.NextStage == stageId && id != stageId) return &row;
    return nullptr;
}

// The battle scene of a stage: its record, when it is a stage scene with monsters.
const KzSceneRecord* stageScene(int64_t stageId) {
    try {
        const KzSceneRecord& scene = prop_scenes().get(stageId);
        if (scene.scene_type == SCENE_TYPE_STAGE && !scene.monster_list.empty()) return &scene;
    } catch (const KzDataError&) {
    }
    return nullptr;
}

// Why the role may not enter the stage, or 0.
uint32_t entryError(Context& cx, const Role& role, int64_t stageId) {
    const auto* row = propStage().get(stageId);
    if (!row || !stageScene(stageId)) return NO_STAGE;
    if (role.level < row->Lv) return LOW_LEVEL;
    if (const auto* before = previousStage(stageId)) {
        const auto entry = stages::find(cx.store(), role.id, before->ID);
        if (!entry || entry->rank <= 0) return NOT_PASSED_BEFORE;
    }
    if (const auto* kind = limited_stage(row->StageType);
        kind && counters::get(cx.store(), cx.content(), role.id, kind->left_counter, Context::now()) <= 0)
        return NO_TIMES_LEFT;
    return 0;
}

// A monster's values grow with its combatant's level; a boss stands three times as long.
struct MonsterValues {
    int64_t hp, meleeAtk, meleeDef, magicAtk, magicDef;
};
MonsterValues monsterValues(int64_t level, bool boss) {
    const int64_t lv = std::max<int64_t>(level, 1);
    MonsterValues v{200 + 60 * lv, 30 + 8 * lv, 10 + 3 * lv, 30 + 8 * lv, 10 + 3 * lv};
    if (boss) v.hp *= 3;
    return v;
}

void writeCharacter(Context& cx, korin::Packet& p, const Role& role, int32_t team = kPlayerTeam) {
    using namespace KzAttrCode;
    p.writeUint(asUint(role.id));
    p.writeString(role.name);
    p.writeUint(asUint(role.id));  // partner id: the main partner is the role
    p.writeUint(kPartnerTypePlayer);
    p.writeUint(asUint(objectIdOfRole(role.id)));
    p.writeUint(0);  // update index
    p.writeInt(team);
    p.writeUint(asUint(role.job));  // a player character's combatant id is its job
    std::vector<std::pair<uint16_t, int64_t>> values{{LV, role.level}};
    for (const auto& v : growthPartnerValues(cx, role)) values.push_back(v);
    p.writeUbyte(static_cast<uint8_t>(values.size()));
    for (const auto& [code, value] : values) {
        p.writeUshort(code);
        p.writeInt(asInt(value));
    }
    skills::writeList(cx.store(), role.id, role.job, p);
}

// A companion fighting for the role (partner id, name and combatant): on the role's team, with
// the share of the character's values given, and no skills beyond its attack.
void writeCompanion(Context& cx, korin::Packet& p, const Role& role, uint32_t slot, int64_t partner,
                    const std::string& name, int64_t combatant, double share) {
    using namespace KzAttrCode;
    p.writeUint(asUint(role.id));
    p.writeString(name);
    p.writeUint(asUint(partner));
    p.writeUint(kPartnerTypeBrother);
    p.writeUint(kFirstBrotherObject + asUint(role.id) * 32u + slot);
    p.writeUint(0);  // update index
    p.writeInt(kPlayerTeam);
    p.writeUint(asUint(combatant));
    std::vector<std::pair<uint16_t, int64_t>> values{{LV, role.level}};
    for (const auto& [code, value] : growthPartnerValues(cx, role))
        values.emplace_back(code, static_cast<int64_t>(static_cast<double>(value) * share));
    p.writeUbyte(static_cast<uint8_t>(values.size()));
    for (const auto& [code, value] : values) {
        p.writeUshort(code);
        p.writeInt(asInt(value));
    }
    p.writeUint(0);  // skills
}

// The companions a stage battle can invite, by number: a name and a figure model.
struct Invitee {
    const char* name;
    int64_t model;
};
constexpr Invitee kInvitees[] = {{"大师兄", 111}, {"二师兄", 119}, {"沙师弟", 115}};
constexpr int kInviteLimit = 10;

// The invitee's combatant: the hireable companion of its model, else the first combatant
// with that figure.
int64_t inviteeCombatant(const Invitee& who) {
    if (const auto* row = propBrother().get(who.model)) return row->MonPartner;
    for (const auto& [id, unit] : propMonPartner())
        if (unit.ResId == who.model) return id;
    return 0;
}

// The voucher price of the next invitation: (invitations so far + 1) x 2.
int64_t invitePrice(Context& cx, const Role& role) {
    return (counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_BROTHER, Context::now()) + 1) * 2;
}

// The players of a lockstep battle: every role that entered it, in its order, each with its
// character alone; a duel's second player on the other side.
void writeLockstepPlayers(Context& cx, korin::Packet& p, const LockstepBattle& battle) {
    std::vector<Role> players;
    for (int64_t id : battle.roles)
        if (auto r = roles::find(cx.store(), id)) players.push_back(*r);
    p.writeUint(static_cast<uint32_t>(players.size()));
    for (size_t i = 0; i < players.size(); ++i) {
        p.writeUint(asUint(players[i].id));
        p.writeInt(1);
        const bool away = battle.kind == LockstepBattle::Kind::DUEL && i > 0;
        writeCharacter(cx, p, players[i], away ? -kPlayerTeam : kPlayerTeam);
    }
}

// The players of a stage battle of the role's own: against another player's role (the arena)
// that role's stored character first, on the other side; then the role with its character,
// the companions set to fight and the invited one.
void writeSolePlayer(Context& cx, korin::Packet& p, const Role& role) {
    const auto opponent =
        cx.session.opponent != 0 ? roles::find(cx.store(), cx.session.opponent) : std::nullopt;
    p.writeUint(opponent ? 2 : 1);
    if (opponent) {
        p.writeUint(asUint(opponent->id));
        p.writeInt(1);
        writeCharacter(cx, p, *opponent, -kPlayerTeam);
    }
    p.writeUint(asUint(role.id));
    const std::vector<int64_t> brothers = fightingBrothers(cx, role);
    const bool invited = cx.session.assist >= 1 && cx.session.assist <= 3;
    p.writeInt(static_cast<int32_t>(1 + brothers.size() + (invited ? 1 : 0)));
    writeCharacter(cx, p, role);
    uint32_t slot = 0;
    for (int64_t brother : brothers) {
        const auto& row = *propBrother().get(brother);
        writeCompanion(cx, p, role, slot++, brother, row.Name, row.MonPartner, row.Param);
    }
    if (invited) {
        const Invitee& who = kInvitees[cx.session.assist - 1];
        writeCompanion(cx, p, role, slot, who.model, who.name, inviteeCombatant(who), 1);
    }
}

// ST_ENTER_STAGE: the battle data of the stage for the role, every monster of every wave of
// its scene record with the values of its combatant. In a lockstep battle every client gets
// the same data: all its players, and (in a team's stage) the same monsters.
korin::Packet enterStagePacket(Context& cx, const Role& role, int64_t stageId) {
    korin::Packet p(ST_ENTER_STAGE);
    p.writeUint(asUint(stageId));
    const LockstepBattle* lockstep = cx.world.lockstep().of(role.id);
    if (lockstep && lockstep->stage == stageId) {
        writeLockstepPlayers(cx, p, *lockstep);
        if (lockstep->kind == LockstepBattle::Kind::DUEL) {
            p.writeUint(0);  // a duel has no monsters
            return p;
        }
    } else {
        writeSolePlayer(cx, p, role);
    }

    static const std::vector<std::vector<KzSceneWave>> none;
    const KzSceneRecord* scene = stageScene(stageId);
    const auto& rooms = scene ? scene->monster_list : none;
    uint32_t object = kFirstMonsterObject, order = 1;
    p.writeUint(static_cast<uint32_t>(rooms.size()));
    for (const auto& room : rooms) {
        p.writeUint(static_cast<uint32_t>(room.size()));
        for (const auto& wave : room) {
            const auto* group = propMonster().get(wave.group);
            p.writeUint(asUint(wave.group));
            p.writeUint(asUint(static_cast<int64_t>(wave.interval)));
            const size_t count = group ? group->MonList.size() : 0;
            p.writeUint(static_cast<uint32_t>(count));
            for (size_t i = 0; i < count; ++i) {
                const KzSpawnRow& spawn = group->MonList[i];
                const auto* unit = propMonPartner().get(spawn.combatant);
                const auto* data = propPartnerData().get(spawn.combatant);
                const auto v = monsterValues(data ? data->Level : 1, unit && unit->Type == 2);
                p.writeUint(object++);
                p.writeUint(order++);
                p.writeUint(asUint(spawn.combatant));
                p.writeUint(asUint(v.hp));
                p.writeUint(asUint(v.hp));  // maximum
                p.writeUint(asUint(v.meleeAtk));
                p.writeUint(asUint(v.meleeDef));
                p.writeUint(asUint(v.magicAtk));
                p.writeUint(asUint(v.magicDef));
                for (int k = 0; k < 5; ++k) p.writeUint(0);  // sunder, avoid, critical values
                p.writeUint(static_cast<uint32_t>(i + 1));   // its spawn row, from 1
            }
        }
    }
    return p;
}

// ---- the stage battle under way (table role_battle) ----

constexpr int kCards = 4;

struct Battle {
    int64_t stage = 0;
    std::string answer;  // ST_STAGE_PASS's fields once answered, as decimal words
    std::vector<int64_t> cards;
    int64_t turned = 0;
    int64_t picksLeft = 0;
};

std::optional<Battle> battleOf(Store& store, int64_t role) {
    auto st = store.prepare(
        "SELECT stage_id, answer, cards, turned, picks_left FROM role_battle WHERE role_id = ?");
    st.bindAll(role);
    if (!st.step()) return std::nullopt;
    Battle b{st.integer(0), st.text(1), {}, st.integer(3), st.integer(4)};
    std::istringstream cards(st.text(2));
    for (std::string id; std::getline(cards, id, ',');)
        if (!id.empty()) b.cards.push_back(std::stoll(id));
    return b;
}

void putBattle(Store& store, int64_t role, const Battle& b) {
    std::string cards;
    for (int64_t id : b.cards) cards += (cards.empty() ? "" : ",") + std::to_string(id);
    store.exec(
        "INSERT OR REPLACE INTO role_battle (role_id, stage_id, answer, cards, turned, picks_left) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        role, b.stage, b.answer, cards, b.turned, b.picksLeft);
}

void endBattle(Store& store, int64_t role) {
    store.exec("DELETE FROM role_battle WHERE role_id = ?", role);
}

korin::Packet passAnswer(const std::string& words) {
    korin::Packet p(ST_STAGE_PASS);
    std::istringstream in(words);
    for (int64_t v; in >> v;) p.writeUint(asUint(v));
    return p;
}

// A part-score by its table: the value of the first row whose limit is above the number,
// the top row's beyond the last limit.
int64_t partScore(const KzThresholdList& table, double number) {
    if (auto v = table.lookup(number)) return *v;
    return table.empty() ? 0 : table.rows().back().second;
}

// The three amounts of a reward column by grade: grade 1 (the best) pays the third.
int64_t byGrade(int64_t grade, int64_t first, int64_t second, int64_t third) {
    return grade <= 1 ? third : grade == 2 ? second : first;
}

// The item ids of a drop list (plain ids; anything else is skipped).
std::vector<int64_t> dropIds(const nlohmann::json& list) {
    std::vector<int64_t> out;
    if (!list.is_array()) return out;
    for (const auto& e : list)
        if (e.is_number_integer() && propItem().get(e.get<int64_t>())) out.push_back(e.get<int64_t>());
    return out;
}

std::string digestOf(const std::string& text, const std::string& key) {
    return korin::strmd5(text + key);
}

// PT_STAGE_PASS of the duel (after the scene id and stage digest: string the opponent's name),
// sent by the winner's client alone: checked against the duel the role is in and logged. The
// client waits for no answer and leaves the stage next.
void onDuelWon(Context& cx, Request& rq, const std::string& stageDigest) {
    const std::string opponent = rq.str();
    if (!rq.ok()) return;
    const Role role = requireJoinedRole(cx);
    if (stageDigest != digestOf(std::to_string(SCENE_ID_SPARRING), cx.world.options().protocolKey))
        cx.refuse("战斗数据校验失败");
    const LockstepBattle* duel = cx.world.lockstep().of(role.id);
    if (cx.session.stage != SCENE_ID_SPARRING || !duel || duel->kind != LockstepBattle::Kind::DUEL)
        cx.refuse("不在切磋中");
    bool known = false;
    for (int64_t id : duel->roles)
        if (auto other = roles::find(cx.store(), id); other && id != role.id && other->name == opponent) known = true;
    if (!known) cx.refuse("对手不存在");
    cx.world.log("duel " + std::to_string(duel->id) + " won by role " + std::to_string(role.id) + " over " + opponent);
}

// PT_STAGE_PASS (uint scene id, string stage digest, uint hp rate, uint max combos, uint
// seconds, string result digest): both digests must be those of the values and the protocol
// key. A battle whose time limit ran out is settled as a won one, its time score read from the
// stage-close table for the seconds it used. ST_STAGE_PASS: hp, combo and time scores, silver, experience,
// cultivation, the stage type (normal stages as STAGE_TYPE_NORMAL), then a normal stage's items (n × item id,
// count) or an elite stage's card count and picks; after it the role's new values, the bag cells and the
// quests the pass advanced. The same pass sent again gets the same answer and nothing more.
void onStagePass(Context& cx, Request& rq) {
    const uint32_t sceneId = rq.u32();
    const std::string stageDigest = rq.str();
    // The daily-rewards stages and the duel send their own result forms.
    if (dayRewardStagePass(cx, rq, sceneId, stageDigest)) return;
    if (arenaStagePass(cx, rq, sceneId, stageDigest)) return;
    if (escortStagePass(cx, rq, sceneId, stageDigest)) return;
    if (sceneId == SCENE_ID_SPARRING) {
        onDuelWon(cx, rq, stageDigest);
        return;
    }
    const uint32_t hpRate = rq.u32();
    const uint32_t combos = rq.u32();
    const uint32_t seconds = rq.u32();
    const std::string resultDigest = rq.str();
    if (!rq.ok()) return;
    Role role = requireJoinedRole(cx);
    auto battle = battleOf(cx.store(), role.id);
    if (!battle || battle->stage != static_cast<int64_t>(sceneId)) cx.refuse("不在副本中");
    const std::string& key = cx.world.options().protocolKey;
    const std::string values = role.name + std::to_string(role.id) + std::to_string(hpRate) +
                               std::to_string(combos) + std::to_string(seconds);
    if (stageDigest != digestOf(std::to_string(sceneId), key) || resultDigest != digestOf(values, key) ||
        hpRate > 100)
        cx.refuse("战斗数据校验失败");
    if (!battle->answer.empty()) {
        cx.send(passAnswer(battle->answer));
        return;
    }
    const auto* stage = propStage().get(sceneId);
    const auto* close = propStageClose().get(1);
    if (!stage || !close) cx.refuse("不在副本中");
    const int64_t hpScore = partScore(close->LeftHpScore, hpRate);
    const int64_t comboScore = partScore(close->AttackContinueScore, combos);
    const int64_t timeScore = partScore(close->TimeScore, seconds);
    const int64_t grade = stage_grade(
        *close, stage_weighted_total(*close, static_cast<double>(hpScore), static_cast<double>(timeScore),
                                     static_cast<double>(comboScore)));
    const int64_t silver = byGrade(grade, stage->Gold_1, stage->Gold_2, stage->Gold_3);
    const int64_t xiuwei = byGrade(grade, stage->Xiuwei_1, stage->Xiuwei_2, stage->Xiuwei_3);
    const int64_t exp = byGrade(grade, stage->StageExp_1, stage->StageExp_2, stage->StageExp_3);
    const bool normal = stage->StageType == 0 || stage->StageType == 1;
    const int64_t stageType = normal ? STAGE_TYPE_NORMAL : stage->StageType;

    std::vector<int64_t> words{hpScore, comboScore, timeScore, silver, exp, xiuwei, stageType};
    std::vector<items::CellCount> cells;
    if (normal) {
        // A drop that no longer fits the bag is not given.
        std::vector<int64_t> given;
        for (int64_t id : dropIds(stage->NormalDropList))
            if (auto changed = items::give(cx.store(), role.id, id, 1)) {
                cells.insert(cells.end(), changed->begin(), changed->end());
                given.push_back(id);
            }
        words.push_back(static_cast<int64_t>(given.size()));
        for (int64_t id : given) words.insert(words.end(), {id, 1});
    } else if (stageType == STAGE_TYPE_ELITE || stageType == STAGE_TYPE_MOW) {
        const auto pool = dropIds(stage->EliteDropList);
        if (!pool.empty()) {
            for (int i = 0; i < kCards; ++i)
                battle->cards.push_back(pool[static_cast<size_t>(i) % pool.size()]);
            battle->picksLeft = std::clamp<int64_t>(stage->EliteDropCount, 0, kCards);
        }
        if (stageType == STAGE_TYPE_ELITE) words.insert(words.end(), {kCards, battle->picksLeft});
    }
    std::string answer;
    for (int64_t w : words) answer += (answer.empty() ? "" : " ") + std::to_string(w);
    battle->answer = answer;
    putBattle(cx.store(), role.id, *battle);

    auto entry = stages::find(cx.store(), role.id, sceneId).value_or(StageEntry{sceneId, 0, 0, 0, 0});
    entry.rank = std::max<int64_t>(entry.rank, 4 - grade);
    stages::put(cx.store(), role.id, entry);
    role.silver += silver;
    role.xiuwei += xiuwei;
    // The win costs the stage's stamina, as much of it as the role has left.
    const int64_t powerCost =
        std::min(std::max<int64_t>(role.power, 0), stages::powerCostOfWin(stage->StageType));
    role.power -= powerCost;
    cx.store().exec("UPDATE role SET silver = ?, xiuwei = ?, power = ? WHERE id = ?", role.silver,
                    role.xiuwei, role.power, role.id);

    // An invited companion is paid for only by a passed stage.
    std::optional<int64_t> invitations;
    if (cx.session.assist != 0) {
        const int64_t price = invitePrice(cx, role);
        role.bindGold = std::max<int64_t>(0, role.bindGold - price);
        cx.store().exec("UPDATE role SET bind_gold = ? WHERE id = ?", role.bindGold, role.id);
        invitations = price / 2;
        counters::set(cx.store(), role.id, COUNT_CTRL_BROTHER, *invitations, Context::now());
        cx.session.assist = 0;
    }

    cx.send(passAnswer(answer));
    if (const auto* kind = limited_stage(stage->StageType)) {
        const int64_t now = Context::now();
        const int64_t left = std::max<int64_t>(
            counters::get(cx.store(), cx.content(), role.id, kind->left_counter, now) - 1, 0);
        counters::set(cx.store(), role.id, kind->left_counter, left, now);
        cx.send(counters::onePacket(kind->left_counter, left));
    }
    sendValues(cx, role, {{KzAttrCode::SILVER, role.silver}, {KzAttrCode::XIUWEI, role.xiuwei}});
    if (powerCost > 0) sendValues(cx, role, {{KzAttrCode::POWER, role.power}});
    if (invitations) {
        sendValues(cx, role, {{KzAttrCode::BIND_GOLD, role.bindGold}});
        cx.send(counters::onePacket(COUNT_CTRL_BROTHER, *invitations));
    }
    giveExp(cx, role, exp);
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
    questStagePassed(cx, role, sceneId);
    if (combos >= kDailyHits) dailyActionDone(cx, role, DAILY_HIT);
    cx.world.log("role " + std::to_string(role.id) + " passed stage " + std::to_string(sceneId) +
                 " with grade " + std::to_string(grade));
}

// PT_STAGE_SELECT_REWARD (uint card 1 to 4): a face-down card of the passed stage is turned
// while picks are left; its item goes into the bag. ST_STAGE_SELECT_REWARD (picks left, card,
// item id, count), the bag cell, and after the last pick ST_STAGE_SHOW_REWARD with what the
// other cards held (n × item id, count, card).
void onSelectReward(Context& cx, Request& rq) {
    const uint32_t index = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireJoinedRole(cx);
    auto battle = battleOf(cx.store(), role.id);
    if (!battle || battle->answer.empty() || battle->cards.size() != kCards) cx.refuse("没有可翻的牌");
    if (index < 1 || index > kCards) cx.refuse("没有这张牌");
    const int64_t bit = int64_t{1} << (index - 1);
    if (battle->turned & bit) cx.refuse("这张牌已翻开");
    if (battle->picksLeft <= 0) cx.refuse("翻牌次数已用完");
    const int64_t item = battle->cards[index - 1];
    auto changed = items::give(cx.store(), role.id, item, 1);
    if (!changed) cx.refuse("背包已满");
    battle->turned |= bit;
    battle->picksLeft -= 1;
    putBattle(cx.store(), role.id, *battle);

    korin::Packet picked(ST_STAGE_SELECT_REWARD);
    picked.writeUint(asUint(battle->picksLeft));
    picked.writeUint(index);
    picked.writeUint(asUint(item));
    picked.writeUint(1);
    cx.send(std::move(picked));
    for (auto& p : items::cellPackets(cx.store(), role.id, *changed)) cx.send(std::move(p));
    if (battle->picksLeft > 0) return;
    korin::Packet shown(ST_STAGE_SHOW_REWARD);
    std::vector<uint32_t> rest;
    for (uint32_t i = 1; i <= kCards; ++i)
        if (!(battle->turned & (int64_t{1} << (i - 1)))) rest.push_back(i);
    shown.writeUint(static_cast<uint32_t>(rest.size()));
    for (uint32_t i : rest) {
        shown.writeUint(asUint(battle->cards[i - 1]));
        shown.writeUint(1);
        shown.writeUint(i);
    }
    cx.send(std::move(shown));
}

}  // namespace

void startStageBattle(Context& cx, int64_t role, int64_t stageId) {
    putBattle(cx.store(), role, Battle{stageId});
}

void stageTeleportComplete(Context& cx, const Role& role) {
    cx.send(enterStagePacket(cx, role, cx.session.stage));
    cx.world.log("role " + std::to_string(role.id) + " entered the battle of stage " +
                 std::to_string(cx.session.stage));
}

namespace {

// PT_ENTER_STAGE (uint stage id, uint companion id): into a stage the role has reached. The
// answer is the teleport notice to the stage's scene; a refusal is ST_ENTER_STAGE_ERROR.
// One more entry of the role into the stage.
void countEntry(Context& cx, int64_t role, int64_t stageId) {
    StageEntry entry = stages::find(cx.store(), role, stageId).value_or(StageEntry{stageId, 0, 0, 0, 0});
    entry.lastEnter = Context::now();
    entry.times += 1;
    stages::put(cx.store(), role, entry);
}

void onEnterStage(Context& cx, Request& rq) {
    const int64_t stageId = rq.u32();
    const uint32_t assist = rq.u32();  // an invited companion (1 to 3), else 0
    if (!rq.ok()) return;
    const Role role = requireJoinedRole(cx);
    if (cx.session.stage != 0) cx.refuse("战斗中");
    if (assist > 3) cx.refuse("伙伴不存在");
    if (assist != 0) {
        if (counters::get(cx.store(), cx.content(), role.id, COUNT_CTRL_BROTHER, Context::now()) >= kInviteLimit)
            cx.refuse("今日邀请次数已用完");
        if (role.bindGold < invitePrice(cx, role)) cx.refuse("礼券不足");
    }
    if (arenaStageEntry(cx, rq, role, stageId)) return;
    if (escortStageEntry(cx, rq, role, stageId)) return;
    if (const uint32_t error = entryError(cx, role, stageId)) {
        cx.send(korin::Packet(ST_REMOVE_WAIT));
        korin::Packet refusal(ST_ENTER_STAGE_ERROR);
        refusal.writeUint(asUint(stageId));
        refusal.writeUint(error);
        cx.send(std::move(refusal));
        return;
    }
    // A team enters together, led by its leader: the members playing now go along, and the
    // world relays their battle in lockstep.
    std::vector<Role> team;
    for (int64_t id : teamMembers(cx.store(), role.id))
        if (id == role.id || cx.world.linkOfRole(id) != 0)
            if (auto member = roles::find(cx.store(), id)) team.push_back(*member);
    if (team.size() > 1) {
        if (team.front().id != role.id) cx.refuse("只有队长才可以进入战斗");
        if (!stage_allows_team(*propStage().get(stageId))) cx.refuse("此副本不可组队战斗");
        for (const Role& member : team) countEntry(cx, member.id, stageId);
        enterLockstepStage(cx, LockstepBattle::Kind::TEAM, stageId, team);
        return;
    }
    dayRewardStageEntry(cx, role, stageId);
    countEntry(cx, role.id, stageId);
    leaveTownView(cx, role);
    cx.session.stage = stageId;
    cx.session.assist = static_cast<int>(assist);
    putBattle(cx.store(), role.id, Battle{stageId});
    if (assist != 0) cx.send(korin::Packet(ST_BATTLE_ASSIST));
    const auto& enter = stageScene(stageId)->enter_pos;
    const int x = enter.empty() ? 1 : static_cast<int>(enter.front().x);
    const int y = enter.empty() ? 1 : static_cast<int>(enter.front().y);
    cx.send(teleportNotice(stageId, x, y));
}

// PT_STAGE_INCR_TIMES (uint stage id, uint attempts, always 1): one more challenge today at a
// limited stage the role may enter, while the day's purchases of its kind (the VIP level's
// cap) are not used up, for the kind's gold price after the attempts bought today. The two
// counters of the kind, the money and ST_STAGE_INCR_TIMES (stage id, attempts, 1) follow.
void onStageIncrTimes(Context& cx, Request& rq) {
    const int64_t stageId = rq.u32();
    const uint32_t times = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireJoinedRole(cx);
    if (times != 1) cx.refuse("一次只能购买一次挑战");
    const auto* row = propStage().get(stageId);
    const KzLimitedStage* kind = row ? limited_stage(row->StageType) : nullptr;
    if (!kind) cx.refuse("此副本不能购买挑战次数");
    const uint32_t error = entryError(cx, role, stageId);
    if (error != 0 && error != NO_TIMES_LEFT) cx.refuse("此副本还未开启！");
    const int64_t now = Context::now();
    const int64_t open = counters::get(cx.store(), cx.content(), role.id, kind->buy_counter, now);
    if (open <= 0) cx.refuse("今天的购买次数已经用完");
    const int64_t cap =
        vip_buy_cap(propVip(), std::clamp<int64_t>(role.vip, 0, MAX_VIP_LV), kind->stage_type).value_or(0);
    payGold(cx, role, kind->price(std::max<int64_t>(cap - open, 0)));
    const int64_t left = counters::get(cx.store(), cx.content(), role.id, kind->left_counter, now) + 1;
    counters::set(cx.store(), role.id, kind->buy_counter, open - 1, now);
    counters::set(cx.store(), role.id, kind->left_counter, left, now);
    StageEntry entry = stages::find(cx.store(), role.id, stageId).value_or(StageEntry{stageId, 0, 0, 0, 0});
    entry.incrTimes += 1;
    stages::put(cx.store(), role.id, entry);

    cx.send(counters::onePacket(kind->buy_counter, open - 1));
    cx.send(counters::onePacket(kind->left_counter, left));
    sendMoney(cx, role);
    korin::Packet bought(ST_STAGE_INCR_TIMES);
    bought.writeUint(asUint(stageId));
    bought.writeUint(times);
    bought.writeUint(1);
    cx.send(std::move(bought));
}

// PT_EXIT_STAGE: out of the stage, back to the town and tile the role left (beside the NPC it
// walked up to).
void onExitStage(Context& cx, Request&) {
    Role role = requireJoinedRole(cx);
    if (cx.session.stage == 0) cx.refuse("不在副本中");
    cx.session.stage = 0;
    cx.session.assist = 0;
    cx.session.opponent = 0;
    endBattle(cx.store(), role.id);
    cx.afterCommit([&world = cx.world, id = role.id] { world.lockstep().leave(id); });
    putBackInTown(cx, role);
    cx.send(teleportNotice(role.sceneId, role.x, role.y));
}

}  // namespace

HandlerSet battleHandlers() {
    HandlerSet set;
    set.name = "battle";
    set.table = {
        {PT_ENTER_STAGE, onEnterStage},
        {PT_EXIT_STAGE, onExitStage},
        {PT_STAGE_PASS, onStagePass},
        {PT_STAGE_SELECT_REWARD, onSelectReward},
        {PT_STAGE_INCR_TIMES, onStageIncrTimes},
    };
    return set;
}

}  // namespace tools::world
