// A new character's first minutes as a player meets them, against the real local game
// server: an account without a role creates one through the creation screen, the opening
// battle starts with no battle packet from the server, its slideshow is turned with taps, the
// gamepad guide is followed, both waves are fought with the keys and the attack button, and
// the win leads into the town.
#include <gtest/gtest.h>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldForFirst.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Layer/KzLayerBegin.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/OpeningRoad.hpp"

namespace {

class OpeningBattle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.start()) << servers.error(); }

    // From the boot to the creation screen of a new account, then the role made with a name.
    void create_role(const std::string& account, const std::string& name) {
        ASSERT_TRUE(e2e::createRole(client, servers.webRoot(), account, name));
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
};

TEST_F(OpeningBattle, ANewCharacterPlaysTheOpeningBattleAndEntersTheTown) {
    create_role("sanzang", "玄奘");
    ASSERT_TRUE(client.runUntil([] { return e2e::inOpeningBattle(); }, "the opening battle", 30));
    // Packets that the server sends from here on: the opening battle asks for nothing.
    int stage_packets = 0;
    KzHandler count([&](KzEventDispatcher*, const KzArgs&) { ++stage_packets; });
    for (int type : {ST_ENTER_STAGE, ST_STAGE_PASS}) g_socket()->add_listener(type, count);

    // The slideshow: the logo page turned at once, the first picture page with its caption up.
    ASSERT_TRUE(client.runUntil([] { return e2e::openingSlideshow() != nullptr; }, "the slideshow", 30));
    auto slideshow = e2e::openingSlideshow();
    const auto size = client.driver().director().getVisibleSize();
    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(slideshow->cur_step_, 2) << "a tap on the logo page turns it at once";
    client.runFor(1.0);
    client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(slideshow->cur_step_, 2) << "no turn before the page's first caption";
    ASSERT_TRUE(client.runUntil([&] { return !slideshow->skip_lock_; }, "page 1's first caption"));
    client.runFor(1.2);
    ASSERT_TRUE(client.screenshot("opening-slideshow"));
    EXPECT_TRUE(e2e::battleField()->roles_.empty()) << "the fighters come after the slideshow";
    ASSERT_TRUE(e2e::tapThroughSlideshow(client));

    // The battle screen with the guide's hand on the wheel.
    ASSERT_TRUE(client.runUntil(
        [] {
            auto guide = kz_new_guide();
            return guide && guide->pad_guide_;
        },
        "the gamepad guide", 30));
    client.runFor(0.5);
    auto field = e2e::battleField();
    ASSERT_TRUE(field->owner_role_);
    EXPECT_EQ(field->owner_role_->get_oid(), KzBattleFieldForFirst::MY_MAIN_PARTNER_OID);
    EXPECT_EQ(client.find("back_button"), nullptr);
    ASSERT_TRUE(client.screenshot("opening-battle"));
    ASSERT_TRUE(e2e::followPadGuide(client));

    ASSERT_TRUE(e2e::fightToTheEnd(client));
    EXPECT_EQ(field->game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(field->model_->current_wave_, 2);
    ASSERT_TRUE(client.runUntil([] { return e2e::inAnyTown(); }, "the town after the win", 60));
    for (int type : {ST_ENTER_STAGE, ST_STAGE_PASS}) g_socket()->remove_listener(type, count);
    EXPECT_EQ(stage_packets, 0) << "no battle data and no stage result came from the server";
    client.runFor(1);
    ASSERT_TRUE(client.screenshot("opening-town"));
}

}  // namespace
