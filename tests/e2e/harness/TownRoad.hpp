#pragma once
// The road into the game a player takes before anything else: the announcement board, the
// login screen with an account name, the first server of the list, and the role's town; and
// a walk on the town map into a portal or a dungeon entrance. Shared by the end-to-end tests
// that start from a town.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/GameClient.hpp"

class KzLayerUI;
class KzNode;
class KzPlayer;

namespace e2e {

// Boots the client on the web root (with more command-line arguments, as boot takes them)
// and goes through the announcement board, the login screen with the account's name and the
// first server of the list, up to the tap on the login button.
::testing::AssertionResult logIn(GameClient& client, const std::string& webRoot, const std::string& account,
                                 const std::vector<std::string>& arguments = {});

// Boots the client on the web root (with more command-line arguments, as boot takes them)
// and logs the account's role in through the login screens, until it stands in the town.
::testing::AssertionResult enterTown(GameClient& client, const std::string& webRoot,
                                     const std::string& account, int town,
                                     const std::vector<std::string>& arguments = {});

// True once the town scene of that id shows the own figure and takes input.
bool inTown(int town);
// The own figure on the town map.
KzPlayer& ownFigure();
// The town's HUD (nullptr outside a town), and the centre of a node on the screen by its
// content size and anchor.
std::shared_ptr<KzLayerUI> townHud();
engine::Vec2 nodeCentre(const KzNode& node);

// Follows the tutorial while it leads the player: taps the new-feature pop-up's icon, then
// wherever the guide layer points, until neither has been shown for two seconds of game time.
::testing::AssertionResult followTutorial(GameClient& client, double seconds = 60);

// Walks the own figure onto the node's point as a player does: taps ahead along the street
// while the node is beyond the screen's edge (the map scrolls with the figure), then a tap
// just inside its tile, where the walk ends on the tile's corner, the node's own point.
::testing::AssertionResult walkInto(GameClient& client, KzNode& target);

// A role at or above the later package's level is asked to download it on entering the town:
// the player takes the download and the call returns once it is installed. Nothing when no
// question comes within `ask_seconds`.
::testing::AssertionResult takeLaterPackage(GameClient& client, double ask_seconds = 20);
// Frames until the network-wait overlay is gone, so that the town's screens take touches.
::testing::AssertionResult noWait(GameClient& client, double seconds = 10);

}  // namespace e2e
