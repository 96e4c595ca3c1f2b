/*
 * Ties the class name of this state panel to its layout creator.
 */
#include "src/legacy/Battle/KzBattleLayout_MyState.hpp"

#include "src/legacy/Layout/UICreator.hpp"

void KzBattleLayout_MyState::register_creator() {
    UILayoutMng::register_creator("KzBattleLayout_MyState", UICreator::generate<KzBattleLayout_MyState>());
}
