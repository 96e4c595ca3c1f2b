// The fate orbs as a player meets them, against the real local game server: a level-50 role
// (which takes the later resource package on entering the town) opens the star chart from the
// HUD, gazes once, merges an experience orb into a graded one by dragging it there, drags the
// grown orb onto the first orbit slot, and buys an orb in the star-stone shop. The server
// keeps every result.
#include <gtest/gtest.h>

#include <memory>

#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Destiny/KzDestiny.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Destiny/KzDestinyMng.hpp"
#include "src/legacy/Destiny/KzDestinyShopView.hpp"
#include "src/legacy/Destiny/KzDestinyView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;
// The container numbers the seeded and counted orbs are filed under: SetUp fills cells 1 to 3 of
// BAG, and the equip step expects the count under ORBIT to become 1.
constexpr int BAG = 1, ORBIT = 2;

// Gives null while the layers are not built yet or the layer under that key has another type, so a
// wait can poll it from the first frame.
std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

// A missing label and a label without a string both read as "", so a comparison fails with a
// readable difference instead of dereferencing null.
std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

// The centre of a node on the screen (its world position is that of its anchor point).
engine::Vec2 on_screen(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

engine::Vec2 point(const LegacyPoint& p) {
    return engine::Vec2(p.x, p.y);
}

int64_t orb_id(const char* name) {
    // The returned table is dropped: the call is there so that the table is loaded before its
    // constant names are looked up. A name that does not resolve yields 0.
    propDestiny();
    return KzIdConst::resolve(name).value_or(0);
}

std::shared_ptr<KzAlert> open_alert() {
    auto layers = kz_layer_mng();
    if (!layers || !layers->layer_top_) return nullptr;
    // Looks at the direct children of the top layer only. An alert already marked as removed can
    // still be listed there, so it is passed over and does not count as open.
    for (const auto& [raw, child] : layers->layer_top_->children())
        if (auto alert = std::dynamic_pointer_cast<KzAlert>(child); alert && !alert->is_removed())
            return alert;
    return nullptr;
}

class Destiny : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is written before the servers start, so they come up with this role already in
        // it. A failed ASSERT in here keeps the test body from running.
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("bajie", "八戒", 1, TOWN, 10, 12);
        seed.starter_items(own_);
        seed.level(own_, 50);
        seed.finished(own_, 60);
        // The silver is the base of the gaze check: 200000 less the 5000 of one gaze leaves
        // 195000.
        seed.money(own_, 200000, 0);
        seed.gold(own_, 500);
        // The 100 is the star stones the chart shows on opening, and the mark above which a gaze
        // counts as having paid in stones.
        seed.gazing(own_, 1, 100);
        // The last argument is the orb's experience: 10 here and 100 on the orb in cell 2, which
        // is why the merged orb must hold 110.
        seed.orb(own_, BAG, 1, orb_id("II_DI_01"), 1, 10);   // 初.太阳
        seed.orb(own_, BAG, 2, orb_id("II_DI_51"), 1, 100);  // an experience orb
        seed.orb(own_, BAG, 3, orb_id("II_DI_02"), 1, 10);   // 初.武曲
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "bajie", TOWN));
        ASSERT_TRUE(e2e::takeLaterPackage(client));
        // Being in the city scene is not enough: the scene's lock must be released and both the
        // HUD and the own figure must exist before the test taps anything.
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto mng = kz_scene_mng();
                auto s = mng ? mng->get_current_scene() : nullptr;
                return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && hud() &&
                       KzLayerMap::current() && KzLayerMap::current()->player_owner_;
            },
            "the town with its HUD", 20));
        client.runFor(1);
    }

    // Opens a new reader on each call, so a value polled in a wait is the server's present one and
    // not an earlier snapshot.
    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    // Members are destroyed in reverse order, so the client goes away before the servers it talks
    // to.
    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
};

