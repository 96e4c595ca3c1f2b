#pragma once
// The lockstep battles the world relays: a team's stage battle and a duel. Each battle is a
// LockstepRoom whose fighters are the roles in it, reached on the links they play on now; the
// world's idle rounds drive its step clock (which the control file may speed up). A role is in
// one battle at most; a role that leaves
// the stage or whose link closes is out of it, and a battle nobody is left in is closed.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tools/gameserver/LockstepRoom.hpp"

namespace tools::world {

class World;

struct LockstepBattle {
    enum class Kind { TEAM, DUEL };
    int64_t id = 0;
    Kind kind = Kind::TEAM;
    int64_t stage = 0;
    // Every role that entered, in the order of the battle data (a role stays listed after it
    // left, so that every client reads the same fighters).
    std::vector<int64_t> roles;
    LockstepRoom room;
};

class LockstepBattles {
public:
    explicit LockstepBattles(World& world) : world_(world) {}

    // A new battle of the roles on the stage (a role already in a battle leaves that one).
    LockstepBattle& open(LockstepBattle::Kind kind, int64_t stage, const std::vector<int64_t>& roles);
    // The battle the role is in, or nullptr.
    LockstepBattle* of(int64_t role);
    // The role is out of its battle (nothing when in none).
    void leave(int64_t role);
    // Sends every drive due.
    void pump();
    // The battles' step clock: the wall clock, run faster by the control file's
    // lockstep_speed from the moment that switch came into force.
    LockstepRoom::Clock::time_point now();
    size_t count() const { return battles_.size(); }

private:
    World& world_;
    std::map<int64_t, std::unique_ptr<LockstepBattle>> battles_;
    int64_t next_ = 1;
    LockstepRoom::Clock::time_point lastWall_ = LockstepRoom::Clock::now();
    LockstepRoom::Clock::time_point lastStep_ = lastWall_;
};

}  // namespace tools::world
