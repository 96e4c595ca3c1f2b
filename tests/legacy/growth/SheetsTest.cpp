// The character sheet, another player's sheet, the combat-power counter and the costume window:
// what they draw from the records and how they follow the item messages.
#include "src/legacy/Controller.hpp"
#include "src/legacy/Dress/KzDressView.hpp"
#include "src/legacy/Figure/KzAtrrView.hpp"
#include "src/legacy/Figure/KzBagView.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Figure/KzGSView.hpp"
#include "src/legacy/Figure/KzInviteView.hpp"
#include "src/legacy/Figure/KzOtherAtrrView.hpp"
#include "src/legacy/Figure/KzOtherFigureView.hpp"
#include "src/legacy/Figure/KzOtherPartnerView.hpp"
#include "src/legacy/Figure/KzPartnerView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// A missing label and a label without text both give "", so a test can compare without checking
// for null first. A count that was blanked on purpose is " " and stays distinguishable from both.
std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

class Sheet : public GrowthTest {
protected:
    // The caller gets a shared pointer of its own. The sheet object therefore outlives close(),
    // and a test can still look into it after the controller has let go.
    std::shared_ptr<KzFigureView> open() {
        figure->open_figure();
        return figure->figure_view_;
    }
    // The bag's cells are built over several frames, so tests run frames until the layout reports
    // its end. Reading locks or labels earlier could find them half made.
    bool laid_out(const std::shared_ptr<KzFigureView>& view) {
        return until([&] { return view->bag_layer_ && view->bag_layer_->is_laid_out(); });
    }
};

// The records and the usable count are put in before the sheet opens, so the first part tests what
// the layout draws. The later messages then test how an open sheet follows changes.
TEST_F(Sheet, OpensOnTheBagAndLocksTheCellsAboveTheUsableCount) {
    const int weapon = item_id("II_EQUIP_WEAPON_QINGFENG_06");
    figure->valid_cell_ = 30;
    figure->get_bag_item_list()[1] = record(11001, 1, 1);
    figure->get_bag_item_list()[2] = record(11001, 2, 2);
    // The same weapon sits in slots 3 and 7, so the missing icon for slot 7 can come only from the
    // slot and not from the item.
    main->equip_list_[3] = record(weapon, 3, 1, true);
    main->equip_list_[7] = record(weapon, 7, 1, true);
    auto view = open();
    ASSERT_TRUE(view && view->bag_layer_ && view->partner_layer_);
    EXPECT_FALSE(view->attr_layer_);
    // The sort button is disabled while the cells are still being laid out and is enabled when
    // that ends. A press in between could rearrange a bag that is half drawn.
    EXPECT_FALSE(view->clear_btn_->get_enable());
    ASSERT_TRUE(laid_out(view));
    EXPECT_TRUE(view->clear_btn_->get_enable());
    auto& bag = *view->bag_layer_;
    // With 30 usable cells, 70 locks starting at cell 31 make a bag of 100.
    EXPECT_EQ(bag.locks_.size(), 70u);
    EXPECT_EQ(bag.locks_.begin()->first, 31);
    // A single item shows a blank instead of a 1; numbers start at 2.
    EXPECT_EQ(text_of(bag.count_labels_[1]), " ");
    EXPECT_EQ(text_of(bag.count_labels_[2]), "2");
    // A slot icon for slot 3, none for slot 7.
    EXPECT_TRUE(view->partner_layer_->equip_button_list_.count(3));
    EXPECT_FALSE(view->partner_layer_->equip_button_list_.count(7));

    // A deletion that leaves one blanks the number; one that leaves none removes the icon.
    auto remove = [&](int cell, int count) {
        deliver(*figure, &KzFigureController::on_delete_item, ST_DELETE_ITEM, [&](korin::Packet& p) {
            p.writeUbyte(1);
            p.writeUbyte(1);
            p.writeUbyte(static_cast<uint8_t>(cell));
            p.writeInt(count);
        });
    };
    remove(2, 1);
    EXPECT_EQ(text_of(bag.count_labels_[2]), " ");
    remove(1, 0);
    EXPECT_FALSE(bag.icons_.count(1));

    // Equipping into the occupied slot: the new piece in the slot, the former in its cell.
    figure->get_bag_item_list()[5] = record(weapon + 1, 5, 1, true);
    // Writing into the map sends no message, so the view is told about the new record by hand.
    // Without this the swap below would start from a cell with no icon.
    view->add_bag_item(figure->get_bag_item_list()[5]);
    // The worn piece is remembered before the message, because the equip handler puts the new
    // record into the same slot. Afterwards the bag layer must hold this very object under cell 5.
    auto former = main->equip_list_[3];
    deliver(*figure, &KzFigureController::on_equip_item, ST_EQUIP_ITEM, [&](korin::Packet& p) {
        p.writeUbyte(1);
        p.writeUint(PARTNER);
        p.writeUbyte(5);
        p.writeUbyte(3);
    });
    ASSERT_TRUE(bag.records_.count(5));
    EXPECT_EQ(bag.records_[5], former);
    EXPECT_TRUE(view->partner_layer_->equip_button_list_.count(3));

    // The sort button asks the server once the layout has ended.
    view->clear_btn_->callback_func_();
    flush();
    EXPECT_EQ(capture.count(PT_ADJUST_ITEM), 1u);
}

