// The store window: the goods grid built over frames, the detail panel's price, purchase count
// and attribute lines for the goods of the real store lists, the purchase and buy-back
// buttons, the buy-back replies and the sold-item list, and a sale from the bag.
#include <algorithm>
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Shop/KzGoodsButton.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "src/legacy/Shop/KzShopView.hpp"
#include "src/legacy/Tips/KzBagTips.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// Runs the shop controller, its model and an open window together, without a real server. Requests
// are read back from captured packets, while replies are written by hand and passed straight to
// the controller's handlers. A reply changes the model's buy-back list first, and the grid follows
// only when the buy-back tab is showing. Requests arrive some time after the call, so tests wait
// for them with until, and the grid grows over several frames, so tests settle before counting
// cells. The window belongs to the controller and is gone after close.
class Store : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        for (const char* f : {"frameui_goods_bg", "frameui_goods_selected", "frameui_tab_01", "frameui_tab_02",
                              "frameui_close", "frameui_normalbutton"})
            blank_frame(f, 200, 80);
        // The members have to exist before the two accessors below fetch them. If either is
        // missing, the fatal assert in SetUp keeps the test body from running on a null pointer.
        KzSession::make_members({KzShopMng::MEMBER, KzShopController::MEMBER});
        shop = kz_shop_controller();
        mng = kz_shop_mng();
        ASSERT_TRUE(shop && mng);
    }
    // Choosing the tab starts the grid build, and the settle afterwards lets it finish, so callers
    // may index cells_ at once. The result is null when the controller made no window, hence the
    // ASSERT_TRUE after each call.
    std::shared_ptr<KzShopView> open(const std::string& tab) {
        shop->open_shop();
        auto view = shop->shop_view_;
        if (view) view->config_goods(tab);
        settle(5);
        return view;
    }
    // Collects the texts of the alerts now on the top layer, skipping its other children. Earlier
    // alerts stay there, so within one test the counts add up: 1, 2, then 3 in the buying test.
    // The label's optional text is dereferenced, so an alert has to have its text set.
    std::vector<std::string> alerts() const {
        std::vector<std::string> out;
        auto layers = kz_layer_mng();
        auto top = layers ? layers->layer_top_ : nullptr;
        if (!top) return out;
        for (const auto& [raw, child] : top->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) out.push_back(*a->msg_label_->get_string());
        return out;
    }
    // Writes the reply as a count, then for each record one slot byte and the item block. The slot
    // is cut to 8 bits, so it must stay within 0 to 255. An empty vector sends just the count 0,
    // which empties the model's list.
    void sold_list(const std::vector<std::pair<int, KzItemVoPtr>>& records) {
        deliver(*shop, &KzShopController::on_get_sold_itemlist, ST_NPCSHOP_GET_SOLD_ITEMLIST, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(records.size()));
            for (const auto& [slot, item] : records) {
                p.writeUbyte(static_cast<uint8_t>(slot));
                write_item_block(p, *item);
            }
        });
    }
    // Result 0 means the item was bought back; the tests use 1 for a refusal. The slot is the one
    // sent with the list, not a position in the grid.
    void bought_back(int result, int slot) {
        deliver(*shop, &KzShopController::on_npc_buy_back_item, ST_NPCSHOP_BUYBACK_ITEM, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(result));
            p.writeUbyte(static_cast<uint8_t>(slot));
        });
    }

    std::shared_ptr<KzShopController> shop;
    std::shared_ptr<KzShopMng> mng;
};

// With two goods to a row, 25 goods need 12 full rows and a half one, so 13. The build pauses
// before goods 12 and 24, which splits it into runs of 11, 12 and 2 cells: 11, 23 and 25 after
// three frames.
TEST_F(Store, TwentyFiveGoodsMakeThirteenRowsBuiltOverFrames) {
    KzGoodsList list;
    for (int i = 1; i <= 25; ++i) KzShopMng::add_item(list, record(item_id("II_YELLOWSTONE01"), i));
    const auto layout = KzShopView::layout_of(list);
    EXPECT_EQ(layout.rows, 13);
    EXPECT_EQ(layout.waits_before, (std::vector<int>{12, 24}));

    auto view = open("装备商店");
    ASSERT_TRUE(view);
    view->update_items(list);
    // These 10 cells still belong to the equipment store's own grid, which update_items leaves in
    // place until a frame passes.
    EXPECT_EQ(view->cells_.size(), 10u) << "the build starts on the next frame";
    driver.step(0.016);
    EXPECT_EQ(view->cells_.size(), 11u) << "a frame's wait before goods 12";
    driver.step(0.016);
    EXPECT_EQ(view->cells_.size(), 23u) << "and before goods 24";
    driver.step(0.016);
    ASSERT_EQ(view->cells_.size(), 25u);
    // Two columns, row by row.
    EXPECT_EQ(view->cells_[0]->get_point_positionY(), view->cells_[1]->get_point_positionY());
    EXPECT_LT(view->cells_[0]->get_point_positionX(), view->cells_[1]->get_point_positionX());
    EXPECT_GT(view->cells_[1]->get_point_positionY(), view->cells_[2]->get_point_positionY());
}

