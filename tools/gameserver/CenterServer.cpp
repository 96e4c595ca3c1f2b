/*
 * Pairs registered fighters into battles and relays each battle until its result is known. A link
 * registers, searches, gets the start packet, asks for the battle data, reports ready, sends
 * commands and reports the end. fighters_ and queue_ are keyed by link, while battles_ is keyed by
 * battle id and keeps links and sides in the same order. An ONLINE battle also owns a
 * LockstepRoom, which the idle handler pumps. A closing link is taken out of all three, and settle
 * finishes a battle once both sides are done.
 */
#include "tools/gameserver/CenterServer.hpp"

#include <algorithm>
#include <random>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"

namespace tools {

namespace {

// The last of the ten is the level, which the packets below send apart from the others.
constexpr size_t kValues = 10;  // the fighting values of CTW_REGISTER before the hit points
// The bytes of one skill entry in the packet, an id and a level.
constexpr size_t kSkillBytes = 2 * korin::PacketReader::kUint;
// The fighters' sides: a battle counts the enemies of a side by the negated team id.
constexpr int32_t kTeams[] = {1, -1};

}  // namespace

CenterServer::CenterServer() : PacketServer("CenterServer") {
    // Answered without a registration, so a link can measure its round trip right after
    // connecting.
    on(CTW_PING, [](Link& link, korin::Packet&) { link.send(korin::Packet(WTC_PING)); });
    on(CTW_REGISTER, [this](Link& link, korin::Packet& p) { onRegister(link, p); });
    on(CTW_PVP_MATCH_FIGHTER, [this](Link& link, korin::Packet&) { onMatch(link); });
    on(CTW_PVP_CANCEL, [this](Link& link, korin::Packet&) { onCancel(link); });
    on(CTW_PVP_BATTLE_DATA, [this](Link& link, korin::Packet& p) { onBattleData(link, p); });
    on(CTW_PVP_READY, [this](Link& link, korin::Packet& p) { onReady(link, p); });
    on(CTW_PVP_CMD, [this](Link& link, korin::Packet& p) { onCommand(link, p); });
    on(CTW_PVP_END, [this](Link& link, korin::Packet& p) { onEnd(link, p); });
    onLinkClosed([this](int link) { onClosed(link); });
    onIdle([this] {
        // One time for the whole round, so the rooms are pumped against the same clock value.
        const auto now = LockstepRoom::Clock::now();
        for (auto& [id, battle] : battles_)
            if (battle.room) battle.room->pump(now);
    });
}

CenterServer::~CenterServer() {
    // The handlers reach the members through this, and those members are gone by the time the base
    // class destructor runs. The stop therefore has to happen here.
    stop();
}

// Reads into a local Fighter and stores it only after the checks, so a refused or malformed packet
// leaves an earlier registration as it was.
void CenterServer::onRegister(Link& link, korin::Packet& packet) {
    korin::PacketReader in(packet);
    Fighter f;
    f.serverName = in.readString();
    f.playerId = in.readUint();
    f.partnerId = in.readUint();
    f.name = in.readString();
    f.modelId = in.readUint();
    for (size_t i = 0; i < kValues; ++i) f.values.push_back(in.readUint());
    f.hp = in.readUint();
    f.maxHp = in.readUint();
    f.gs = in.readUint();
    f.job = in.readUint();
    f.jingjie = in.readUint();
    const uint32_t n = in.readCount(kSkillBytes);
    for (uint32_t i = 0; i < n; ++i) {
        // The id is read in a statement of its own: as two arguments of one call, the reads could
        // happen in either order and swap id and level.
        const uint32_t id = in.readUint();
        f.skills.emplace_back(id, in.readUint());
    }
    // One check after the last read covers all the fields above.
    if (in.isBad()) {
        logLink(link.id(), "malformed CTW_REGISTER from link " + std::to_string(link.id()) + " dropped");
        return;
    }
    const std::string who =
        "CTW_REGISTER of role " + std::to_string(f.playerId) + " from link " + std::to_string(link.id());
    if (fighterCheck_) {
        // The check returns the reason for a refusal; an empty string lets the fighter in. Without
        // a check set, this step is skipped.
        if (const std::string why = fighterCheck_(f.playerId, link.peer()); !why.empty()) {
            logLink(link.id(), who + " refused: " + why);
            return;
        }
    }
    // A role may be registered on one link at a time. The link's own entry is skipped so that it
    // can register again with new values.
    for (const auto& [other, registered] : fighters_) {
        if (other != link.id() && registered.playerId == f.playerId) {
            logLink(link.id(), who + " refused: the role is registered on link " + std::to_string(other));
            return;
        }
    }
    // A link registers once; registering again keeps its centre id.
    const auto it = fighters_.find(link.id());
    // Read before the entry is overwritten below, since the old centre id lives in it. A refused
    // registration uses up no id.
    f.dpid = it != fighters_.end() ? it->second.dpid : nextDpid_++;
    fighters_[link.id()] = f;
    korin::Packet answer(WTC_REGISTER);
    answer.writeUint(f.dpid);
    link.send(answer);
}

// Queues the link and then starts as many battles as the queue allows.
void CenterServer::onMatch(Link& link) {
    if (!fighters_.count(link.id())) {
        logLink(link.id(),
                "CTW_PVP_MATCH_FIGHTER from unregistered link " + std::to_string(link.id()) + " ignored");
        return;
    }
    // Searching twice does not queue a link twice, which could otherwise occupy two places.
    if (std::find(queue_.begin(), queue_.end(), link.id()) == queue_.end()) queue_.push_back(link.id());
    // The fighters that dropped while waiting were taken out when their links closed. The
    // first two searchers that are not one role fight.
    for (;;) {
        // second doubles as the found mark: j starts at 1, so a real pair never has second 0. With
        // the roles A, A, B waiting, 0 and 1 are one role, and the pair becomes first 0 and second
        // 2.
        size_t first = 0, second = 0;
        for (size_t i = 0; i < queue_.size() && second == 0; ++i)
            for (size_t j = i + 1; j < queue_.size() && second == 0; ++j)
                if (fighters_[queue_[i]].playerId != fighters_[queue_[j]].playerId) {
                    first = i;
                    second = j;
                }
        if (second == 0) break;
        Battle b;
        b.id = nextBattle_++;
        b.type = battleType_;
        b.seed = std::random_device{}();
        b.links = {queue_[first], queue_[second]};
        // A side keeps its own copy of the server name and role id, because the fighter's entry is
        // erased when its link closes and the result may still have to be reported after that.
        for (int l : b.links) b.sides.push_back(Side{fighters_[l].serverName, fighters_[l].playerId});
        // Other battle types get no room, so their ready packets and commands are not relayed.
        if (b.type == ONLINE) {
            // The ready answer carries the seed: both clients fill their random tables alike.
            const uint32_t seed = b.seed;
            // The room knows fighters by link id. The link is looked up again for each packet, as
            // it may have closed since the battle began.
            b.room = std::make_unique<LockstepRoom>(
                std::vector<LockstepRoom::Fighter>{b.links[0], b.links[1]},
                [this](LockstepRoom::Fighter f, const korin::Packet& p) {
                    if (Link* to = findLink(static_cast<int>(f))) to->send(p);
                },
                LockstepRoom::Wire{WTC_PVP_READY, WTC_DRIVE, true}, [seed] { return seed; });
            // The id is captured by value: b is a local that is moved into battles_ below.
            b.room->setLog([this, id = b.id](const std::string& line) {
                log("battle " + std::to_string(id) + ": " + line);
            });
        }
        // The later place goes first; erasing first before it would shift second by one.
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(second));
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(first));
        // Built once and sent to both, so the two clients see the fighters in the same order.
        const korin::Packet start = startPacket(b);
        for (int l : b.links)
            if (Link* to = findLink(l)) to->send(start);
        log("battle " + std::to_string(b.id) + ": " + fighters_[b.links[0]].name + " against " +
            fighters_[b.links[1]].name);
        // The move comes last, since the sends and the log line above still read b.
        battles_[b.id] = std::move(b);
    }
}

