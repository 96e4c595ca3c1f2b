// The VIP treasure hunt: the token count from the bag, the search's two refusals in their
// order, the spin's steps onto a prize (and off the ring), a drawn prize on the model, the
// special prizes, the other players' finds and the own records with their order and cap, and
// the panel fed by the controller.
#include <algorithm>
#include <cmath>

#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureModel.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureView.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// Checks the spin arithmetic on hand-made rings first, then drives the controller, its model and
// the panel with packets written by the fixture. Opening the view creates the model, which the
// other calls work on until release drops it. Tokens are counted from the bag, and a status reply
// fills the pages of twelve cells. A search reply updates the model, and the panel then spins onto
// the cell found. Cells and pages count from 1, while the vectors behind them count from 0.
constexpr int64_t PRIZE_A = 21002, PRIZE_B = 21003;  // two strengthen stones

// Fills a ring with 99999, 3 left each, and puts the prize with 5 left in the listed cells. The
// numbers in at must lie between 1 and MAX_GZ_NUM, because cell - 1 is used as an index without a
// check.
std::vector<KzTreasureCell> ring_with(int64_t prize, std::vector<int> at) {
    std::vector<KzTreasureCell> cells(MAX_GZ_NUM, KzTreasureCell{99999, 3, 1});
    for (int cell : at) cells[static_cast<size_t>(cell - 1)] = {prize, 5, 2};
    return cells;
}

TEST(VipTreasureSpin, ThreeLapsFromCellOneOntoThePrize) {
    auto count = [](const std::vector<KzVipTreasureView::SpinStep>& steps, double seconds) {
        // Step times are floating-point numbers, so they are matched within a tiny margin instead
        // of by equality.
        return std::count_if(steps.begin(), steps.end(), [&](const auto& s) { return std::abs(s.seconds - seconds) < 1e-9; });
    };
    struct Case {
        std::vector<int> cells;  // where the prize lies
        int fast, middle, slow, last;
    };
    // The fast lap covers cells 2 to 12 in 11 steps, the middle lap all 12, and the slow lap runs
    // from cell 1 to the prize. For {5, 9} the first match counts, giving 11 + 12 + 5 = 28 steps.
    // With the prize nowhere, the slow lap runs full and stops on cell 12.
    for (const Case& c : {Case{{1}, 11, 12, 1, 1}, Case{{12}, 11, 12, 12, 12}, Case{{5, 9}, 11, 12, 5, 5},
                          Case{{}, 11, 12, 12, 12}}) {
        const auto ring = ring_with(PRIZE_A, c.cells);
        const auto steps = KzVipTreasureView::spin_plan(&ring, PRIZE_A);
        EXPECT_EQ(count(steps, 0.1), c.fast);
        EXPECT_EQ(count(steps, 0.15), c.middle);
        EXPECT_EQ(count(steps, 0.3), c.slow);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().cell, 2) << "the first step leaves cell 1";
        EXPECT_EQ(steps.back().cell, c.last);
    }
    // No ring at all still ends.
    EXPECT_EQ(KzVipTreasureView::spin_plan(nullptr, PRIZE_A).size(), 35u);
}

