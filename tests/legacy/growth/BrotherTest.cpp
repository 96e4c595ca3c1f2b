/*
 * Tests the companions a player owns, from the list message to the window that sells them and
 * sends them to fight. A list replaces the controller's owned and fighting sets, and an open
 * window then sorts its rows again and redraws icons and buttons. The buttons only send requests;
 * the window changes when the next list arrives. The window tests start before any list, with
 * every companion for sale and the dearest one selected.
 */
#include <gtest/gtest.h>

#include "src/legacy/Brother/KzBrotherView.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

using Ids = std::set<int64_t>;

// ST_BROTHER_LIST as the server writes it, handed to the game socket's handler table.
void deliver_list(const std::vector<uint32_t>& owned, const std::vector<uint32_t>& fighting, size_t cut = 0) {
    korin::Packet p(ST_BROTHER_LIST);
    p.writeInt(static_cast<int32_t>(owned.size()));
    for (uint32_t id : owned) p.writeUint(id);
    p.writeInt(static_cast<int32_t>(fighting.size()));
    for (uint32_t id : fighting) p.writeUint(id);
    auto body = p.body();
    // Dropping bytes from the end makes a truncated message. cut must not exceed the body's
    // length, since the subtraction is unsigned and would wrap to a huge size.
    body.resize(body.size() - cut);
    g_socket()->message_handler(std::make_shared<korin::Packet>(ST_BROTHER_LIST, body), ST_BROTHER_LIST);
}

TEST_F(GrowthTest, TheCompanionListReplacesBothSetsAndAMalformedOneChangesNothing) {
    auto brothers = kz_brother_controller();
    ASSERT_TRUE(brothers);
    int refreshed = 0;
    brothers->on_list_changed = [&] { ++refreshed; };
    EXPECT_FALSE(brothers->has_brother(95)) << "nothing is owned before the first list";

    deliver_list({95, 111}, {111});
    EXPECT_EQ(brothers->brothers_, (Ids{95, 111}));
    EXPECT_EQ(brothers->fight_brothers_, (Ids{111}));
    EXPECT_TRUE(brothers->is_fighting(111));
    EXPECT_FALSE(brothers->is_fighting(95));
    EXPECT_EQ(refreshed, 1);

    deliver_list({95}, {});
    EXPECT_EQ(brothers->brothers_, (Ids{95})) << "the list replaces, it does not add";
    EXPECT_TRUE(brothers->fight_brothers_.empty());
    EXPECT_EQ(refreshed, 2);

    struct Bad {
        const char* what;
        std::vector<uint32_t> owned, fighting;
        size_t cut;
    };
    // The owned ids still read well in both bodies: 20 bytes cut to 18 leave half of the last
    // fighting id, 16 cut to 12 leave no second count. A handler that stored ids while reading
    // would already own 111 here, so the message has to be read whole before either set changes.
    for (const auto& bad : {Bad{"cut in the fighting ids", {95, 111}, {111}, 2},
                            Bad{"without the fighting count", {95, 111}, {}, 4}}) {
        deliver_list(bad.owned, bad.fighting, bad.cut);
        EXPECT_EQ(brothers->brothers_, (Ids{95})) << bad.what;
        EXPECT_EQ(refreshed, 2) << bad.what;
    }
    korin::Packet negative(ST_BROTHER_LIST);
    // The count is signed on the wire, so -1 arrives as a negative number and must be refused
    // before it is used as a length.
    negative.writeInt(-1);
    negative.writeInt(0);
    brothers->on_brother_list(negative);
    EXPECT_EQ(brothers->brothers_, (Ids{95})) << "a negative count";
}

TEST_F(GrowthTest, TheCompanionRequestsCarryTheIdAndTheFightFlag) {
    auto brothers = kz_brother_controller();
    ASSERT_TRUE(brothers);
    brothers->get_brother_list();
    brothers->buy_brother(111);
    // The two fight requests differ in id and flag and go out in this order, so first and last
    // below can tell them apart.
    brothers->brother_fight(111, true);
    brothers->brother_fight(95, false);
    flush();
    EXPECT_EQ(capture.count(PT_BROTHER_LIST), 1u);
    ASSERT_EQ(capture.count(PT_BROTHER_BUY), 1u);
    auto buy = capture.first(PT_BROTHER_BUY);
    EXPECT_EQ(buy->readUint(), 111u);
    EXPECT_EQ(buy->remaining(), 0u);
    ASSERT_EQ(capture.count(PT_BROTHER_FIGHT), 2u);
    auto fight = capture.first(PT_BROTHER_FIGHT);
    EXPECT_EQ(fight->readUint(), 111u);
    EXPECT_EQ(fight->readUint(), 1u);
    auto rest = capture.last(PT_BROTHER_FIGHT);
    EXPECT_EQ(rest->readUint(), 95u);
    EXPECT_EQ(rest->readUint(), 0u);
}