void CenterServer::onCancel(Link& link) {
    // Only ends a search. A battle already made is not touched, and a link that is not queued
    // changes nothing.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), link.id()), queue_.end());
}

CenterServer::Record CenterServer::recordOf(const Fighter& f) const {
    // Without a lookup set, the record is a default one.
    return recordLookup_ ? recordLookup_(f.serverName, f.playerId) : Record{};
}

// Needs both fighters registered, as at() throws for a missing one; onMatch calls it while both
// are.
korin::Packet CenterServer::startPacket(const Battle& battle) const {
    korin::Packet p(WTC_PVP_START);
    p.writeInt(battle.type);
    p.writeUint(battle.id);
    p.writeUint(static_cast<uint32_t>(battle.links.size()));
    for (int l : battle.links) {
        const Fighter& f = fighters_.at(l);
        const Record r = recordOf(f);
        p.writeUint(f.dpid);
        p.writeUint(f.playerId);
        p.writeString(f.name);
        p.writeUint(f.values.back());  // LV
        p.writeUint(f.gs);
        p.writeUint(f.job);
        p.writeUint(f.jingjie);
        p.writeString(f.serverName);
        for (uint32_t v : {r.wins, r.losses, r.winStreak, r.lossStreak}) p.writeUint(v);
    }
    return p;
}

