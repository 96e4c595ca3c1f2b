/*
 * Opens, looks up, drives and closes the lockstep battles, which the map owns through unique_ptr.
 * A battle lives from open until leave empties its room, and pump and leave hand each room time
 * from the one scaled clock in now.
 */
#include "tools/gameserver/world/Lockstep.hpp"

#include <string>

#include "tools/gameserver/world/World.hpp"

namespace tools::world {

LockstepBattle& LockstepBattles::open(LockstepBattle::Kind kind, int64_t stage, const std::vector<int64_t>& roles) {
    // Leaving first keeps a role in one battle, which of relies on: it stops at the first room
    // holding the role.
    for (int64_t r : roles) leave(r);
    const int64_t id = next_++;
    World& world = world_;
    auto send = [&world](LockstepRoom::Fighter role, const korin::Packet& packet) {
        // The link is looked up for each packet, so a role on a new link is still reached; link 0
        // drops the packet.
        if (const int link = world.linkOfRole(role)) world.send(link, packet);
    };
    auto battle = std::unique_ptr<LockstepBattle>(
        new LockstepBattle{id, kind, stage, roles, LockstepRoom(roles, send)});
    LockstepBattle& b = *battle;
    b.room.setLog([&world, id](const std::string& line) { world.log("lockstep battle " + std::to_string(id) + ": " + line); });
    battles_.emplace(id, std::move(battle));
    std::string who;
    for (int64_t r : roles) who += " " + std::to_string(r);
    world_.log(std::string(kind == LockstepBattle::Kind::DUEL ? "duel " : "team battle ") + std::to_string(id) +
               " of stage " + std::to_string(stage) + " for roles" + who);
    return b;
}

LockstepBattle* LockstepBattles::of(int64_t role) {
    for (auto& [id, b] : battles_)
        if (b->room.has(role)) return b.get();
    return nullptr;
}

void LockstepBattles::leave(int64_t role) {
    LockstepBattle* b = of(role);
    if (!b) return;
    b->room.leave(role, now());
    world_.log("role " + std::to_string(role) + " left lockstep battle " + std::to_string(b->id));
    if (b->room.empty()) {
        world_.log("lockstep battle " + std::to_string(b->id) + " closed");
        battles_.erase(b->id);
    }
}

void LockstepBattles::pump() {
    const auto at = now();
    for (auto& [id, b] : battles_) b->room.pump(at);
}

LockstepRoom::Clock::time_point LockstepBattles::now() {
    const auto wall = LockstepRoom::Clock::now();
    // Only wall time since the previous call is scaled: at speed 2, 50 ms adds 100 ms.
    lastStep_ += (wall - lastWall_) * world_.switches().lockstepSpeed;
    lastWall_ = wall;
    return lastStep_;
}

}  // namespace tools::world