// The attribute page does not exist until its tab is pressed once. After that the same page object
// must be reused, and it has to follow changes without being opened again.
TEST_F(Sheet, TheAttributePageIsBuiltAtItsFirstTabAndFollowsTheShownPartner) {
    main->set_critcal_atk(15);
    main->set_melee_atk(120);
    main->set_gs(900);
    auto view = open();
    ASSERT_TRUE(view);
    view->attr_btn_->callback_func_();
    ASSERT_TRUE(view->attr_layer_);
    auto page = view->attr_layer_;
    view->bag_btn_->callback_func_();
    view->attr_btn_->callback_func_();
    EXPECT_EQ(view->attr_layer_, page);  // later taps only switch pages
    // The ten value labels appear over several frames. The comparisons wait for all of them, since
    // operator[] on a label not yet made would give a null pointer and an empty text.
    ASSERT_TRUE(until([&] { return page->value_labels_.size() == 10; }));
    // The critical value is drawn with a percent sign and the melee attack as a bare number. The
    // magic defence was not set here and shows 0 instead of an empty label.
    EXPECT_EQ(text_of(page->value_labels_[KzAttrCode::CRITICAL_ATK]), "15%");
    EXPECT_EQ(text_of(page->value_labels_[KzAttrCode::MELEE_ATK]), "120");
    EXPECT_EQ(text_of(page->value_labels_[KzAttrCode::MAGIC_DEF]), "0");
    // Changes of the shown partner reach the labels; GS of another partner leaves the label.
    main->set_val(KzAttrCode::CRITICAL_ATK, 20);
    EXPECT_EQ(text_of(page->value_labels_[KzAttrCode::CRITICAL_ATK]), "20%");
    EXPECT_EQ(text_of(view->partner_layer_->gs_ttf_), "900");
    // The notification is called directly with another partner's number. The 5 must not reach the
    // label, which belongs to the partner on show.
    view->attr_dispacher(PARTNER + 1, KzAttrCode::GS, 5);
    EXPECT_EQ(text_of(view->partner_layer_->gs_ttf_), "900");
    main->set_val(KzAttrCode::GS, 950);
    EXPECT_EQ(text_of(view->partner_layer_->gs_ttf_), "950");
    // The currency labels follow the own character's silver.
    own->set_val(KzAttrCode::SILVER, 123456);
    EXPECT_EQ(text_of(view->silver_ttf_), " 12.35万");

    // Closing forgets the sheet and its listener.
    view->close();
    EXPECT_FALSE(figure->figure_view_);
    // The listener's id must be gone together with the view, or a later attribute change would
    // still be sent to a closed sheet.
    EXPECT_FALSE(figure->partner_dispacher_id_);
}

