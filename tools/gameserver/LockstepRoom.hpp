#pragma once
// The server side of one lockstep battle: the fighters, the round's random seed and the step
// clock. Every fighter's client runs the same battle; the room gathers the commands each one
// sends and gives them back to all of them in drive messages, one per 100 ms step, each naming
// its step number. A client's battle advances only as far as the drives it got.
//
// A round starts once every fighter still in the room has said it is ready: each gets the
// ready answer (step 0 and, where the wire carries it, the round's seed), and drive t leaves
// t x 100 ms later. A ready request during a running round marks that fighter as waiting for
// the next round (a dungeon's next room); the drives go on until every fighter waits, then a
// new round starts from step 0 with a new seed. A fighter that leaves (its link closed, it left
// the stage) is out of the room at once: the rest play on, and a round that waited only for it
// starts.
//
// A command is bounded in length, and each fighter in the number of commands of one step; the
// rest is refused, with a log line. A drive never grows past what one frame carries: commands
// that would not fit wait for the next drive, so every step number goes out, in order.
//
// The room owns no sockets and reads no clock: its owner hands it the requests, the time and a
// send function, and calls pump() from its serving loop. Use:
//
//   LockstepRoom room({roleA, roleB}, [&](int64_t fighter, const korin::Packet& p) { ... });
//   on PT_BATTLE_READY:  room.ready(fighter, now);
//   on PT_BATTLE_CMD:    room.command(fighter, text, ms);
//   on a link closing:   room.leave(fighter, now);
//   every service round: room.pump(now);
//   room.empty() once every fighter left.
//
// The game server's messages are the default wire; the PvP centre gives its own (Wire::center()).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"

namespace tools {

class LockstepRoom {
public:
    using Clock = std::chrono::steady_clock;
    // One fighter of the room, as its owner names it (a role id, a centre id).
    using Fighter = int64_t;
    using Send = std::function<void(Fighter fighter, const korin::Packet& packet)>;
    using Seeds = std::function<uint32_t()>;

    static constexpr std::chrono::milliseconds kStep{100};
    // The longest command, in bytes, and the commands one fighter may give in one step.
    static constexpr size_t kMaxCommandBytes = 1024;
    static constexpr size_t kMaxCommandsPerStep = 32;

    // The message types the room answers with.
    struct Wire {
        uint16_t ready;    // the ready answer: uint step 0 [, uint seed]
        uint16_t drive;    // uint step, uint n, n x (uint sender's ms, string command)
        bool seedInReady;  // the ready answer carries the round's seed after the step

        static Wire game();    // ST_BATTLE_READY (with the seed), ST_BATTLE_DRIVE
        static Wire center();  // WTC_PVP_READY (step only), WTC_DRIVE
    };

    // Seeds drawn from the system's random device.
    static Seeds randomSeeds();

    LockstepRoom(std::vector<Fighter> fighters, Send send, Wire wire = Wire::game(), Seeds seeds = randomSeeds());

    // The fighter's ready request (PT_BATTLE_READY, CTW_PVP_READY). A fighter not in the room
    // is ignored (false).
    bool ready(Fighter fighter, Clock::time_point now);
    // A fighter's command with its millisecond count: it goes out in the next drive. A command
    // outside a running round, from a fighter not in the room or an empty one is dropped (false);
    // so is one above the length or past the fighter's share of the step (logged).
    bool command(Fighter fighter, std::string text, uint32_t ms);
    // Where the room writes its refusals (without one: standard error).
    void setLog(std::function<void(const std::string& line)> log) { log_ = std::move(log); }
    // Takes the fighter out of the room (nothing when it is not in it).
    void leave(Fighter fighter, Clock::time_point now);
    // Sends every drive due by now, oldest first (a late call catches up step by step).
    void pump(Clock::time_point now);

    bool running() const { return running_; }
    bool empty() const { return fighters_.empty(); }
    bool has(Fighter fighter) const;
    const std::vector<Fighter>& fighters() const { return fighters_; }
    // The last drive's step (0 right after the ready answer); rounds started so far.
    uint32_t step() const { return step_; }
    int rounds() const { return rounds_; }
    uint32_t seed() const { return seed_; }
    // When the next drive is due (only while running).
    Clock::time_point nextDrive() const { return start_ + kStep * (step_ + 1); }

private:
    struct Pending {
        uint32_t ms;
        std::string text;
    };
    void startIfAllReady(Clock::time_point now);
    void sendAll(const korin::Packet& packet);

    std::vector<Fighter> fighters_;
    Send send_;
    Wire wire_;
    Seeds seeds_;
    std::set<Fighter> ready_;
    std::vector<Pending> pending_;
    std::map<Fighter, size_t> givenThisStep_;
    std::function<void(const std::string&)> log_;
    bool running_ = false;
    uint32_t step_ = 0;
    uint32_t seed_ = 0;
    int rounds_ = 0;
    Clock::time_point start_{};
};

}  // namespace tools