// The steps build on each other and cannot be reordered: the merge empties cell 2 and grows the
// orb in cell 1, and the equip step then drags that same orb out of cell 1.
TEST_F(Destiny, TheChartGazesMergesEquipsAndBuysOnTheServer) {
    auto ui = hud();
    ASSERT_TRUE(ui && ui->bottom_ui_button_);
    auto button = ui->bottom_ui_button_->button("guanxing");
    ASSERT_TRUE(button) << "the star chart's button of the bottom bar";
    client.tapOn(*button);
    auto destiny = kz_destiny_controller();
    auto mng = kz_destiny_mng();
    ASSERT_TRUE(destiny && mng);
    // Waits for two things: buttons for the three seeded orbs, and the role's orbit record, which
    // the slot checks below follow.
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto v = destiny->destiny_view_;
            return v && v->bag_button_list_.size() == 3 && mng->orbit_of(own_) != nullptr;
        },
        "the chart with the bag and the orbit"));
    auto view = destiny->destiny_view_;
    EXPECT_FALSE(view->is_banned_.at(1)) << "level 50 opens slot 1";
    EXPECT_TRUE(view->is_banned_.at(2));
    EXPECT_EQ(text_of(view->destiny_fragment_ttf_), "100");
    EXPECT_EQ(text_of(view->destiny_ttf_), "星魂：0");
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("destiny-chart"));
    // The money icons are drawn large enough for their glyphs to read.
    EXPECT_EQ(client.picturesLowerThan({"frameui_silver", "frameui_gold"}, 20), "");

    // Gaze once at stage 1 (5000 silver): an orb into cell 4, or star stones.
    ASSERT_TRUE(view->gaze_buttons_.at(1)->get_enable());
    client.tapOn(*view->gaze_buttons_.at(1));
    ASSERT_TRUE(client.runUntil([&] { return stored().silver(own_) == 195000; }, "the gaze paid"));
    // The payment seen above is the server's record; this waits for the client's own copy. Either
    // outcome ends it: a fourth orb in the bag, or more than 100 star stones.
    ASSERT_TRUE(
        client.runUntil([&] { return mng->destiny_bag_list_.size() == 4 || mng->destiny_fragment_ > 100; },
                        "the gaze's result"));
    // The gaze leaves either 4 orbs or 3, so the count is read here and the merge is checked
    // against it: 4 becomes 3, or 3 becomes 2.
    const int64_t bag_after_gaze = stored().orbCount(own_, BAG);

    // Merge: the experience orb of cell 2 dragged onto 初.太阳 in cell 1.
    const auto cell1 = point(KzDestinyView::cell_center(1)), cell2 = point(KzDestinyView::cell_center(2));
    // The press starts on cell 2, moves through a point halfway across at the height of cell 1,
    // and is released on cell 1.
    client.tapAt(cell2, *view->bag_button_list_.at(2),
                 {engine::Vec2((cell1.x + cell2.x) / 2, cell1.y), cell1});
    ASSERT_TRUE(client.runUntil([&] { return open_alert() != nullptr; }, "the merge question"));
    auto question = open_alert();
    EXPECT_EQ(text_of(question->msg_label_), "初.太阳 将吞噬 经验星魂1 ?");
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("destiny-merge"));
    client.tapOn(*question->ok_button_);
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto it = mng->destiny_bag_list_.find(1);
            // The entry of cell 1 is compared with end() before it is read, since the bag may lack
            // it on some frame of the wait. The sum is 10 + 100 = 110.
            return !mng->destiny_bag_list_.count(2) && it != mng->destiny_bag_list_.end() &&
                   it->second->exp_ == 110;
        },
        "the merged orb in cell 1"));
    EXPECT_EQ(stored().orbCount(own_, BAG), bag_after_gaze - 1);
    ASSERT_TRUE(view->bag_button_list_.count(1));
    EXPECT_FALSE(view->bag_button_list_.count(2));
    // The drag state must be back at idle here, because the next step begins another drag on the
    // same view.
    EXPECT_EQ(view->touch_stage_lock_, KzDestinyView::DRAG_IDLE);

    // Equip: the grown orb dragged onto the first orbit slot.
    const auto slot1 = point(KzDestinyView::slot_center(1));
    client.tapAt(cell1, *view->bag_button_list_.at(1),
                 {engine::Vec2((cell1.x + slot1.x) / 2, (cell1.y + slot1.y) / 2), slot1});
    ASSERT_TRUE(client.runUntil([&] { return view->equip_button_list_.count(1) == 1; }, "the orb on slot 1"));
    // The chart opened with 0 in this label; the one orb now worn makes it 1.
    EXPECT_EQ(text_of(view->destiny_ttf_), "星魂：1");
    EXPECT_EQ(stored().orbCount(own_, ORBIT), 1);
    EXPECT_FALSE(view->bag_button_list_.count(1));
    client.runFor(0.3);

    // The star-stone shop: goods 61 (初.太阳 for 25 star stones).
    client.tapOn(*view->shop_btn_);
    ASSERT_TRUE(client.runUntil(
        [&] { return view->destiny_shop_view_ && view->destiny_shop_view_->cells_.size() == 10; },
        "the shop"));
    auto shop = view->destiny_shop_view_;
    // Read from the server instead of assumed to be 100, since the gaze may have added stones. The
    // label and the price check both build on this number.
    const int64_t stones = stored().fragments(own_);
    EXPECT_EQ(text_of(shop->destiny_fragment_ttf_), "星石：" + std::to_string(stones));
    // The shop's cells count from 0, unlike the bag's cells and the orbit slots, which count from
    // 1.
    client.tapOn(*shop->cells_.at(0));
    ASSERT_TRUE(
        client.runUntil([&] { return shop->selected_item_ == shop->cells_.at(0); }, "the good chosen"));
    EXPECT_EQ(text_of(shop->item_name_label_), "初.太阳");
    // Counted afresh because equipping has just taken an orb out of the bag.
    const int64_t bag_before = stored().orbCount(own_, BAG);
    ASSERT_TRUE(client.tap("destiny_shop_buy"));
    // With 100 stones in hand the purchase must leave 75 at the server; the client's own number is
    // awaited separately below.
    ASSERT_TRUE(client.runUntil([&] { return stored().fragments(own_) == stones - 25; }, "the purchase"));
    EXPECT_EQ(stored().orbCount(own_, BAG), bag_before + 1);
    ASSERT_TRUE(
        client.runUntil([&] { return mng->destiny_fragment_ == stones - 25; }, "the new star stones"));
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("destiny-shop"));

    ASSERT_TRUE(client.tap("destiny_shop_close"));
    // The local pointers keep the closed windows alive, so closing shows in the owner's pointer
    // becoming null. The shop goes first, as it belongs to the chart.
    ASSERT_TRUE(client.runUntil([&] { return !view->destiny_shop_view_; }, "the shop closed"));
    ASSERT_TRUE(client.tap("destiny_close"));
    ASSERT_TRUE(client.runUntil([&] { return !destiny->destiny_view_; }, "the chart closed"));
}

}  // namespace