TEST_F(Store, TheDetailPanelShowsTheFirstPriceThatAppliesAndThePurchaseCount) {
    struct Case {
        const char* tab;
        size_t cell;  // from 1
        const char* price;
        const char* times;
    };
    // The cases cover four price labels, and both the unlimited text and a numbered limit. Cells
    // count from 1, so case 9 reads cells_[8].
    for (const Case& c : {Case{"装备商店", 1, "金币: 25000", "无限"}, Case{"装备商店", 9, "元宝: 200", "无限"},
                          Case{"装备商店", 10, "礼券: 300", "无限"}, Case{"跨服商店", 1, "神丹: 100", "5 次"},
                          Case{"宝石商店", 2, "元宝: 30", "10 次"}}) {
        auto view = open(c.tab);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->buy_times_->get_string(), "无限") << "before any goods is chosen";
        ASSERT_GE(view->cells_.size(), c.cell) << c.tab;
        view->choose(view->cells_[c.cell - 1]);
        EXPECT_EQ(view->price_text_, c.price) << c.tab << " " << c.cell;
        EXPECT_EQ(view->buy_times_->get_string(), c.times) << c.tab << " " << c.cell;
        // Closing drops the window, so the next case opens a new one with no goods chosen and the
        // default count text can be checked again.
        view->close();
    }
    KzPropStoreRow zero;
    // A limit of zero is a real limit and prints as a number; it must not be taken for the
    // unlimited text.
    zero.BuyTimes = 0;
    EXPECT_EQ(KzShopView::buy_times_text(zero), "0 次");
}

TEST_F(Store, StoreEquipmentShowsLevelOneAndItsBaseValue) {
    auto view = open("装备商店");
    ASSERT_TRUE(view && !view->cells_.empty());
    const auto& goods = *view->cells_[0]->get_itemVo();
    const auto lines = KzShopView::attr_lines(goods);
    // Guards the reads of lines[0] to lines[3] below, where a shorter list would be read past its
    // end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1级");
    EXPECT_EQ(lines[1], "等级需求" + std::to_string(propItem().get(goods.id_)->NeedLevel));
    // rfind with start position 0 can match at the very beginning only, so this tests the prefix
    // and leaves the profession itself open.
    EXPECT_EQ(lines[2].rfind("职业需求: ", 0), 0u);
    const auto effects = KzBagTips::equip_attr_lines(goods);
    ASSERT_FALSE(effects.empty());
    // The expected value comes from the bag tips for the same item, so both displays have to agree
    // on it. A search is used because the line holds more than the bare number.
    EXPECT_NE(lines[3].find(effects.front().value), std::string::npos) << lines[3];
    // A gem: its attribute and where it goes.
    const auto gem = KzShopView::attr_lines(*record(item_id("II_YELLOWSTONE01"), 1));
    ASSERT_EQ(gem.size(), 2u);
    EXPECT_EQ(gem[1], "可镶嵌于装备");
}

