#pragma once
// The client side of a lockstep battle over the game server, shared by the duel field and the
// team rule. The sender sends every command of the player's own roles to the server
// (PT_BATTLE_CMD); the command takes effect when a drive message brings it back. The ready
// step says the client is set up (PT_BATTLE_READY) and waits for the server's start
// (ST_BATTLE_READY): the battle then runs on a new server driver from the start tick, with
// the shared random table refilled from the start's seed where the battle uses one. Only a
// room's first wave waits for a start; later waves go on at once.
#include <string>

#include "src/legacy/Battle/KzBattleServerSender.hpp"
#include "src/legacy/BattleField/KzBattleFieldTask.hpp"

namespace korin {
class Packet;
}

class KzBattleLockstepSender : public KzBattleServerSender {
public:
    using KzBattleServerSender::KzBattleServerSender;
    // PT_BATTLE_CMD (string command, uint 0, uint the client's millisecond count) on the
    // field's socket.
    void send_command(const std::string& text) override;
};

class KzBFTLockstepReady : public KzBattleFieldTask {
public:
    // with_seed: the start carries the round's random seed after the tick.
    explicit KzBFTLockstepReady(bool with_seed) : with_seed_(with_seed) {}
    void start() override;
    void stop() override;

private:
    void on_ready(korin::Packet& packet);
    bool with_seed_;
    KzHandler listener_;
};
