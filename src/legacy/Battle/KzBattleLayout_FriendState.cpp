/*
 * Makes the friend state panel available to layout records under its class name.
 */
#include "src/legacy/Battle/KzBattleLayout_FriendState.hpp"

#include "src/legacy/Layout/UICreator.hpp"

void KzBattleLayout_FriendState::register_creator() {
    UILayoutMng::register_creator("KzBattleLayout_FriendState", UICreator::generate<KzBattleLayout_FriendState>());
}
