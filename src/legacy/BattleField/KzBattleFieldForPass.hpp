#pragma once
// The battle field of an ordinary dungeon stage: the standard field, plus the walk-out of a
// cleared room. When a fighter of the own side steps onto the room's exit the screen fades to
// black and, 1.2 s later, the next room begins (the waiting room-end step completes).
#include <optional>

#include "src/legacy/BattleField/KzBattleField.hpp"

class KzBattleFieldForPass : public KzBattleField {
public:
    // The cover's fade to black before the next room, seconds.
    static constexpr double WALK_OUT_FADE = 1.2;
    // The exit effect over the fighter, seconds.
    static constexpr double EXIT_EFFECT_TIME = 0.5;

    using KzBattleField::KzBattleField;

    bool has_arrive_at_exit() const override { return true; }
    // Every battle frame (the battle map calls it).
    void arrive_at_exit() override { walk_out(); }
    // Nothing while there is no exit or a walk-out is under way; true in the frame that starts
    // a walk-out, false otherwise.
    std::optional<bool> walk_out();
};