TEST(VipTreasureSpin, TheRingRunsClockwiseRoundTheSquare) {
    // The pairs walk the border of a 4 by 4 square. Cells 1, 4, 7 and 10 are its corners, {0, 0},
    // {3, 0}, {3, 3} and {0, 3}, and the four inner places stay unused.
    const std::vector<std::pair<int, int>> slots{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                                 {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};
    for (int cell = 1; cell <= MAX_GZ_NUM; ++cell)
        EXPECT_EQ(KzVipTreasureView::ring_slot(cell), slots[static_cast<size_t>(cell - 1)]) << cell;
}

class VipTreasure : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        blank_frame("frameui_chengsebutton", 120, 50);
        blank_frame("frameui_nextpage", 40, 40);
        KzSession::make_members({KzVipTreasureController::MEMBER});
        treasure = kz_vip_treasure_controller();
        ASSERT_TRUE(treasure);
        // The token ids follow one another, so the token for page n is token1 + n - 1; page 5 uses
        // token1 + 4.
        token1 = item_id("II_DAOJU_XUNBAOFU_01");
    }
    void bag(const std::vector<KzItemVoPtr>& items) { send_list(0, BACKPACK_TYPE_BAG, 30, items); }
    // Writes a leading number, then for each page its own number and three values per cell, 37
    // numbers a page. Pages other than the given one are sent as default cells, because the
    // message always carries the full set. The vector passed in needs MAX_GZ_NUM entries.
    void status(int page, const std::vector<KzTreasureCell>& cells) {
        deliver(*treasure, &KzVipTreasureController::on_treasure_status, ST_VIP_TREASURE_STATUS,
                [&](korin::Packet& p) {
                    p.writeUint(1);
                    for (int n = 1; n <= MAX_VIP_LV; ++n) {
                        p.writeUint(static_cast<uint32_t>(n));
                        for (int k = 0; k < MAX_GZ_NUM; ++k) {
                            const KzTreasureCell c = n == page ? cells[static_cast<size_t>(k)] : KzTreasureCell{};
                            // The order is part of the message: item, number left, then prize
                            // size. Reordering would put one value into another's field.
                            for (int64_t v : {c.itemID, c.remain, c.rewrard_num}) p.writeUint(static_cast<uint32_t>(v));
                        }
                    }
                });
    }
    // An id and count of 0 stand for a search the server refused.
    void drawn(int64_t id, int count) {
        deliver(*treasure, &KzVipTreasureController::on_treasure_search, ST_VIP_TREASURE_SEARCH,
                [&](korin::Packet& p) {
                    p.writeUint(static_cast<uint32_t>(id));
                    p.writeUint(static_cast<uint32_t>(count));
                });
    }
    // The item id is the third number and the finder's name closes the packet; the other numbers
    // are the same for each test.
    void broadcast(int64_t id, const std::string& who) {
        deliver(*treasure, &KzVipTreasureController::on_treasure_boradcast, ST_VIP_TREASURE_BROADCAST,
                [&](korin::Packet& p) {
                    for (uint32_t v : {0u, 1u, static_cast<uint32_t>(id), 1u}) p.writeUint(v);
                    p.writeString(who);
                });
    }
    // Dereferences the table row, so the id must have one. A special id such as 2002 has none and
    // has to go through special_to_itemid first.
    static std::string name_of(int64_t id) { return propItem().get(id)->Name; }

    std::shared_ptr<KzVipTreasureController> treasure;
    int token1 = 0;
};

TEST_F(VipTreasure, TheTokenTestComesBeforeTheVipTest) {
    own->vip_ = 3;
    // Page 1's token lies in two stacks of 1 and 3, so its count has to be their sum, 4. The
    // unrelated stone must not be counted.
    bag({record(token1 + 4, 1, 2), record(token1, 2, 1), record(token1, 3, 3), record(PRIZE_A, 4, 1)});
    auto view = treasure->open_view();
    ASSERT_TRUE(view && treasure->get_model());
    auto* model = treasure->get_model();
    EXPECT_EQ(model->get_xunbaofu_num(1), 4);
    EXPECT_EQ(model->get_xunbaofu_num(5), 2);
    EXPECT_EQ(model->get_xunbaofu_num(2), 0);
    // Page 5 has two tokens, so VIP level 3 alone stops this search. The search of page 2 below is
    // the reverse: level 10 is enough, but no token is there.
    EXPECT_FALSE(treasure->treasure_search(5));
    EXPECT_TRUE(said("需要vip5"));
    EXPECT_EQ(model->get_cur_page(), 5) << "the page tried";
    own->vip_ = 10;
    EXPECT_FALSE(treasure->treasure_search(2));
    EXPECT_TRUE(said("寻宝符不足"));
    EXPECT_TRUE(treasure->treasure_search(1));
    // One packet after three calls, and it names page 1: the two refused searches were stopped
    // locally and sent nothing.
    ASSERT_TRUE(until([&] { return capture.count(PT_VIP_TREASURE_SEARCH) == 1; }));
    EXPECT_EQ(capture.last(PT_VIP_TREASURE_SEARCH)->readUint(), 1u);
    EXPECT_EQ(capture.count(PT_VIP_TREASURE_ENTER), 1u);
    treasure->close_view();
    ASSERT_TRUE(until([&] { return capture.count(PT_VIP_TREASURE_LEAVE) == 1; }));
    treasure->close_view();
    // Packets arrive later than the calls that send them, so the count is read again after a
    // flush; otherwise a second leave packet could be missed.
    flush();
    EXPECT_EQ(capture.count(PT_VIP_TREASURE_LEAVE), 1u) << "only with a panel open";
}

TEST_F(VipTreasure, ADrawTakesATokenAndTheFirstCellHoldingThePrize) {
    bag({record(token1, 1, 3)});
    auto view = treasure->open_view();
    auto* model = treasure->get_model();
    model->set_data_map(1, ring_with(PRIZE_A, {4, 9}));
    // on_search is given no page. The token and the cell are both taken from the current page, so
    // it has to be set first.
    model->set_cur_page(1);
    // The prize lies in cells 4 and 9 and the first one is returned, counted from 1. Its entry is
    // at(3), which drops from 5 to 4, and the tokens go from 3 to 2.
    EXPECT_EQ(model->on_search(PRIZE_A, 2), 4);
    EXPECT_EQ(model->get_item_list(1)->at(3).remain, 4);
    EXPECT_EQ(model->get_item_list(1)->at(8).remain, 5) << "the second cell keeps its count";
    EXPECT_EQ(model->get_xunbaofu_num(1), 2);
    EXPECT_EQ(model->get_my_record(), name_of(PRIZE_A) + " X 2\n");
    // A prize in no cell only takes the token.
    EXPECT_EQ(model->on_search(PRIZE_B, 1), std::nullopt);
    EXPECT_EQ(model->get_xunbaofu_num(1), 1);
    EXPECT_EQ(model->my_record_list_.size(), 1u);
}

