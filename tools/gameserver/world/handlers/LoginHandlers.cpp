// The login road: the role list behind the login queue, role login, creation and deletion,
// the resumption of a dropped session and the keep-alive.
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Names.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

// Longest account text and role name, in bytes of UTF-8. A role name holds five Chinese
// characters or fifteen one-byte characters at most, as the creation screen allows.
constexpr size_t kMaxAccountBytes = 64;
constexpr size_t kMaxNameBytes = 15;
// Roles one account may hold on this server.
constexpr size_t kMaxRolesPerAccount = 6;
// The stamina a new role starts with: its first stages take 5 each.
constexpr int64_t kStartPower = 100;
// The classes a role may have.
constexpr int kFirstJob = 1;
constexpr int kLastJob = 4;

korin::Packet queuePacket(int32_t state, int32_t place, int32_t length, int32_t online) {
    korin::Packet p(SPT_QUERY_LOGIN_QUEUE);
    p.writeInt(state);
    p.writeInt(place);
    p.writeInt(length);
    p.writeInt(online);
    p.writeInt(0);  // flag
    return p;
}

int32_t playersOnline(World& world) {
    int32_t n = 0;
    for (const auto& [link, s] : world.sessions())
        if (s.role != 0) ++n;
    return n;
}

// The request must be for the account this link logged in with, past the queue.
void requireAccount(Context& cx, const std::string& account) {
    if (cx.session.account.empty() || !cx.session.admitted) cx.refuse("请先登录");
    if (account != cx.session.account) cx.refuse("账号不符");
}

korin::Packet gameServerInfo(Context& cx, const Role& role) {
    const auto& opt = cx.world.options();
    const auto& sw = cx.switches();
    korin::Packet p(ST_GAMESERVER_INFO);
    p.writeString(sw.serverName);
    p.writeString(opt.centerHost);
    p.writeUint(static_cast<uint32_t>(opt.centerPort));
    p.writeUint(static_cast<uint32_t>(Context::now()));
    for (int64_t v : {role.pvpWins, role.pvpLosses, role.pvpWinStreak, role.pvpLossStreak})
        p.writeUint(static_cast<uint32_t>(v));
    p.writeUbyte(sw.moduleSwitches[0]);
    p.writeUbyte(sw.moduleSwitches[1]);
    return p;
}

// The role plays on this link from now on; a link that played it before is closed.
void takeRole(Context& cx, const Role& role) {
    const int other = cx.world.linkOfRole(role.id);
    if (other != 0 && other != cx.session.link) {
        cx.drop(other);
        cx.afterCommit([&world = cx.world, other] {
            if (Session* s = world.session(other)) s->role = 0;
        });
    }
    cx.session.role = role.id;
    cx.session.joined = false;
}

// The game starts with the role: the client's session is made anew, the character described,
// the server named with its PvP centre, the counters given, then the daily rewards' state.
void startGame(Context& cx, Role role) {
    takeRole(cx, role);
    putBackInTown(cx, role);
    cx.send(korin::Packet(ST_GAMESTART));
    cx.send(enterScenePacket(cx, role));
    cx.send(gameServerInfo(cx, role));
    cx.send(counters::allPacket(counters::all(cx.store(), cx.content(), role.id, Context::now())));
    for (auto& p : dayRewardStartPackets(cx, role)) cx.send(std::move(p));
}

// PT_PING: the keep-alive.
void onPing(Context& cx, Request&) {
    cx.send(korin::Packet(SPT_PING));
}

// PT_GET_PLAYERLIST (string account, string channel token, byte platform): the account's
// roles, once it is through the login queue. The token is neither kept nor logged.
void onGetPlayerList(Context& cx, Request& rq) {
    const std::string account = rq.str();
    rq.str();  // channel token
    rq.i8();   // platform
    if (!rq.ok()) return;
    if (account.empty() || account.size() > kMaxAccountBytes || !names::isCleanText(account))
        cx.refuse("账号无效");
    if (account != cx.session.account) {
        cx.session = Session::of(cx.session.link);
        cx.session.account = account;
    }
    const QueueSwitch& queue = cx.switches().queue;
    if (!cx.session.admitted) {
        if (queue.full) {
            cx.send(queuePacket(LOGIN_QUEUE_STATE_MAXQUEUE, 0, 0, playersOnline(cx.world)));
            return;
        }
        if (queue.ahead > 0) {
            if (cx.session.queuePlace == 0) {
                cx.session.queuePlace = queue.ahead;
                cx.session.queueMoved = std::chrono::steady_clock::now();
            }
            cx.send(queuePacket(LOGIN_QUEUE_STATE_ONQUEUE, cx.session.queuePlace, queue.ahead,
                                playersOnline(cx.world)));
            return;
        }
        cx.session.admitted = true;
    }
    roles::ensureAccount(cx.store(), account, Context::now());
    const auto list = roles::ofAccount(cx.store(), account);
    korin::Packet p(ST_LOGIN_QUEST_ROLE);
    p.writeInt(static_cast<int32_t>(list.size()));
    for (const auto& r : list) {
        p.writeInt(static_cast<int32_t>(r.id));
        p.writeString(r.account);
        p.writeString(r.name);
        p.writeInt(r.level);
        p.writeInt(r.job);
    }
    cx.send(std::move(p));
}

