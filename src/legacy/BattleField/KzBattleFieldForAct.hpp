#pragma once
// A stage where the player plays the scene's actor: every player fighter takes the actor's
// model and skill symbols and cannot jump, and the own fighter keeps only the skills the
// actor may use.
#include <memory>

#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzAttackerModel;

class KzBattleFieldForAct : public KzBattleFieldForPass {
public:
    KzBattleFieldForAct(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    void on_parse(KzAttackerModel& model);
    void on_create_player(const std::shared_ptr<KzBattleRole>& role);

private:
    KzHandler parse_, create_player_;
};
