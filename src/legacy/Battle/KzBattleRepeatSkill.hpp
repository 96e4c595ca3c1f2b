#pragma once
// A skill whose launch fires one plain copy of its own clip per entry of its config's
// `repeats`, each copy placed, faced, scaled and timed by its entry. The repeat skill itself
// never runs and reports no end: the model data registers it only for part symbols.
#include "src/legacy/Battle/KzBattleSkill.hpp"

class KzBattleRepeatSkill : public KzBattleSkill {
public:
    using KzBattleSkill::KzBattleSkill;

    void init() override;
    void launch(DidSkill did_skill, std::shared_ptr<KzBattleRole> target, KzBattleSkill* parent) override;
};
