/*
 * Registers the creator that lets layout records build the enemy state panel.
 */
#include "src/legacy/Battle/KzBattleLayout_EnemyState.hpp"

#include "src/legacy/Layout/UICreator.hpp"

void KzBattleLayout_EnemyState::register_creator() {
    UILayoutMng::register_creator("KzBattleLayout_EnemyState", UICreator::generate<KzBattleLayout_EnemyState>());
}
