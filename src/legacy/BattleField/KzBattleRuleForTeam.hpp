#pragma once
// The rule that turns a dungeon battle into a lockstep battle of a player team over the game
// server. Every client of the team runs the whole battle: the players' commands go to the
// server and take effect when its drive messages bring them back with their ticks; the
// monsters' commands and every hit-point change are applied on each client at the current
// tick; each room starts from the server's tick with the shared random table refilled from
// the server's seed, so the monsters' AI and the damage rolls agree between clients.
//
// It installs a lockstep sender for the players' roles, a local sender that stamps commands
// with the current tick, and a logic that applies every hit locally and leaves fallen
// teammates on the floor as grey idle figures. Team battles play no dramas and show no skill
// guide. Teammates fill the panels "friend1" and "friend2" ("name  level级").
#include <memory>
#include <vector>

#include "src/legacy/BattleField/KzBattleRule.hpp"

class KzBattleRuleForTeam : public KzBattleRule {
public:
    static constexpr const char* NAME = "KzBattleRuleForTeam";
    // The engine's frame interval in a team battle, seconds.
    static constexpr double FRAME_INTERVAL = 0.02;

    void init() override;
    void on_create_player(const std::shared_ptr<KzBattleRole>& role) override;
    void room_end() override;

    // Teammate panels used so far.
    int friend_count_ = 0;
};