// ---- the companion window ----

class BrotherViewTest : public GrowthTest {
protected:
    // The window is opened before any list has come, so nothing is owned at the start. The test
    // keeps its own pointer to the view, which lets it inspect the window after close_view has
    // cleared the controller's.
    void SetUp() override {
        GrowthTest::SetUp();
        // The town takes input once its NPC list has come.
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        kz_scene_controller()->on_all_npc(npcs);
        brothers = kz_brother_controller();
        ASSERT_TRUE(brothers);
        brothers->open_brother();
        view = brothers->view_;
        ASSERT_TRUE(view && view->get_parent());
        settle();
    }

    // The centre of a row (or of any node) on the screen.
    static LegacyPoint centre_of(const KzNode& node) {
        // The offset is counted from the anchor: with anchor (0, 1) and size 200 by 100 it is
        // (100, -50), to the right and down from the top left corner.
        const auto size = node.get_content_size().value_or(LegacySize{});
        const auto anchor = node.get_anchor_point().value_or(LegacyPoint{});
        return node.convert_to_world_space({size.width * (0.5 - anchor.x), size.height * (0.5 - anchor.y)})
            .value_or(LegacyPoint{});
    }
    // Equal points make a tap, distant ones a drag. The frames between the events let the scene
    // handle each before the next, and the settling at the end lets a released list come to rest
    // before positions are read.
    void touch(const LegacyPoint& from, const LegacyPoint& to) {
        driver.touchBegan(from.x, from.y);
        driver.step(0.016);
        driver.touchMoved(to.x, to.y);
        driver.step(0.016);
        driver.touchEnded(to.x, to.y);
        settle(30);
    }
    void tap_row(int64_t id) {
        const auto at = centre_of(*view->brother_tabs.at(id));
        touch(at, at);
    }
    static std::shared_ptr<KzAlert> top_alert() {
        std::shared_ptr<KzAlert> found;
        for (const auto& [raw, child] : kz_layer_mng()->layer_top_->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) found = a;
        return found;
    }
    // An icon counts as grey when it is drawn with the shared gray program, which the window uses
    // for companions the player does not own. An id without a row makes at() throw.
    bool grey(int64_t id) const {
        return view->brother_tabs.at(id)->icon->core()->getGLProgram() == KzShaderMng::get_gray_shader();
    }

    std::shared_ptr<KzBrotherController> brothers;
    std::shared_ptr<KzBrotherView> view;
};

TEST_F(BrotherViewTest, BeforeAnyListEveryCompanionIsForSaleDearestFirst) {
    ASSERT_EQ(view->brother_id_list.size(), propBrother().size());
    EXPECT_EQ(view->brother_id_list.front(), 111) << "至尊宝 costs the most";
    for (size_t i = 1; i < view->brother_id_list.size(); ++i)
        EXPECT_GE(propBrother().get(view->brother_id_list[i - 1])->CostGold,
                  propBrother().get(view->brother_id_list[i])->CostGold);
    for (int64_t id : view->brother_id_list) EXPECT_TRUE(grey(id)) << id;
    EXPECT_EQ(view->cur_brother_id, 111);
    // The fallbacks here are the opposite of what is expected, so a visibility that was never set
    // fails the check instead of passing by default.
    EXPECT_FALSE(view->button->get_is_visible().value_or(true));
    EXPECT_TRUE(view->buy_button->get_is_visible().value_or(false));
    EXPECT_EQ(view->buy_button->get_string(), "   5888");
    EXPECT_EQ(view->gs_ttf->get_string(), "继承主角战力100%");
    EXPECT_EQ(view->ai_ttf->get_string(), "智力:十分机智");

    // Buying asks first; only OK sends the request.
    view->buy_button->callback_func_();
    auto question = top_alert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->msg_label_->get_string(), "确定要花费5888元宝购买至尊宝吗？");
    question->ok_callback();
    flush();
    ASSERT_EQ(capture.count(PT_BROTHER_BUY), 1u);
    EXPECT_EQ(capture.first(PT_BROTHER_BUY)->readUint(), 111u);
}

