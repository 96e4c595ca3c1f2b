#pragma once
// What a newly created character plays before its first town: the opening battle, run on the
// client alone. Its slideshow turned page by page with taps, the gamepad guide followed (a
// drag on the wheel, then the attack button), the waves fought with the keys and the attack
// button, and the walk into the town that a win leads to. Shared by the end-to-end tests
// that create a role.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/harness/GameClient.hpp"

class KzBattleField;
class KzLayerBegin;
class UIControl;

namespace e2e {

// A new account's role made as a player makes it: the login road (TownRoad's logIn) to the
// creation screen, the name typed in and the create button tapped.
::testing::AssertionResult createRole(GameClient& client, const std::string& webRoot,
                                      const std::string& account, const std::string& name);

// The battle field of the battle scene on screen, nullptr elsewhere.
std::shared_ptr<KzBattleField> battleField();
// True while the opening battle's scene is on screen.
bool inOpeningBattle();
// The opening slideshow on the battle scene, nullptr when none is shown.
std::shared_ptr<KzLayerBegin> openingSlideshow();

// A tap on the battle gamepad's normal-attack button.
void tapAttack(GameClient& client);
// Taps the middle of the screen until the slideshow has ended.
::testing::AssertionResult tapThroughSlideshow(GameClient& client);
// Waits for the gamepad guide, drags the wheel, then taps the attack button, until the guide
// has gone.
::testing::AssertionResult followPadGuide(GameClient& client);
// One move of a fight against the nearest living monster: the keys held towards it while it
// is out of reach or behind the fighter, else an attack by the attack button or the attack
// key (by turns of `round`). False when no monster lives.
bool attackNearest(GameClient& client, int& round);
// Fights the battle's monsters with the keys and the attack button until it is no longer
// running.
::testing::AssertionResult fightToTheEnd(GameClient& client, double seconds = 240);
// From the opening battle's start into the town: all of the above, then the town's entry.
::testing::AssertionResult playOpeningBattle(GameClient& client);
// True once a town shows the own figure and takes input.
bool inAnyTown();

}  // namespace e2e