TEST_F(Sheet, ClosingWhileTheBagIsLaidOutStopsTheLayout) {
    figure->valid_cell_ = 30;
    auto view = open();
    settle(5);
    // The bag layer is held separately so that it can be examined after the sheet has closed.
    auto bag = view->bag_layer_;
    view->close();
    // The long wait gives any step of the layout that was still scheduled the time to run. Such a
    // step would fill locks_ or report the layout as done.
    settle(200);
    EXPECT_FALSE(bag->is_laid_out());
    EXPECT_TRUE(bag->locks_.empty());
}

// A sheet still open when the program ends goes with its scene: the figure on its partner page
// belongs to the scene it was made in and must not keep it alive.
TEST_F(Sheet, ASheetLeftOpenAtTheEndIsFreedWithItsScene) {
    auto view = open();
    ASSERT_TRUE(view && laid_out(view));
    // The figure on the partner page has to exist here, since it is the object that could hold the
    // scene in a circle. Without it the test would prove nothing.
    ASSERT_TRUE(view->partner_layer_ && view->partner_layer_->figure_);
    // Weak pointers watch both objects without keeping them alive. The scene is checked to be
    // alive first, because an expired pointer at this point would make the final check pass for no
    // reason.
    const std::weak_ptr<KzFigureView> sheet = view;
    const std::weak_ptr<KzNode> scene = kz_scene_mng()->get_current_scene();
    ASSERT_FALSE(scene.expired());
    // The test's own reference has to go before the session ends, or it would keep the sheet alive
    // by itself.
    view.reset();
    shutdown_session();
    EXPECT_TRUE(sheet.expired());
    EXPECT_TRUE(scene.expired());
}

