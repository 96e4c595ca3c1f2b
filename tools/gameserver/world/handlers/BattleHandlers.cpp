// Stages and battles: stage entry and exit, and the stage's battle data from the content.
#include <algorithm>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Model/KzAttrCode.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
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
enum EntryError : uint32_t { NO_STAGE = 1, LOW_LEVEL = 2, NOT_PASSED_BEFORE = 5 };

// Monster objects of a battle live above every player id and below the NPCs' range.
constexpr uint32_t kFirstMonsterObject = 0x20000000u;
// The fighters' update order: the players first, then the monsters in the order they come.
constexpr uint32_t kPartnerTypePlayer = 1;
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

void writeCharacter(Context& cx, korin::Packet& p, const Role& role) {
    using namespace KzAttrCode;
    p.writeUint(asUint(role.id));
    p.writeString(role.name);
    p.writeUint(asUint(role.id));  // partner id: the main partner is the role
    p.writeUint(kPartnerTypePlayer);
    p.writeUint(asUint(objectIdOfRole(role.id)));
    p.writeUint(0);  // update index
    p.writeInt(kPlayerTeam);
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

// ST_ENTER_STAGE: the battle data of the stage for the role, every monster of every wave of
// its scene record with the values of its combatant.
korin::Packet enterStagePacket(Context& cx, const Role& role, int64_t stageId) {
    korin::Packet p(ST_ENTER_STAGE);
    p.writeUint(asUint(stageId));
    p.writeUint(1);  // players: the role alone
    p.writeUint(asUint(role.id));
    p.writeInt(1);  // its fighters: the character
    writeCharacter(cx, p, role);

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

}  // namespace

void stageTeleportComplete(Context& cx, const Role& role) {
    cx.send(enterStagePacket(cx, role, cx.session.stage));
    cx.world.log("role " + std::to_string(role.id) + " entered the battle of stage " +
                 std::to_string(cx.session.stage));
}

namespace {

// PT_ENTER_STAGE (uint stage id, uint companion id): into a stage the role has reached. The
// answer is the teleport notice to the stage's scene; a refusal is ST_ENTER_STAGE_ERROR.
void onEnterStage(Context& cx, Request& rq) {
    const int64_t stageId = rq.u32();
    rq.u32();  // the hired companion: none are hired here
    if (!rq.ok()) return;
    const Role role = requireJoinedRole(cx);
    if (cx.session.stage != 0) cx.refuse("战斗中");
    if (const uint32_t error = entryError(cx, role, stageId)) {
        cx.send(korin::Packet(ST_REMOVE_WAIT));
        korin::Packet refusal(ST_ENTER_STAGE_ERROR);
        refusal.writeUint(asUint(stageId));
        refusal.writeUint(error);
        cx.send(std::move(refusal));
        return;
    }
    StageEntry entry = stages::find(cx.store(), role.id, stageId).value_or(StageEntry{stageId, 0, 0, 0, 0});
    entry.lastEnter = Context::now();
    entry.times += 1;
    stages::put(cx.store(), role.id, entry);
    leaveTownView(cx, role);
    cx.session.stage = stageId;
    const auto& enter = stageScene(stageId)->enter_pos;
    const int x = enter.empty() ? 1 : static_cast<int>(enter.front().x);
    const int y = enter.empty() ? 1 : static_cast<int>(enter.front().y);
    cx.send(teleportNotice(stageId, x, y));
}

// PT_EXIT_STAGE: out of the stage, back to the town and tile the role left.
void onExitStage(Context& cx, Request&) {
    const Role role = requireJoinedRole(cx);
    if (cx.session.stage == 0) cx.refuse("不在副本中");
    cx.session.stage = 0;
    cx.send(teleportNotice(role.sceneId, role.x, role.y));
}

}  // namespace

HandlerSet battleHandlers() {
    HandlerSet set;
    set.name = "battle";
    set.table = {
        {PT_ENTER_STAGE, onEnterStage},
        {PT_EXIT_STAGE, onExitStage},
    };
    return set;
}

}  // namespace tools::world