TEST_F(VipTreasure, SpecialPrizesShowTheItemOfTheirKind) {
    const int64_t xiuwei = item_id("II_MONEY_XIUWEI");
    // Confirms that 2002 has no item row of its own, without which the substitution below would
    // prove nothing.
    ASSERT_FALSE(propItem().get(2002));
    EXPECT_EQ(KzVipTreasureModel::special_to_itemid(2002), xiuwei);
    EXPECT_EQ(KzVipTreasureModel::special_to_itemid(1003), item_id("II_MONEY_SILVER_1"));
    EXPECT_EQ(KzVipTreasureModel::special_to_itemid(3001), item_id("II_MONEY_TILI"));
    EXPECT_EQ(KzVipTreasureModel::special_to_itemid(PRIZE_A), PRIZE_A);
    // An id that is neither an item nor a known special kind gives no value, so callers have to
    // handle the empty case.
    EXPECT_EQ(KzVipTreasureModel::special_to_itemid(4001), std::nullopt);
    EXPECT_EQ(KzVipTreasureModel::prize_name(2002), name_of(xiuwei));
}

TEST_F(VipTreasure, RecordsKeepTheirOrderAndTheLastTwenty) {
    treasure->open_view();
    auto* model = treasure->get_model();
    // Another player's find; the own character's is ignored.
    broadcast(PRIZE_A, "八戒");
    broadcast(PRIZE_A, "悟空");
    // No item can be shown for 4001, so this find leaves no record either, and one entry remains
    // from the three broadcasts.
    broadcast(4001, "沙僧");
    EXPECT_EQ(model->get_other_record(), "八戒找到了\n" + name_of(PRIZE_A) + "X1\n");
    // The self-record message's first record ends newest.
    deliver(*treasure, &KzVipTreasureController::on_treasure_self_record, ST_VIP_TREASURE_SELF_RECORD,
            [&](korin::Packet& p) {
                p.writeUint(3);
                // The packet lists the newest record first, while the model keeps the oldest
                // first, so the expected list is the reverse. 2002 appears under the name of the
                // item that replaces it.
                for (uint32_t v : {uint32_t(PRIZE_A), 1u, uint32_t(PRIZE_B), 2u, 2002u, 3u}) p.writeUint(v);
            });
    EXPECT_EQ(model->my_record_list_,
              (std::vector<std::string>{name_of(item_id("II_MONEY_XIUWEI")) + " X 3", name_of(PRIZE_B) + " X 2",
                                        name_of(PRIZE_A) + " X 1"}));
    for (int n = 0; n < 20; ++n) model->add_other_record("line " + std::to_string(n));
    ASSERT_EQ(model->other_record_list_.size(), 20u);
    EXPECT_EQ(model->other_record_list_.front(), "line 0") << "the 21st line pushed the oldest out";
    EXPECT_EQ(model->other_record_list_.back(), "line 19");
    // Messages without a model change nothing.
    treasure->release();
    EXPECT_FALSE(treasure->get_model());
    broadcast(PRIZE_A, "八戒");
    drawn(PRIZE_A, 1);
}

