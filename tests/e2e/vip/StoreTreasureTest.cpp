// The store and the treasure hunt as a player meets them, against the real local game server:
// the assist panel's "商店" opens the store on the equipment tab; a gem bought for gold lands in
// the bag (the server takes the gold); sold from the bag tip it is bought back on the buy-back
// tab. The operations-activity window's treasure tab spins the ring with one of two VIP 1 tokens.
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Figure/KzBagView.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "src/legacy/Shop/KzShopView.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

// Used twice, as the place where the role is seeded and as the town that enterTown waits for, so a
// change here moves both together.
constexpr int TOWN = 101;
// II_DAOJU_XUNBAOFU_01, the VIP 1 treasure token (the id constants load with the client).
constexpr int64_t kFirstToken = 23001;

// Looks the layer up afresh on each call. The result is null both without a layer manager and when
// the layer is not a KzLayerUI, so it can be polled while the town is still loading.
std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

// Turns a node's anchor position into the centre of its box, where a tap is sure to fall within
// it. With the anchor at (0, 0), a size of 80 x 40 and a world point of (100, 200) the answer is
// (140, 220); with the anchor at (0.5, 0.5) the point stays as it is.
engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

// The bag cell holding the item, 0 for none.
int cell_of(int64_t item) {
    // A missing controller reads like a bag without the item, so a wait for the item to arrive
    // just goes on.
    auto figure = kz_figure_controller();
    if (!figure) return 0;
    for (const auto& [cell, record] : figure->get_bag_item_list())
        if (record && record->id_ == item) return cell;
    return 0;
}

// Each test gets its own fixture object, hence its own servers, client and freshly seeded role;
// nothing bought or spun in one test reaches the other.
class StoreRoad : public ::testing::Test {
protected:
    // The role's whole state is written before the servers start and the client logs in, so the
    // login already finds the items, gold and tokens.
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own_);
        seed.level(own_, 20);
        seed.vip(own_, 1, 60);
        seed.gold(own_, 500);
        seed.money(own_, 100000, 0);
        // Two tokens, so that after one spin a remainder of 1 tells a single token taken from the
        // whole stack taken.
        seed.give(own_, kFirstToken, 2);
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        // hud() is part of the condition because the tests go on to use its button bars.
        ASSERT_TRUE(client.runUntil([&] { return KzLayerMap::current() && !KzLayerMap::current()->npcs_.empty() && hud(); },
                                    "the town's NPCs", 20));
        client.runFor(1);
    }
    // Starts from the town with no store open. A failed ASSERT leaves only this function, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void open_store() {
        auto ui = hud();
        ASSERT_TRUE(ui && ui->right_ui_button_ && ui->right_ui_button_->button("assetmodul"));
        client.tapAt(on_screen(*ui->right_ui_button_->button("assetmodul")),
                     *ui->right_ui_button_->button("assetmodul"));
        ASSERT_TRUE(client.runUntil([&] { return client.find("shop_button_") != nullptr; }, "the assist panel"));
        client.runFor(0.3);
        ASSERT_TRUE(client.tap("shop_button_"));
        auto shop = kz_shop_controller();
        // The view alone is not enough: the goods are tapped by name next, so their cells must
        // exist too.
        ASSERT_TRUE(client.runUntil([&] { return shop && shop->shop_view_ && !shop->shop_view_->cells_.empty(); },
                                    "the store's goods"));
        client.runFor(0.3);
    }

    // Reads what the server has stored, not the client's models, so a check through it shows that
    // a change went beyond the screen.
    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

