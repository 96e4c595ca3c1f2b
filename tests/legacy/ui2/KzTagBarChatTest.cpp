/*
 * Pins the layout and selection rules of the tab bar and the sizing, placing and touch rules of a
 * chat line, on the headless stage from Ui2Fixture. The fixture constructors file the sprite
 * frames in memory before a test builds a widget, and the expected tab positions follow from those
 * frame sizes. Tests then drive the widgets directly or through simulated taps, and read public
 * members such as btn_list_ and text_bg_ to see the result. Card requests leave the chat line
 * through an upcall, which a test replaces with a recorder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"

namespace {

class KzTagBarTest : public Ui2Fixture {
protected:
    // The base constructor empties the frame cache, so the frames have to be filed here, after it
    // has run. Widths of 100 and heights of 120 set the pitches expected below: 105 along a row
    // and 126 down a column.
    KzTagBarTest() {
        frame("frameui_tab_01", 100, 40);
        frame("frameui_tab_02", 100, 40);
        frame("frameui_tab_vertical_01", 50, 120);
        frame("frameui_tab_vertical_02", 50, 120);
    }
    // Relies on btn_list_ iterating in ascending tag order, so the positions come out in the order
    // in which the tabs were added.
    static std::vector<double> xs(const KzTagBar& bar) {
        std::vector<double> out;
        for (const auto& [tag, button] : bar.btn_list_) out.push_back(button->get_point_positionX());
        return out;
    }
    std::shared_ptr<KzNode> view() {
        auto v = std::make_shared<KzNode>();
        v->core_ = engine::Node::create();
        return v;
    }
};

TEST_F(KzTagBarTest, LaysTabsOutCentredLeftAlignedOrInAColumn) {
    // With a pitch of 105, four tabs span 3 * 105 = 315 between the outer centres, so a centred
    // row runs from -157.5 to 157.5. A fifth tab widens the span to 420 and the row then starts at
    // -210.
    auto row = std::make_shared<KzTagBar>();
    const LegacyPoint own_anchor = *row->get_anchor_point();
    for (const char* t : {"a", "b", "c", "d"}) row->add_tag(t);
    EXPECT_EQ(xs(*row), (std::vector<double>{-157.5, -52.5, 52.5, 157.5}));
    row->add_tag("e");  // a fifth tab moves the first four
    EXPECT_EQ(xs(*row), (std::vector<double>{-210, -105, 0, 105, 210}));
    // Anchor x 0 puts the first tab's centre on the bar's origin and lets the row grow to the
    // right. The bar keeps this value for its layout only.
    row->set_anchor_point(0, 0.5);
    EXPECT_EQ(xs(*row), (std::vector<double>{0, 105, 210, 315, 420}));
    EXPECT_EQ(*row->get_anchor_point(), own_anchor);  // the node's own anchor is untouched

    auto column = std::make_shared<KzTagBar>(std::nullopt, std::nullopt, true);
    column->add_tag("x");
    column->add_tag("y");
    // Tags count from 1, so key 1 is the first tab. A column hangs downwards from its first tab,
    // which stays at 0.
    EXPECT_DOUBLE_EQ(column->btn_list_[1]->get_point_positionY(), 0);
    EXPECT_DOUBLE_EQ(column->btn_list_[2]->get_point_positionY(), -126);
    EXPECT_EQ(column->pic_str1_, "frameui_tab_vertical_01");
}

TEST_F(KzTagBarTest, FirstSelectionLoadsLaterOnesShow) {
    auto bar = std::make_shared<KzTagBar>();
    std::vector<std::string> calls;
    auto v1 = view(), v2 = view();
    bar->add_tag(
        "one", v1, [&](int t) { calls.push_back("load" + std::to_string(t)); },
        [&](int t) { calls.push_back("show" + std::to_string(t)); });
    bar->add_tag(
        "two", v2, [&](int t) { calls.push_back("load" + std::to_string(t)); },
        [&](int t) { calls.push_back("show" + std::to_string(t)); });
    bar->add_tag("bare");
    // Adding tabs selects none of them: tag 0 means no selection, and no load function has run
    // yet.
    EXPECT_EQ(bar->get_cur_tag(), 0);

    bar->set_select(1);
    bar->set_select(1);  // already selected: nothing
    bar->set_select("two");
    bar->set_select(1);
    // The first visit to a tab calls only its load function and a later visit only its show
    // function. Returning to tab 1 therefore adds show1, while selecting it twice in a row adds
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"load1", "load2", "show1"}));
    EXPECT_TRUE(*v1->get_is_visible());
    EXPECT_FALSE(*v2->get_is_visible());
    EXPECT_TRUE(bar->btn_list_[1]->pic2_->get_is_visible().value());
    EXPECT_FALSE(bar->btn_list_[2]->pic2_->get_is_visible().value());

    bar->set_select(3);  // no view of its own: every view hidden
    EXPECT_FALSE(*v1->get_is_visible());
    EXPECT_FALSE(*v2->get_is_visible());
    EXPECT_EQ(bar->get_cur_tag(), 3);
    EXPECT_EQ(calls.size(), 3u);

    engine::LogCapture log;
    bar->set_select("nope");
    // An unknown number is refused like an unknown name: the current tab stays at 3.
    bar->set_select(9);
    EXPECT_TRUE(log.contains("tag nope not exist"));
    EXPECT_EQ(bar->get_cur_tag(), 3);
}

TEST_F(KzTagBarTest, ALoadFunctionMaySelectAnotherTab) {
    auto bar = std::make_shared<KzTagBar>();
    int first_loads = 0;
    bar->add_tag("first", nullptr, [&](int) { ++first_loads; });
    // The nested call happens while tab 2 is still being selected. The outer selection must not
    // put the current tag back to 2 after the load function returns, yet tab 2 still counts as
    // loaded. The lambda captures bar by reference, because a copied shared_ptr stored inside the
    // bar would make it own itself.
    bar->add_tag("second", nullptr, [&](int) { bar->set_select(1); });
    bar->set_select(2);
    EXPECT_EQ(bar->get_cur_tag(), 1);
    EXPECT_EQ(first_loads, 1);
    EXPECT_TRUE(bar->is_loaded_[2]);
}

TEST_F(KzTagBarTest, TappingATabSelectsIt) {
    auto bar = std::make_shared<KzTagBar>();
    bar->set_position(500, 300);
    bar->add_tag("a");
    bar->add_tag("b");
    show(bar);
    // Two centred tabs stand 52.5 to either side of the bar's x of 500, so the second centre is at
    // 552.5.
    driver.tap(552, 300);  // the second tab's centre
    EXPECT_EQ(bar->get_cur_tag(), 2);
}

// ---- chat lines ----

class KzChatTextTest : public Ui2Fixture {
protected:
    KzChatTextTest() { frame("frameui_new_bg2_blue", 30, 30); }
    // The player name is fixed because the card test recognises the sender by it.
    static std::shared_ptr<KzChatMsgModel> model(const std::string& text, bool own = false, int vip = 0) {
        auto m = std::make_shared<KzChatMsgModel>();
        m->msg_ = text;
        m->is_owner_ = own;
        m->vip_ = vip;
        m->player_name_ = "悟空";
        return m;
    }
};

TEST_F(KzChatTextTest, BubbleIsSizedFromTheTextsHalfWidthUnits) {
    std::string sixty_one;
    for (int i = 0; i < 61; ++i) sixty_one += "中";
    struct Case {
        std::string text;
        double font, max;
        int units, lines;
        double height, width;
    };
    // Latin letters count one unit and Chinese characters two, each unit being half a font size
    // wide. For "ab中" that is 4 * 13 = 52 points, plus 40 of margin: 92. The 61 characters need
    // 122 * 11 = 1342 points, just over two lines of 668, hence three lines. Height is (lines + 1)
    // * font, here 4 * 22 = 88. The long text and the empty one both take the maximum width plus
    // 10.
    const Case cases[] = {
        {"ab中", 26, 300, 4, 1, 52, 92},
        {sixty_one, 22, 668, 122, 3, 88, 678},
        {"", 26, 300, 0, 0, 26, 310},
        {"a\nb\n", 26, 300, 2, 1, 52, 66},  // newlines go before measuring
    };
    for (const Case& c : cases) {
        KzChatText line(model(c.text), c.font, c.max);
        EXPECT_EQ(line.msg_worldlength_, c.units) << c.text;
        EXPECT_EQ(line.line_num_, c.lines) << c.text;
        EXPECT_DOUBLE_EQ(line.height_, c.height) << c.text;
        EXPECT_DOUBLE_EQ(line.width_, c.width) << c.text;
        EXPECT_EQ(*line.get_content_size(), (LegacySize{c.width, c.height})) << c.text;
        EXPECT_EQ(*line.text_bg_->get_content_size(), (LegacySize{c.width, c.height})) << c.text;
    }
    KzChatText joined(model("a\nb"));
    EXPECT_EQ(joined.msg_, "ab");
    EXPECT_EQ(joined.text_->get_string(), "ab");
}

TEST_F(KzChatTextTest, NamesAndVipTagsStandOnTheSendersSide) {
    KzChatText other(model("hi", false, 3));
    const double name_w = other.header_->get_content_size()->width;
    EXPECT_DOUBLE_EQ(other.header_->get_point_positionX(), -50);
    EXPECT_DOUBLE_EQ(other.header_->get_point_positionY(), 20);
    ASSERT_TRUE(other.vip_level_);
    EXPECT_EQ(other.vip_level_->get_string(), "(vip3) ");
    EXPECT_DOUBLE_EQ(other.vip_level_->get_point_positionX(), -50 + name_w);
    // The bubble starts at the text offset T and the text 10 points inside it.
    const double T = other.text_->get_point_positionX() - 10;
    // The bubble is placed by its centre, hence the half width; T moves it right for other senders
    // and left for the player's own lines.
    EXPECT_DOUBLE_EQ(other.text_bg_->get_point_positionX(), other.width_ / 2 + T);
    EXPECT_GT(T, 0);

    KzChatText own(model("hi", true));
    EXPECT_FALSE(own.vip_level_);
    // Anchor x 1 makes the name end 50 points beyond the bubble's right edge, so a longer name
    // grows leftwards.
    EXPECT_DOUBLE_EQ(own.header_->get_point_positionX(), own.width_ + 50);
    EXPECT_DOUBLE_EQ(own.header_->get_anchor_point()->x, 1);
    EXPECT_LT(own.text_->get_point_positionX() - 10, 0);
}

TEST_F(KzChatTextTest, TouchingBesideAnotherSendersBubbleOpensTheCardAtTouchDown) {
    layer_mng()->add_layers_to_newbattle();
    struct Cards : KzChatCardMaker {
        std::vector<std::string> names;
        std::shared_ptr<KzNode> make_chat_tips(const KzChatMsgModel& m, const LegacyPoint&) override {
            names.push_back(m.player_name_);
            auto tips = std::make_shared<KzNode>();
            tips->core_ = engine::Node::create();
            tips->set_content_size(50, 50);
            return tips;
        }
    } maker;
    // Declared after maker so that it is destroyed first, and the upcall never points at a dead
    // object.
    const KzUpcall<KzChatCardMaker>::Scoped installed(&maker);
    auto& cards = maker.names;
    auto list = std::make_shared<KzLayerMask>(800, 400, makeColor4(0, 0, 0, 0));
    list->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    show(list);
    auto line = std::make_shared<KzChatText>(model("hello there"));
    line->set_position(100, 100);
    list->add_mask_child(line);
    auto gm = model("system");
    // Only the is_gm_ flag sets this line apart from the other one, so the missing card below is
    // due to that flag.
    gm->is_gm_ = true;
    auto system = std::make_shared<KzChatText>(gm);
    system->set_position(100, 250);
    list->add_mask_child(system);

    driver.tap(200, 110);  // inside the bubble area: a highlight, no card
    EXPECT_TRUE(cards.empty());
    EXPECT_DOUBLE_EQ(line->text_bg_->core_->getOpacity(), 110);

    driver.tap(130, 110);  // within 60 points of the left edge
    EXPECT_EQ(cards, std::vector<std::string>{"悟空"});
    EXPECT_TRUE(layer_mng()->layer_tips_->current_tips_);
    // The same touch-down unselects the line, which keeps the name dimmed this once.
    EXPECT_FALSE(line->header_click_);
    EXPECT_EQ(line->header_->core_->getOpacity(), 125);

    driver.tap(60, 260);  // beside the system message: no card
    driver.tap(130, 260);
    EXPECT_EQ(cards.size(), 1u);
    // The next touch-down in the list brings the name back.
    EXPECT_EQ(line->header_->core_->getOpacity(), 255);
}

}  // namespace