// Moves every queued account one place on each period; the first place is let in.
void tickQueue(World& world) {
    const auto now = std::chrono::steady_clock::now();
    const QueueSwitch& queue = world.switches().queue;
    for (auto& [link, s] : world.sessions()) {
        if (s.queuePlace == 0) continue;
        if (queue.ahead > 0 && now - s.queueMoved < std::chrono::milliseconds(queue.msPerPlace)) continue;
        s.queuePlace = queue.ahead > 0 ? s.queuePlace - 1 : 0;
        s.queueMoved = now;
        if (s.queuePlace > 0) {
            world.send(link, queuePacket(LOGIN_QUEUE_STATE_ONQUEUE, s.queuePlace, queue.ahead,
                                         playersOnline(world)));
        } else {
            s.admitted = true;
            world.send(link, queuePacket(LOGIN_QUEUE_STATE_ALLOW, 0, queue.ahead, playersOnline(world)));
        }
    }
}

// PT_LOGIN_ROLE (int role id, string role account): the game starts with that role.
void onLoginRole(Context& cx, Request& rq) {
    const int32_t id = rq.i32();
    const std::string account = rq.str();
    if (!rq.ok()) return;
    requireAccount(cx, account);
    const auto role = roles::find(cx.store(), id);
    if (!role || role->account != account) cx.refuse("角色不存在");
    startGame(cx, *role);
}

// A refused creation: the client removes its wait and lets the player try another name.
void refuseCreation(Context& cx, const std::string&) {
    cx.send(korin::Packet(SPT_CREATE_PLAYER_ERR));
}

// PT_CREATE_PLAYER (byte job, byte sex, string name, string account): a new role in the first
// town, which starts the game at once with the opening battle.
void onCreatePlayer(Context& cx, Request& rq) {
    const int job = rq.i8();
    const int sex = rq.i8();
    const std::string name = rq.str();
    const std::string account = rq.str();
    if (!rq.ok()) return;
    requireAccount(cx, account);
    if (job < kFirstJob || job > kLastJob || (sex != 0 && sex != 1)) cx.refuse("职业无效");
    if (name.empty() || name.size() > kMaxNameBytes || !names::isShownName(name)) cx.refuse("名字无效");
    if (roles::ofAccount(cx.store(), account).size() >= kMaxRolesPerAccount) cx.refuse("角色已满");
    if (roles::nameTaken(cx.store(), name)) cx.refuse("名字已被使用");
    const int64_t town = cx.content().firstTown();
    const TilePoint at = cx.content().entryOf(town);
    const int64_t id = roles::create(cx.store(), account, name, job, sex, town, at.x, at.y, Context::now());
    items::seedNewRole(cx.store(), id);
    cx.store().exec("UPDATE role SET power = ? WHERE id = ?", kStartPower, id);
    cx.world.log("link " + std::to_string(cx.session.link) + ": role " + std::to_string(id) + " created");
    startGame(cx, *roles::find(cx.store(), id));
}

// PT_DELETE_PLAYER (string account, int role id, int job, string name): the role is gone.
void onDeletePlayer(Context& cx, Request& rq) {
    const std::string account = rq.str();
    const int32_t id = rq.i32();
    const int32_t job = rq.i32();
    const std::string name = rq.str();
    if (!rq.ok()) return;
    requireAccount(cx, account);
    const auto role = roles::find(cx.store(), id);
    if (!role || role->account != account || role->job != job || role->name != name) cx.refuse("角色不存在");
    const int playing = cx.world.linkOfRole(id);
    if (playing != 0 && playing != cx.session.link) cx.refuse("角色正在游戏中");
    roles::remove(cx.store(), id);
    if (cx.session.role == id) cx.session.role = 0;
    korin::Packet p(SPT_DELETE_PLAYER);
    p.writeInt(id);
    p.writeString(account);
    cx.send(std::move(p));
}

// A refused resumption: the player counts as offline and goes back to the login.
void refuseReconnect(Context& cx, const std::string&) {
    cx.send(reconnectAnswer(-1));
}

// PT_CLIENT_RECONNECT (string account, string channel token, uint player id, byte platform):
// a client whose link dropped in a town or a battle resumes its session on a new link. The
// character is described again, so that the client rejoins in place with PT_JOIN_GAME, whose
// answer ends with the confirmation (SPT_CLIENT_RECONNECT 0): an earlier confirmation would
// end the client's reconnection before it has taken the town's state again.
void onClientReconnect(Context& cx, Request& rq) {
    const std::string account = rq.str();
    rq.str();  // channel token
    const uint32_t id = rq.u32();
    rq.i8();  // platform
    if (!rq.ok()) return;
    const auto role = roles::find(cx.store(), id);
    if (account.empty() || !role || role->account != account) cx.refuse("您已经下线了");
    cx.session = Session::of(cx.session.link);
    cx.session.account = account;
    cx.session.admitted = true;
    takeRole(cx, *role);
    cx.session.resumed = true;
    cx.send(enterScenePacket(cx, *role));
}

}  // namespace

HandlerSet loginHandlers() {
    HandlerSet set;
    set.name = "login";
    set.table = {
        {PT_PING, onPing},
        {PT_GET_PLAYERLIST, onGetPlayerList},
        {PT_LOGIN_ROLE, onLoginRole},
        {PT_CREATE_PLAYER, onCreatePlayer, refuseCreation},
        {PT_DELETE_PLAYER, onDeletePlayer},
        {PT_CLIENT_RECONNECT, onClientReconnect, refuseReconnect},
    };
    set.tick = tickQueue;
    return set;
}

}  // namespace tools::world