TEST_F(StoreRoad, ABoughtGemIsSoldAndBoughtBack) {
    ASSERT_NO_FATAL_FAILURE(open_store());
    auto shop = kz_shop_controller();
    // This pointer belongs to the first store window; the store is closed and reopened further
    // down, and the view has to be fetched again then.
    auto view = shop->shop_view_;
    EXPECT_EQ(view->selected_button_, view->equip_btn_) << "the equipment store first";
    ASSERT_TRUE(client.tap("shop_goods_1"));
    // An unset price compares unequal to the expected text, so the wait lasts until the tapped
    // goods show their price.
    ASSERT_TRUE(client.runUntil([&] { return view->price_text_ == std::optional<std::string>("金币: 25000"); },
                                "the first weapon's price"));
    ASSERT_TRUE(client.screenshot("store"));

    // The gem store's second goods costs 30 gold.
    const int64_t gem = *KzIdConst::resolve("II_YELLOWSTONE02");
    // The baseline for two checks: the purchase and the later buy-back must each end at one more
    // than this.
    const int64_t gems_before = stored().bagCount(own_, gem);
    ASSERT_TRUE(client.tap("shop_tab_stone"));
    // The selected tab and the cell count are awaited together, so the next tap does not land on
    // goods left from the equipment tab.
    ASSERT_TRUE(client.runUntil([&] { return view->selected_button_ == view->stone_btn_ && view->cells_.size() == 10; },
                                "the gem store"));
    client.runFor(0.2);
    ASSERT_TRUE(client.tap("shop_goods_2"));
    // The price confirms that the second goods is the selected one before the buy button acts on
    // the selection.
    ASSERT_TRUE(client.runUntil([&] { return view->price_text_ == std::optional<std::string>("元宝: 30"); },
                                "the gem's price"));
    ASSERT_TRUE(client.tap("shop_buy"));
    ASSERT_TRUE(client.runUntil([&] { return cell_of(gem) != 0; }, "the gem in the bag"));
    EXPECT_EQ(stored().bagCount(own_, gem), gems_before + 1);
    // The seeded 500 less the price of 30 leaves 470 in the server's store.
    EXPECT_EQ(stored().roleValue(own_, "gold"), 500 - 30);
    ASSERT_TRUE(client.tap("shop_close"));
    ASSERT_TRUE(client.runUntil([&] { return !shop->shop_view_; }, "the store closed"));

    // Sold from its bag tip.
    const int64_t silver_before = stored().silver(own_);
    auto figure = kz_figure_controller();
    ASSERT_TRUE(client.tap("人物背包"));
    ASSERT_TRUE(client.runUntil(
        [&] { return figure->figure_view_ && figure->figure_view_->bag_layer_ && figure->figure_view_->bag_layer_->is_laid_out(); },
        "the bag"));
    // The cell is looked up only now because its number forms the node's name: a gem in cell 7 is
    // tapped as "bag_cell_7".
    const int cell = cell_of(gem);
    ASSERT_TRUE(client.tap("bag_cell_" + std::to_string(cell)));
    ASSERT_TRUE(client.runUntil([&] { return client.find("tips_action_出售") != nullptr; }, "the gem's tip"));
    ASSERT_TRUE(client.tap("tips_action_出售"));
    // The tip's sell action only raises a question; the gem leaves the bag after the confirmation.
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the sale's question"));
    ASSERT_TRUE(client.tapCaption("确定"));
    ASSERT_TRUE(client.runUntil([&] { return cell_of(gem) == 0; }, "the gem sold"));
    // Only a rise is required here; the exact sum is pinned down later, when buying back must
    // restore the earlier amount.
    EXPECT_GT(stored().silver(own_), silver_before);
    ASSERT_TRUE(client.tap("figure_close"));
    ASSERT_TRUE(client.runUntil([&] { return !figure->figure_view_; }, "the sheet closed"));

    // Bought back.
    ASSERT_NO_FATAL_FAILURE(open_store());
    // The reopened store has its own view, so the pointer from the first opening is replaced.
    view = shop->shop_view_;
    ASSERT_TRUE(client.tap("shop_tab_buyback"));
    // One sale was made, so exactly one cell is expected on this tab.
    ASSERT_TRUE(client.runUntil([&] { return view->is_buyback_tab() && view->cells_.size() == 1; }, "the sold gem"));
    client.runFor(0.2);
    ASSERT_TRUE(client.tap("shop_goods_1"));
    ASSERT_TRUE(client.tap("shop_buy"));
    // Both halves of the exchange are awaited: the gem is in the bag again and the buy-back list
    // is empty.
    ASSERT_TRUE(client.runUntil([&] { return cell_of(gem) != 0 && view->cells_.empty(); }, "the gem back"));
    // Equality means that buying back costs just what the sale brought in.
    EXPECT_EQ(stored().silver(own_), silver_before);
    EXPECT_EQ(stored().bagCount(own_, gem), gems_before + 1);
}

TEST_F(StoreRoad, TheTreasureTabSpinsTheRing) {
    // The name can be resolved here because the client is running; the seeding in SetUp comes
    // before that and uses the literal kFirstToken.
    const int64_t token = *KzIdConst::resolve("II_DAOJU_XUNBAOFU_01");
    auto ui = hud();
    ASSERT_TRUE(ui && ui->top_ui_button_ && ui->top_ui_button_->button("yyactivity"));
    client.tapAt(on_screen(*ui->top_ui_button_->button("yyactivity")),
                 *ui->top_ui_button_->button("yyactivity"));
    auto activity = kz_activity_controller();
    ASSERT_TRUE(client.runUntil([&] { return activity && activity->activity_view_; }, "the activity window"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("viptreasure_button_"));
    auto treasure = kz_vip_treasure_controller();
    ASSERT_TRUE(client.runUntil(
        [&] {
            // The order matters: each pointer is tested before the next call goes through it, and
            // the item list is asked for last, once the model exists.
            return treasure && treasure->view_ && treasure->view_->built() && treasure->get_model() &&
                   treasure->get_model()->get_item_list(1);
        },
        "the treasure rings"));
    auto view = treasure->view_;
    client.runFor(0.5);
    const int64_t tokens = treasure->get_model()->get_xunbaofu_num(1);
    EXPECT_EQ(tokens, 2);
    ASSERT_TRUE(client.tap("treasure_search"));
    // The start is awaited first; otherwise the next wait, for a ring that is not spinning, could
    // be met before the spin begins.
    ASSERT_TRUE(client.runUntil([&] { return view->spinning(); }, "the spin"));
    ASSERT_TRUE(client.runUntil([&] { return !view->spinning(); }, "the spin's end", 20));
    EXPECT_FALSE(view->btn_lock_);
    // The client's count and the server's stored count are checked separately; both must have gone
    // from 2 to 1.
    EXPECT_EQ(treasure->get_model()->get_xunbaofu_num(1), tokens - 1);
    EXPECT_EQ(stored().bagCount(own_, token), tokens - 1);
    // The role is new, so its one spin is the only record.
    EXPECT_EQ(treasure->get_model()->my_record_list_.size(), 1u);
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("vip-treasure"));
}

}  // namespace
