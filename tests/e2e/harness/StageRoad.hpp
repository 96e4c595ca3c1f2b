#pragma once
// A stage battle played to its victory as a player plays it: the dramas tapped through, the
// nearest monster fought with the keys and the attack button, each cleared room left by its
// way out with the keys. Shared by the end-to-end tests that win a stage.
#include <gtest/gtest.h>

#include "tests/e2e/harness/GameClient.hpp"

namespace e2e {

// From the stage's battle scene until its victory screen waits for the player's tap.
::testing::AssertionResult winStage(GameClient& client, double seconds = 300);

// The same with the battle HUD's auto-fight switched on by its tap once the fight runs: the
// fighter's own AI fights; the dramas are tapped through and each cleared room is left by its
// way out with the keys.
::testing::AssertionResult winStageByAutoFight(GameClient& client, double seconds = 300);

}  // namespace e2e
