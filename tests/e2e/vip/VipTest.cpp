// VIP and stamina as a player meets them, against the real local game server: a VIP 3 role in
// town taps the VIP mark of the HUD header, sees its level, the gold to the next level and its
// pending gifts, claims them all (the gift items go into the bag on the server); then at the
// town's dungeon entrance it buys stamina from the chooser's "+" (the server takes 10 gold and
// gives 20 stamina).
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Vip/KzBuyPowerView.hpp"
#include "src/legacy/Vip/KzVipController.hpp"
#include "src/legacy/Vip/KzVipView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzPlayerModel> own() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

class VipRoad : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own_);
        seed.level(own_, 20);
        seed.vip(own_, 3, 350);
        seed.gold(own_, 100);
        seed.power(own_, 2);
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(client.runUntil([&] { return KzLayerMap::current() && !KzLayerMap::current()->npcs_.empty(); },
                                    "the town's NPCs", 20));
        client.runFor(1);
    }

    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(VipRoad, TheHeaderOpensTheVipWindowAndTheGiftsAreClaimed) {
    auto vip = kz_vip_controller();
    ASSERT_TRUE(vip);
    ASSERT_TRUE(client.runUntil([&] { return vip->get_vip_gift_array().size() == 4; }, "the pending gifts"));
    EXPECT_EQ(vip->get_vip_gift_array(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(client.tap("hud_vip"));
    ASSERT_TRUE(client.runUntil([&] { return vip->vip_view_ && vip->vip_view_->get_parent(); }, "the VIP window"));
    auto view = vip->vip_view_;
    EXPECT_EQ(view->vip_level_, 3);
    ASSERT_TRUE(view->next_need_ttf_);
    EXPECT_EQ(view->next_need_ttf_->get_string(), "150") << "VIP 4 at 500 paid";
    EXPECT_EQ(view->current_page(), 4);
    EXPECT_EQ(view->vip_gift_array_.size(), 4u);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("vip"));

    const char* const gift_items[] = {"II_GIFT_FIRST_01", "II_GIFT_VIP_01", "II_GIFT_VIP_02", "II_GIFT_VIP_03"};
    std::vector<int64_t> before;
    for (const char* gift : gift_items) before.push_back(stored().bagCount(own_, *KzIdConst::resolve(gift)));
    ASSERT_TRUE(client.tap("vip_receive_gift"));
    ASSERT_TRUE(client.runUntil([&] { return view->vip_gift_array_.empty(); }, "the gifts claimed"));
    EXPECT_TRUE(vip->get_vip_gift_array().empty());
    for (size_t k = 0; k < std::size(gift_items); ++k)
        EXPECT_EQ(stored().bagCount(own_, *KzIdConst::resolve(gift_items[k])), before[k] + 1) << gift_items[k];
    ASSERT_TRUE(client.tap("vip_close"));
    ASSERT_TRUE(client.runUntil([&] { return !view->get_parent(); }, "the window closed"));
}

TEST_F(VipRoad, TheChoosersPlusBuysStamina) {
    auto entrance = KzLayerMap::current()->get_instance_enter();
    ASSERT_TRUE(entrance);
    ASSERT_TRUE(e2e::walkInto(client, *entrance));
    auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER);
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto chooser = scenes ? std::dynamic_pointer_cast<KzBattleCopyView>(scenes->normal_copy_view_) : nullptr;
            return chooser && chooser->get_parent() && client.find("copy_buy_power");
        },
        "the dungeon chooser", 20));
    // The chooser asks for its stage list under the network-wait overlay, which takes every
    // touch until the list has come; then it takes taps once it has settled.
    ASSERT_TRUE(e2e::noWait(client));
    client.runFor(1);
    ASSERT_TRUE(client.tap("copy_buy_power"));
    ASSERT_TRUE(client.runUntil([&] { return client.find("buy_power_buy") != nullptr; }, "the stamina dialog"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("buy-power"));
    ASSERT_TRUE(client.tap("buy_power_buy"));
    ASSERT_TRUE(client.runUntil([&] { return own() && own()->get_power() == 22; }, "the new stamina"));
    EXPECT_EQ(own()->get_gold(), 90);
    EXPECT_EQ(stored().roleValue(own_, "power"), 22);
    EXPECT_EQ(stored().roleValue(own_, "gold"), 90);
    EXPECT_FALSE(client.find("buy_power_buy")) << "the dialog closed";
    ASSERT_TRUE(client.findCaption("22/200")) << "the chooser's stamina follows";
}

}  // namespace
