#pragma once
// The lockstep driver: 20 ms logic steps, five per 100 ms server tick, never beyond the
// ticks granted. A command of server tick t is delayed to the logic time t × 100 ms
// counted from the tick given to correct, so it runs in the same logic step on every
// client whatever the client had run when the drive message arrived.
#include "src/legacy/Battle/KzBattleDriver.hpp"

class KzBattleServerDriver : public KzBattleDriver {
public:
    KzBattleServerDriver();
    void push(double timestamp, KzBattleCommand command) override;
};
