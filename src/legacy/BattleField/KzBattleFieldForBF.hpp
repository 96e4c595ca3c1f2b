#pragma once
// The battle field of the battlefield stages: the stage-pass field with every fighter made
// from a player entry of the stage data (the own character, teammates, partners, companions)
// drawn at 0.6 of its size; monsters keep their own scale.
#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzBattleFieldForBF : public KzBattleFieldForPass {
public:
    static constexpr double PLAYER_SCALE = 0.6;

    KzBattleFieldForBF(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    void on_change_scale(KzBattleRole& role);

private:
    KzHandler on_create_player_;
};