TEST_F(BrotherViewTest, TheNextListSortsOwnedFirstAndTheButtonFollowsTheFightState) {
    // 95 is among the cheapest; owned, it comes before every companion for sale.
    deliver_list({95, 130}, {130});
    // Owned companions form the first group and price orders the rows within a group, so 111 falls
    // to third place though it costs more than both.
    EXPECT_EQ(view->brother_id_list[0], 130) << "owned, the dearer first";
    EXPECT_EQ(view->brother_id_list[1], 95);
    EXPECT_EQ(view->brother_id_list[2], 111);
    EXPECT_FALSE(grey(95));
    EXPECT_TRUE(grey(111));
    EXPECT_TRUE(view->brother_tabs.at(130)->fight_icon->get_is_visible().value_or(false));
    EXPECT_FALSE(view->brother_tabs.at(95)->fight_icon->get_is_visible().value_or(true));
    EXPECT_EQ(view->cur_brother_id, 111) << "the list keeps the selection";
    // The rows stand in their new order, 100 apart from the top.
    EXPECT_GT(view->brother_tabs.at(130)->get_point_positionY(), view->brother_tabs.at(95)->get_point_positionY());

    struct Case {
        int64_t id;
        const char* caption;
        uint32_t flag;
    };
    // The button offers the opposite of the present state: 130 is fighting, so it can rest and
    // sends 0; 95 is idle, so it can fight and sends 1.
    for (const Case& c : {Case{130, "休息", 0}, Case{95, "出战", 1}}) {
        tap_row(c.id);
        EXPECT_EQ(view->cur_brother_id, c.id);
        EXPECT_TRUE(view->button->get_is_visible().value_or(false)) << c.id;
        EXPECT_FALSE(view->buy_button->get_is_visible().value_or(true)) << c.id;
        EXPECT_EQ(view->button->get_string(), c.caption);
        const size_t before = capture.count(PT_BROTHER_FIGHT);
        view->button->callback_func_();
        flush();
        ASSERT_EQ(capture.count(PT_BROTHER_FIGHT), before + 1);
        auto sent = capture.last(PT_BROTHER_FIGHT);
        EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(c.id));
        EXPECT_EQ(sent->readUint(), c.flag) << c.caption;
    }
    EXPECT_EQ(view->button->get_string(), "出战") << "nothing changes before the server's next list";
}

TEST_F(BrotherViewTest, ADragScrollsWithoutSelectingAndATapSelects) {
    const int64_t second = view->brother_id_list[1];
    const auto at = centre_of(*view->brother_tabs.at(second));
    // Down from the top: the list springs back.
    touch(at, LegacyPoint{at.x, at.y - 40});
    EXPECT_EQ(view->cur_brother_id, 111) << "a drag of 40 px selects nothing";
    // The third row is neither the first selection nor the row that was dragged, so only this tap
    // can have chosen it.
    tap_row(view->brother_id_list[2]);
    EXPECT_EQ(view->cur_brother_id, view->brother_id_list[2]);
    const auto row = centre_of(*view->brother_tabs.at(view->cur_brother_id));
    const auto mark = centre_of(*view->select_bg);
    EXPECT_NEAR(mark.x, row.x, 1) << "the highlight stands behind the selected row";
    EXPECT_NEAR(mark.y, row.y, 1);
}

TEST_F(BrotherViewTest, OnlyTheLastSelectionIsPreviewedAndAClosedWindowTakesNoList) {
    // No frame passes between the two selections, so the first figure may still be on its way when
    // the second is asked for. It must not turn up afterwards beside the second.
    view->select_brother(140);
    view->select_brother(95);
    settle(60);
    ASSERT_TRUE(view->cur_brother);
    EXPECT_EQ(view->cur_brother->res_id_, 95);
    size_t figures = 0;
    for (const auto& [raw, child] : view->children()) figures += !!std::dynamic_pointer_cast<KzPlayer>(child);
    EXPECT_EQ(figures, 1u);
    EXPECT_EQ(view->gs_ttf->get_string(), "继承主角战力70%");

    brothers->close_view();
    EXPECT_FALSE(brothers->view_);
    EXPECT_FALSE(view->get_parent());
    deliver_list({95}, {});
    EXPECT_EQ(brothers->brothers_, (Ids{95}));
    // 95 is owned now and would have moved to the front of a refreshed window, so 111 still
    // leading shows that the view took no part.
    EXPECT_EQ(view->brother_id_list.front(), 111) << "the closed window is not refreshed";
}

}  // namespace
}  // namespace growth_test
