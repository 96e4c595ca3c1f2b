#pragma once
// A stage where the player protects a friendly figure (model 168) while waves of monsters
// come on a timer: a wave gives way to the next once its interval has passed or its enemies
// are gone (checked every second), the final wave's end wins, and the battle is lost when the
// player or the defended figure falls. The wave announcement shows above the battle.
#include <memory>

#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzBattleFieldForDefend : public KzBattleFieldForPass {
public:
    // The model id of the figure to protect.
    static constexpr int64_t DEFENDED_KID = 168;

    KzBattleFieldForDefend(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    using KzBattleFieldForPass::check_end;
    void check_end(const std::shared_ptr<KzBattleRoleRef>& role) override;
    // Every second while waves run.
    void tick() override;
    // After the wave-end step moved on to the next wave.
    void wave_end();
    void on_create_monster(const std::shared_ptr<KzBattleRole>& role);
    // Ends the running wave-start step; at any other moment nothing.
    void complete_current_wave();
    void show_current_level();
    // The announcement for wave `wave` of `waves`.
    static std::string level_text(int64_t wave, int64_t waves);

private:
    KzHandler wave_end_, create_monster_;
};