// An unknown battle and one the link does not fight in give the same null, so a client cannot act
// on a battle of others by its id. The pointer holds until the battle is erased.
CenterServer::Battle* CenterServer::battleOf(uint32_t id, int link) {
    const auto it = battles_.find(id);
    if (it == battles_.end()) return nullptr;
    auto& links = it->second.links;
    return std::find(links.begin(), links.end(), link) == links.end() ? nullptr : &it->second;
}

// Like the start packet it needs both fighters registered, which onBattleData checks first.
korin::Packet CenterServer::battleDataPacket(const Battle& battle) const {
    korin::Packet p(WTC_PVP_BATTLE_DATA);
    p.writeInt(-1);
    p.writeUint(battle.id);
    p.writeUint(static_cast<uint32_t>(battle.links.size()));
    for (size_t i = 0; i < battle.links.size(); ++i) {
        const Fighter& f = fighters_.at(battle.links[i]);
        const Record r = recordOf(f);
        p.writeUint(f.dpid);
        p.writeUint(f.playerId);
        p.writeUint(f.partnerId);
        p.writeString(f.name);
        // Ids follow the place in links, 1 for the first fighter and 2 for the second, so both
        // clients number the fighters alike.
        p.writeUint(static_cast<uint32_t>(i + 1));  // object id
        p.writeUint(static_cast<uint32_t>(i + 1));  // update index
        p.writeUint(f.modelId);
        p.writeUint(f.hp);
        p.writeUint(f.maxHp);
        // Stops one short of the end: nine of the ten values go out here and the tenth follows as
        // the level.
        for (size_t v = 0; v + 1 < f.values.size(); ++v) p.writeUint(f.values[v]);
        p.writeUint(f.values.back());  // level
        p.writeUint(f.gs);
        p.writeUint(f.job);
        // The first fighter gets team 1 and the second -1.
        p.writeInt(kTeams[i]);
        p.writeUint(f.jingjie);
        p.writeString(f.serverName);
        p.writeUint(static_cast<uint32_t>(f.skills.size()));
        for (const auto& [id, level] : f.skills) {
            p.writeUint(id);
            p.writeUint(level);
        }
        for (uint32_t v : {r.wins, r.losses, r.winStreak, r.lossStreak}) p.writeUint(v);
    }
    return p;
}

void CenterServer::onBattleData(Link& link, korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    if (in.isBad()) return;
    Battle* b = battleOf(id, link.id());
    if (!b) {
        logLink(link.id(), "CTW_PVP_BATTLE_DATA for battle " + std::to_string(id) + " that link " +
                               std::to_string(link.id()) + " is not in");
        return;
    }
    for (int l : b->links)
        if (!fighters_.count(l)) return;  // a fighter left; its cancel went out
    // The first request from either fighter marks the battle as under way. From then on a closing
    // link no longer calls it off but counts as a fighter that left.
    b->started = true;
    link.send(battleDataPacket(*b));
}

void CenterServer::onReady(Link& link, korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    const uint32_t dpid = in.readUint();
    if (in.isBad()) return;
    Battle* b = battleOf(id, link.id());
    const auto f = fighters_.find(link.id());
    // The centre id in the packet must be the one this link was given, so a link can report only
    // itself ready.
    if (!b || !b->room || f == fighters_.end() || f->second.dpid != dpid) {
        logLink(link.id(), "CTW_PVP_READY of link " + std::to_string(link.id()) + " for battle " +
                               std::to_string(id) + " ignored");
        return;
    }
    b->room->ready(link.id(), LockstepRoom::Clock::now());
}

