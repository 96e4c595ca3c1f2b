// Lockstep battles: a team's stage battle and a field duel, run on the world's lockstep relay
// (Lockstep.hpp). The players enter together: each is teleported into the stage, each client
// asks for the battle data and gets every player of the battle in it, then says it is ready;
// from then on every command a client sends comes back to all of them in the drive messages.
// A role leaving the stage or the world is out of its battle; the others play on.
#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {

void enterLockstepStage(Context& cx, LockstepBattle::Kind kind, int64_t stageId, const std::vector<Role>& roles) {
    int x = 1, y = 1;
    try {
        const auto& enter = prop_scenes().get(stageId).enter_pos;
        if (!enter.empty()) x = static_cast<int>(enter.front().x), y = static_cast<int>(enter.front().y);
    } catch (const std::exception&) {
        cx.refuse("副本不存在");
    }
    std::vector<int64_t> ids;
    for (const Role& role : roles) {
        const int link = cx.world.linkOfRole(role.id);
        const Session* s = role.id == cx.session.role ? &cx.session : cx.world.session(link);
        if (!s || !s->joined) cx.refuse(role.name + "不在线");
        if (s->stage != 0) cx.refuse(role.name + "正在战斗中");
        ids.push_back(role.id);
    }
    for (const Role& role : roles) {
        startStageBattle(cx, role.id, stageId);
        if (role.id == cx.session.role) {
            leaveTownView(cx, role);
            cx.session.stage = stageId;
            cx.session.assist = 0;
            cx.send(teleportNotice(stageId, x, y));
        } else {
            const int link = cx.world.linkOfRole(role.id);
            cx.sendTo(link, teleportNotice(stageId, x, y));
            // The other sessions change once the transaction is in.
            cx.afterCommit([&world = cx.world, link, role, stageId] {
                if (Session* s = world.session(link)) {
                    leaveTownViewOf(world, *s, role);
                    s->stage = stageId;
                    s->assist = 0;
                }
            });
        }
    }
    cx.afterCommit([&world = cx.world, kind, stageId, ids] { world.lockstep().open(kind, stageId, ids); });
}

void startDuel(Context& cx, int64_t challenger, int64_t challenged) {
    if (challenger == challenged) cx.refuse("不能和自己切磋");
    std::vector<Role> two;
    for (int64_t id : {challenger, challenged}) {
        auto role = roles::find(cx.store(), id);
        if (!role) cx.refuse("角色不存在");
        if (!cx.content().isTown(role->sceneId)) cx.refuse(role->name + "不在城镇中");
        two.push_back(*role);
    }
    if (two[0].sceneId != two[1].sceneId) cx.refuse("对方不在同一城镇");
    enterLockstepStage(cx, LockstepBattle::Kind::DUEL, SCENE_ID_SPARRING, two);
}

namespace {

// PT_BATTLE_READY: the client has its battle (or the next room of it) set up and waits for the
// start.
void onBattleReady(Context& cx, Request&) {
    const int64_t role = cx.session.role;
    if (role == 0 || !cx.world.lockstep().of(role)) cx.refuse("不在战斗中");
    cx.afterCommit([&world = cx.world, role] {
        if (LockstepBattle* b = world.lockstep().of(role)) b->room.ready(role, world.lockstep().now());
    });
}

// PT_BATTLE_CMD (string command, uint 0, uint the client's millisecond count): relayed to every
// player of the battle in the next drive. A command outside a running battle is dropped
// without an answer (one may still be on its way when a battle ends).
void onBattleCommand(Context& cx, Request& rq) {
    std::string text = rq.str();
    rq.u32();
    const uint32_t ms = rq.u32();
    if (!rq.ok()) return;
    const int64_t role = cx.session.role;
    cx.afterCommit([&world = cx.world, role, text = std::move(text), ms]() mutable {
        if (LockstepBattle* b = world.lockstep().of(role)) b->room.command(role, std::move(text), ms);
    });
}

// A malformed command is dropped as quietly as a late one.
void dropQuietly(Context&, const std::string&) {}

// The duels the control file starts, each as the challenged role's acceptance would.
void startControlDuels(World& world) {
    for (const DuelStart& d : world.control().takeDuels()) {
        const Session* s = world.session(world.linkOfRole(d.challenged));
        if (!s) {
            world.log("[ERR] control file: duel with role " + std::to_string(d.challenged) + ", who is not playing");
            continue;
        }
        world.actFor(*s, [&d](Context& cx) { startDuel(cx, d.challenger, d.challenged); });
    }
}

void tickBattles(World& world) {
    startControlDuels(world);
    world.lockstep().pump();
}

void leaveBattle(World& world, const Session& gone) {
    if (gone.role != 0) world.lockstep().leave(gone.role);
}

}  // namespace

HandlerSet lockstepHandlers() {
    HandlerSet set;
    set.name = "lockstep";
    set.table = {
        {PT_BATTLE_READY, onBattleReady},
        {PT_BATTLE_CMD, onBattleCommand, dropQuietly},
    };
    set.tick = tickBattles;
    set.leave = leaveBattle;
    return set;
}

}  // namespace tools::world
