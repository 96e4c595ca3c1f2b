/*
 * Scales each role announced by ON_CREATE_PLAYER, the moment it is created.
 */
#include "src/legacy/BattleField/KzBattleFieldForBF.hpp"

#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"

KzBattleFieldForBF::KzBattleFieldForBF(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    on_create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0); role && *role)
            on_change_scale(**role);
    });
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, on_create_player_);
}

void KzBattleFieldForBF::on_change_scale(KzBattleRole& role) {
    // A fixed scale, not a factor on the current one, so a repeated call leaves the size
    // unchanged.
    role.set_scale(PLAYER_SCALE);
}