void CenterServer::onCommand(Link& link, korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    std::string text = in.readString();
    // Read only to step over the field; the time follows it.
    in.readUint();
    const uint32_t ms = in.readUint();
    if (in.isBad()) return;
    // A command for an unknown battle, a battle of others or one without a room is dropped without
    // a log line.
    if (Battle* b = battleOf(id, link.id()); b && b->room) b->room->command(link.id(), std::move(text), ms);
}

void CenterServer::onEnd(Link& link, korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    const int32_t result = in.readInt();
    const uint32_t hp = in.readUint();
    if (in.isBad()) return;
    Battle* b = battleOf(id, link.id());
    if (!b) return;
    // The place in links is also the place in sides. battleOf has found the link there, so the
    // index is valid.
    const size_t i =
        static_cast<size_t>(std::find(b->links.begin(), b->links.end(), link.id()) - b->links.begin());
    if (b->sides[i].done()) return;  // one report per fighter
    b->sides[i].result = result;
    b->sides[i].hp = hp;
    // The first report leaves the battle waiting; the one that completes both sides finishes it.
    settle(id);
}

void CenterServer::settle(uint32_t id) {
    const auto it = battles_.find(id);
    if (it == battles_.end()) return;
    // A copy, because the erase below destroys the battle while its sides are still needed.
    const std::vector<Side> sides = it->second.sides;
    if (!std::all_of(sides.begin(), sides.end(), [](const Side& s) { return s.done(); })) return;
    // Erased before the result is handed on, so a later packet for this id finds no battle and
    // cannot report it twice.
    battles_.erase(it);
    // Both reported: one must have won and the other lost. A fighter that left says nothing,
    // so the other's report stands.
    if (std::all_of(sides.begin(), sides.end(), [](const Side& s) { return s.result.has_value(); }) &&
        (*sides[0].result == 1) == (*sides[1].result == 1)) {
        // A result of 1 is a win and anything else is not. Reports of 1 and 1 or of 0 and 0 end
        // here, while 1 and 0 go on.
        log("battle " + std::to_string(id) + ": the fighters' reports disagree (" +
            std::to_string(*sides[0].result) + ", " + std::to_string(*sides[1].result) +
            "); no result is taken");
        return;
    }
    // Called once per fighter that reported. If one left and the other sent 1, there is a single
    // call with a win.
    for (const Side& s : sides)
        if (s.result && battleEnd_) battleEnd_(EndReport{id, s.serverName, s.playerId, *s.result == 1, s.hp});
}

void CenterServer::onClosed(int link) {
    // Out of the queue and the fighters first, so onMatch cannot pair a closed link.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), link), queue_.end());
    fighters_.erase(link);
    // Collected and settled after the loop, since settle erases from battles_ and would invalidate
    // the iterator in use.
    std::vector<uint32_t> left;  // battles under way the link was in
    for (auto it = battles_.begin(); it != battles_.end();) {
        auto& links = it->second.links;
        if (std::find(links.begin(), links.end(), link) == links.end()) {
            ++it;
            continue;
        }
        Battle& b = it->second;
        if (!b.started) {
            // A battle that had not begun is called off for the other fighter.
            for (int other : links)
                if (other != link)
                    if (Link* to = findLink(other)) to->send(korin::Packet(WTC_PVP_CANCEL));
            // erase returns the next battle, so the loop must not advance again.
            it = battles_.erase(it);
            continue;
        }
        // Under way: the leaver is out, the other plays on to its end.
        const size_t i = static_cast<size_t>(std::find(links.begin(), links.end(), link) - links.begin());
        // A fighter that reported before leaving keeps its result.
        if (!b.sides[i].done()) b.sides[i].left = true;
        // The room hears of it too, so that it can go on with the fighter who stays.
        if (b.room) b.room->leave(link, LockstepRoom::Clock::now());
        left.push_back(b.id);
        ++it;
    }
    // Finishes the battles whose other side was already done; the rest stay until the remaining
    // fighter reports or leaves.
    for (uint32_t id : left) settle(id);
}

}  // namespace tools