TEST_F(VipTreasure, ThePanelShowsTheRingAndSpinsOntoTheDrawnPrize) {
    own->vip_ = 2;
    bag({record(token1 + 1, 1, 2)});
    auto view = treasure->open_view();
    // The operations-activity window shows the panel on the scene, where its actions run.
    kz_scene_mng()->get_current_scene()->add_child(view);
    // The reply comes before the panel is built, so the ring has to be kept in the model until
    // there are cells to show it.
    status(2, ring_with(PRIZE_A, {3}));
    EXPECT_FALSE(view->built()) << "five frames to build";
    settle(8);
    ASSERT_TRUE(view->built());
    EXPECT_EQ(view->xunbaofu_ttf_->get_string(), "级寻宝符 x 0") << "page 1 has no token";
    view->mask_layer_->next_page();
    // Page 2 is the one with both a token and a filled ring. The number is set on the view before
    // show_cur_page, which reads it for the labels and starts the sweep.
    view->cur_page_ = 2;
    view->show_cur_page();
    EXPECT_EQ(view->page_ttf_->get_string(), "2");
    EXPECT_EQ(view->xunbaofu_ttf_->get_string(), "级寻宝符 x 2");
    // The highlight sweeps the ring from cell 1 to 12, each cell taking its prize and count as
    // it passes (out and in by 0.01 s), then fades out in 0.2 s.
    ASSERT_TRUE(view->filling());
    std::vector<int> visited;
    double took = 0;
    // Steps of 0.005 s are finer than the 0.02 s spent on a cell, so none is skipped between
    // samples. The 2 s limit ends the loop if the sweep never does.
    while (view->filling() && took < 2) {
        driver.step(0.005);
        took += 0.005;
        for (int cell = 1; cell <= MAX_GZ_NUM; ++cell) {
            const auto at = view->selected_bg_->get_point_position();
            const auto want = view->cell_position(cell);
            // The view is not asked for its cell; the highlight's position is matched to each
            // cell's within half a unit.
            if (std::abs(at.x - want.x) > 0.5 || std::abs(at.y - want.y) > 0.5) continue;
            if (visited.empty() || visited.back() != cell) visited.push_back(cell);
            // Cells ahead of the highlight still wait for their counts.
            if (cell < MAX_GZ_NUM) {
                // Index cell is the next cell, as the vector counts from 0. A 5 can come from cell
                // 3 alone, the others having 3 left, so it must not show while the highlight is
                // still on cell 2. A label may not exist yet, hence the null test.
                const auto& next = view->item_num_ttf_[static_cast<size_t>(cell)];
                EXPECT_TRUE(!next || next->get_string() != "5")
                    << "cell " << cell + 1 << " before the highlight";
            }
        }
    }
    EXPECT_FALSE(view->filling());
    // With fades of 0.01 s this is 12 x 0.02 + 0.2 = 0.44 s; the margin allows for a few steps of
    // 0.005 s.
    EXPECT_NEAR(took, 12 * 2 * KzVipTreasureView::FILL_FADE + KzVipTreasureView::FILL_END_FADE, 0.03);
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), 1);
    EXPECT_EQ(visited.back(), 12);
    std::string seen;
    for (int cell : visited) seen += std::to_string(cell) + " ";
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << "in ring order: " << seen;
    ASSERT_TRUE(view->selected_bg_->core_);
    EXPECT_EQ(view->selected_bg_->core_->getOpacity(), 0) << "faded out after the sweep";
    EXPECT_EQ(view->item_num_ttf_[2]->get_string(), "5");
    ASSERT_TRUE(view->treasure_btn_);
    view->treasure_btn_->callback_func_();
    // The lock is set with the press, before any reply, and holds until the spin ends or a refusal
    // arrives.
    EXPECT_TRUE(view->btn_lock_);
    ASSERT_TRUE(until([&] { return capture.count(PT_VIP_TREASURE_SEARCH) == 1; }));
    drawn(PRIZE_A, 2);
    EXPECT_TRUE(view->spinning());
    EXPECT_EQ(view->xunbaofu_ttf_->get_string(), "级寻宝符 x 1") << "the token count at once";
    // 11 x 0.1 + 12 x 0.15 + 3 x 0.3 = 3.8 s of game time.
    ASSERT_TRUE(until([&] { return !view->spinning(); }, 10));
    EXPECT_EQ(view->cur_idx_, 3);
    // Cell 3 had 5 left and the draw took one. The label is read after the spin, unlike the token
    // count, which changes as soon as the reply comes.
    EXPECT_EQ(view->item_num_ttf_[2]->get_string(), "4");
    EXPECT_FALSE(view->btn_lock_);
    EXPECT_EQ(view->my_record_ttf_->get_string(), name_of(PRIZE_A) + " X 2\n");

    // A search the server refuses is answered without a prize: the button is free again at
    // once, no token is spent and the ring stays as it is.
    view->treasure_btn_->callback_func_();
    ASSERT_TRUE(view->btn_lock_);
    ASSERT_TRUE(until([&] { return capture.count(PT_VIP_TREASURE_SEARCH) == 2; }));
    drawn(0, 0);
    EXPECT_FALSE(view->btn_lock_);
    EXPECT_FALSE(view->spinning());
    EXPECT_EQ(view->xunbaofu_ttf_->get_string(), "级寻宝符 x 1");
    EXPECT_EQ(view->item_num_ttf_[2]->get_string(), "4");
    EXPECT_EQ(treasure->get_model()->my_record_list_.size(), 1u);
    // One of the two tokens is left, so this press is not stopped for lack of one and locks the
    // button again.
    view->treasure_btn_->callback_func_();
    EXPECT_TRUE(view->btn_lock_) << "and searches again";
}

}  // namespace
}  // namespace growth_test
