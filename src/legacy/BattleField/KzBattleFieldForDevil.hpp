#pragma once
// The heart-demon trial (stage 10006): a stage-pass battle whose result carries one flag.
#include <memory>

#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzBattleFieldForDevil : public KzBattleFieldForPass {
public:
    static constexpr uint32_t SUCCESS = 1;
    static constexpr uint32_t LOSE = 2;

    using KzBattleFieldForPass::KzBattleFieldForPass;

    // PT_STAGE_PASS in the heart-demon form: the head, the result flag (SUCCESS for a win,
    // LOSE when the time ran out) and the digest over the flag.
    korin::Packet pass_packet() const override;
};