TEST_F(Store, BuyingSendsTheStoreAndGoodsAndBuyBackClearsTheChoice) {
    auto view = open("跨服商店");
    ASSERT_TRUE(view && !view->cells_.empty());
    view->buy();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"请选择要购买的商品！"}));
    view->choose(view->cells_[0]);
    view->buy();
    view->buy();
    // Two requests from one choice show that a store purchase keeps the goods selected, unlike a
    // buy-back, which clears it.
    ASSERT_TRUE(until([&] { return capture.count(PT_STORE_BUY) == 2; })) << "the choice stays";
    auto sent = capture.last(PT_STORE_BUY);
    // Reads follow the packet's order: the store's number first, then the goods'. Swapping them
    // would compare the wrong fields.
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(KzShopMng::S_KUAFU));
    EXPECT_EQ(sent->readUint(), 41u);

    // The buy-back tab asks the server; the previous grid stays until the list comes.
    view->config_goods("回购商店");
    ASSERT_TRUE(until([&] { return capture.count(PT_NPCSHOP_GET_SOLD_ITEMLIST) == 1; }));
    EXPECT_EQ(view->cells_.size(), 3u);
    // The stones are built with numbers 7 and 9 but sent under slots 2 and 5. The slot has to win,
    // since it is what a buy-back request sends.
    sold_list({{2, record(item_id("II_YELLOWSTONE01"), 7, 3)}, {5, record(item_id("II_DIAMOND01"), 9, 1)}});
    settle(3);
    ASSERT_EQ(view->cells_.size(), 2u);
    EXPECT_TRUE(mng->buyback_items_.loaded);
    EXPECT_EQ(mng->buyback_items_.items.at(5)->index_, 5) << "keyed by the buy-back slot";
    view->buy();
    EXPECT_EQ(alerts().size(), 2u) << "nothing chosen on the new tab";
    // The second cell holds slot 5, so the request must carry 5 and not the cell's position.
    view->choose(view->cells_[1]);
    view->buy();
    ASSERT_TRUE(until([&] { return capture.count(PT_NPCSHOP_BUYBACK_ITEM) == 1; }));
    EXPECT_EQ(capture.last(PT_NPCSHOP_BUYBACK_ITEM)->readUbyte(), 5u) << "the slot as a byte";
    view->buy();
    EXPECT_EQ(alerts().size(), 3u) << "the choice was cleared";

    // A refused buy-back keeps the record; a done one removes it and rebuilds the grid.
    bought_back(1, 5);
    {
        // The top layer keeps its children in no particular order: look for the text.
        const auto shown = alerts();
        // Three alerts from the earlier steps are still on the layer, so the refusal's text is
        // counted on its own.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("购买失败！")), 1);
    }
    EXPECT_EQ(mng->buyback_items_.items.size(), 2u);
    bought_back(0, 5);
    settle(3);
    EXPECT_EQ(mng->buyback_items_.items.size(), 1u);
    EXPECT_EQ(view->cells_.size(), 1u);
}

TEST_F(Store, RepliesOffTheBuyBackTabOnlyChangeTheList) {
    auto view = open("回购商店");
    ASSERT_TRUE(view);
    // Leaves the buy-back tab before its list has come, so the reply below arrives late. Redrawing
    // by mistake would show: the list has 2 records, the gem store 10 cells.
    view->config_goods("宝石商店");
    settle(3);
    const size_t stones = view->cells_.size();
    ASSERT_EQ(stones, 10u);
    sold_list({{1, record(item_id("II_YELLOWSTONE01"), 7, 3)}, {2, record(item_id("II_DIAMOND01"), 9, 1)}});
    settle(3);
    EXPECT_EQ(mng->buyback_items_.items.size(), 2u);
    EXPECT_EQ(view->cells_.size(), stones);
    bought_back(0, 1);
    settle(3);
    EXPECT_EQ(mng->buyback_items_.items.size(), 1u);
    EXPECT_EQ(view->cells_.size(), stones);
    // A tab text that is none of the four changes nothing.
    view->config_goods("杂货商店");
    EXPECT_EQ(view->selected_button_, view->stone_btn_);
    // A closed window is forgotten; replies then only fill the list.
    view->close();
    EXPECT_FALSE(shop->shop_view_);
    // One record was left after the buy-back of slot 1, so an empty map here proves that the reply
    // replaced the list with no window open.
    sold_list({});
    EXPECT_TRUE(mng->buyback_items_.items.empty());
}

// The flag is set by hand, as no list was fetched. The sale clears it within the call, before any
// server reply, while the packet is waited for.
TEST_F(Store, ASaleSendsTheCellAndMarksTheBuyBackListStale) {
    mng->buyback_items_.loaded = true;
    shop->sell_item(7);
    EXPECT_FALSE(mng->buyback_items_.loaded);
    ASSERT_TRUE(until([&] { return capture.count(PT_NPCSHOP_SELL) == 1; }));
    EXPECT_EQ(capture.last(PT_NPCSHOP_SELL)->readUbyte(), 7u);
}

}  // namespace
}  // namespace growth_test