TEST_F(Sheet, AnotherPlayersDetailsOpenTheirSheetOnTheFirstPartnerAndANewAnswerReplacesIt) {
    const int weapon = item_id("II_EQUIP_WEAPON_QINGFENG_06");
    // Builds an answer with two partners, 900 and 901. Only the first gets equipment, one item
    // block per slot. Each count byte must match what follows it: two attribute pairs of code and
    // value, one soul record of four numbers, and the number of item blocks.
    auto details = [&](int job, const std::vector<int>& slots, int vip) {
        deliver(*figure, &KzFigureController::on_other_all_partner, ST_OTHER_ALL_PTN, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(job));
            p.writeUbyte(static_cast<uint8_t>(vip));
            p.writeUint(3);
            p.writeString("天庭");
            p.writeUbyte(2);
            for (int partner = 0; partner < 2; ++partner) {
                p.writeUint(static_cast<uint32_t>(900 + partner));
                p.writeUint(88);
                p.writeString(partner == 0 ? "八戒" : "沙僧");
                p.writeUint(1);
                p.writeUint(2);
                p.writeUbyte(static_cast<uint8_t>(job));
                p.writeUbyte(0);
                p.writeUint(0);
                p.writeUbyte(partner == 0 ? 1 : 0);
                p.writeUbyte(2);
                p.writeUshort(KzAttrCode::CRITICAL_ATK);
                p.writeInt(25);
                p.writeUshort(KzAttrCode::LV);
                p.writeInt(33);
                p.writeUbyte(1);
                for (int f = 0; f < 4; ++f) p.writeUint(static_cast<uint32_t>(f + 1));
                p.writeUbyte(2);
                p.writeUbyte(0);
                p.writeUbyte(static_cast<uint8_t>(partner == 0 ? slots.size() : 0));
                if (partner == 0)
                    for (int slot : slots) write_item_block(p, *record(weapon, slot, 1, true));
            }
        });
    };
    // Four pieces are sent but the page draws three icons, as slot 8 has no place in its grid.
    details(7, {1, 3, 6, 8}, 12);
    auto first = figure->other_details_view_;
    ASSERT_TRUE(first);
    ASSERT_EQ(first->partner_array_.size(), 2u);
    EXPECT_EQ(first->partner_array_[0]->soul_list_.size(), 1u);
    auto& page = *first->partner_layer_;
    EXPECT_EQ(page.curent_partner_id_, 900);
    // The slots are collected in the map's own order and compared with an ascending list.
    std::vector<int> slots;
    for (const auto& [slot, icon] : page.equip_button_list_) slots.push_back(slot);
    EXPECT_EQ(slots, (std::vector<int>{1, 3, 6}));
    // Bottom left, top left and bottom right of the grid.
    EXPECT_LT(page.equip_pos_list_[1].x, page.equip_pos_list_[6].x);
    EXPECT_GT(page.equip_pos_list_[3].y, page.equip_pos_list_[1].y);
    EXPECT_EQ(page.equip_pos_list_[1].y, page.equip_pos_list_[6].y);
    // The level comes from the LV attribute pair in the message.
    EXPECT_EQ(text_of(page.level_ttf_), "LV 33");
    ASSERT_TRUE(page.job_name_);
    ASSERT_TRUE(until([&] { return first->attr_layer_->value_labels_.size() == 10; }));
    EXPECT_EQ(text_of(first->attr_layer_->value_labels_[KzAttrCode::CRITICAL_ATK]), "25%");
    EXPECT_FALSE(first->attr_btn_->get_enable());
    // The tab is drawn selected and grey, turned half a turn with its text upright.
    const auto& tab = *first->attr_btn_;
    ASSERT_TRUE(tab.pic2_ && tab.pic2_->get_is_visible().value_or(false));
    EXPECT_EQ(tab.pic2_->core()->getGLProgram(), KzShaderMng::get_gray_shader());
    EXPECT_EQ(tab.core()->getGLProgram(), KzShaderMng::get_gray_shader());
    // Two points of the label are carried into world space. If its own right and up still point
    // right and up there, the text is upright although the tab is turned. A failed conversion
    // gives two equal points, so the strict comparisons would fail.
    const LegacyPoint left = tab.label_->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const LegacyPoint right = tab.label_->convert_to_world_space({10, 10}).value_or(LegacyPoint{});
    EXPECT_GT(right.x, left.x);
    EXPECT_GT(right.y, left.y);
    const LegacyPoint frame_left = tab.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const LegacyPoint frame_right = tab.convert_to_world_space({10, 0}).value_or(LegacyPoint{});
    EXPECT_LT(frame_right.x, frame_left.x) << "the frame is turned";

    details(5, {}, 0);
    // The test still holds the first view, so its address cannot be reused and the comparison
    // really shows a new object.
    EXPECT_NE(figure->other_details_view_, first);
    EXPECT_TRUE(first->is_removed() || !first->get_parent());
    // With job 5 the page has no job name, while job 7 above had one.
    EXPECT_FALSE(figure->other_details_view_->partner_layer_->job_name_);
}

// The window opens with the last entry chosen, so the button can send at once. The packets show
// which partner number each press used.
TEST_F(GrowthTest, TheRecruitingWindowChoosesTheLastOfferedPartnerAndSendsItsNumber) {
    figure->can_invite_list_ = std::vector<int>{11, 12, 13};
    figure->open_invite_view();
    auto view = figure->invite_view_;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->btn_array_.size(), 3u);
    EXPECT_EQ(view->chosed_partner_, 13);
    EXPECT_TRUE(view->invite_btn_->get_enable());
    view->invite_btn_->callback_func_();
    // choose() takes the position in the list, counted from 1, so choose(1) selects partner 11.
    // What is sent is the partner's number and not the position.
    view->choose(1);
    view->invite_btn_->callback_func_();
    flush();
    auto sent = capture.of(PT_PTN_INVITE);
    ASSERT_EQ(sent.size(), 2u);
    korin::PacketReader first(sent[0]), second(sent[1]);
    EXPECT_EQ(first.readUint(), 13u);
    EXPECT_EQ(second.readUint(), 11u);
    figure->close_invite_view();
    EXPECT_FALSE(figure->invite_view_);

    // No offer: no entry and a disabled button.
    figure->can_invite_list_ = std::vector<int>{};
    figure->open_invite_view();
    EXPECT_TRUE(figure->invite_view_->btn_array_.empty());
    EXPECT_FALSE(figure->invite_view_->invite_btn_->get_enable());
    EXPECT_FALSE(figure->invite_view_->chosed_partner_);
}

