#pragma once
// Drives the timeline by the real frame time: one timeline update per frame, and every
// command runs at the next update (delay 0). No ticks, no fixed steps.
#include "src/legacy/Battle/KzBattleDriver.hpp"

class KzBattleLocalDriver : public KzBattleDriver {
public:
    void update(double delta) override;
    void step(double delta) override;
    void push(double timestamp, KzBattleCommand command) override;
};