// When the number grows, a position rolls by the difference of both numbers after dividing by its
// power of ten and rounding down. From 95 to 102 the units roll 7 lines, the tens 10 - 9 = 1 and
// the hundreds 1 - 0 = 1. A falling number still gets positive distances.
TEST(GSView, RollsEveryShownPositionTowardsTheNewNumber) {
    engine::TestDriver driver;
    // The timers live in one static manager, so those left by another test are cleared first, and
    // this test clears its own at the end.
    KzTimerMng::clear_all_timer();
    struct Case {
        long long from, to;
        int shown;
        std::vector<double> steps;  // roll distance of positions 1.. in lines
    };
    const Case cases[] = {
        {95, 102, 3, {7, 1, 1}},
        {999, 1000, 4, {1, 1, 1, 1}},
        {1000, 40, 2, {40, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        KzGSView counter(60, 20, c.from);
        counter.convert_number(c.to);
        const double h = counter.font_height_;
        for (size_t k = 0; k < c.steps.size(); ++k)
            EXPECT_DOUBLE_EQ(counter.label_list_[k].total_len_, c.steps[k] * h) << "position " << k + 1;
        // Visibility is checked for every position up to MAX_LEN, with no frame run in between.
        // Going from 1000 to 40, the two upper positions must be hidden as soon as the roll is set
        // up.
        for (int k = 1; k <= KzGSView::MAX_LEN; ++k)
            EXPECT_EQ(
                counter.label_list_[static_cast<size_t>(k - 1)].label_->get_is_visible().value_or(false),
                k <= c.shown);
        // The stored number is the target from the start, even though the roll has not moved yet.
        EXPECT_EQ(counter.now_num_, c.to);
    }
    // The same number starts no roll and no wrap check.
    KzGSView counter(60, 20, 500);
    counter.convert_number(500);
    EXPECT_FALSE(counter.timer_);
    KzTimerMng::clear_all_timer();
}

// Opening shows a loading state, and the content follows a frame later. The taps go through the
// driver by position, so they test that each button can really be reached.
TEST_F(GrowthTest, TheCostumeWindowIsCompleteFromTheNextFrameAndItsButtonsSendOneRequestEach) {
    auto dress = kz_dress_controller();
    ASSERT_TRUE(dress && dress->model_);
    dress->open_view();
    auto view = dress->view_;
    ASSERT_TRUE(view && view->load_);
    const size_t before = view->children().size();
    settle(2);
    EXPECT_FALSE(view->load_);
    EXPECT_GT(view->children().size(), before + 20);
    // Each press of a button, a tap where it stands, sends its one request.
    std::map<std::string, std::shared_ptr<KzButton>> buttons;
    for (const auto& [raw, child] : view->children())
        if (auto b = std::dynamic_pointer_cast<KzButton>(child); b && b->get_string())
            buttons[*b->get_string()] = b;
    ASSERT_TRUE(buttons.count("兑换") && buttons.count("升星"));
    // A tap goes to whatever lies on top at that point, so the wait overlay is removed before the
    // buttons are pressed.
    remove_wait_overlay();
    for (const char* caption : {"兑换", "升星", "兑换"}) {
        const LegacyPoint at = buttons[caption]->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x, at.y);
        settle(2);
    }
    flush();
    // Of the three taps, the two on 兑换 account for the two PT_DRESS_UP packets and the one on 升星
    // for PT_DRESS_TAKE_OFF.
    EXPECT_EQ(capture.count(PT_DRESS_UP), 2u);
    EXPECT_EQ(capture.count(PT_DRESS_TAKE_OFF), 1u);
    // Answers change nothing; a scene change closes the window.
    korin::Packet answer(ST_DRESS_UP);
    dress->on_dress_up(answer);
    // release() closes the window but keeps the model, so the controller can open the window again
    // afterwards.
    dress->release();
    EXPECT_FALSE(dress->view_);
    EXPECT_TRUE(dress->model_);
}

}  // namespace
}  // namespace growth_test
