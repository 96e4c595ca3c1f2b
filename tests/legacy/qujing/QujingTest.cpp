// The escort mode in a logged-in town: the clock rules and the robbery gain, the escort
// messages against the model and the open map, robbing through the stage entry with its team
// refusals, the result box, the set-up window's envoy, reward and paid redraw with its
// don't-ask flag, and the map's texts and caravan places.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Qujing/KzHusongView.hpp"
#include "src/legacy/Qujing/KzQujing.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"
#include "src/legacy/Qujing/KzQujingStage.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "tests/legacy/BlankFrame.hpp"
#include "tests/legacy/StageExitCount.hpp"
#include "tests/legacy/TeamStandIn.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;

// Every time in these tests is an offset from this fixed instant, so the expected values are
// exact. It divides by 8 without remainder, which keeps the lane sums below easy to follow.
constexpr int64_t kNow = 1'800'000'000;

// One caravan record as the server writes it.
struct Node {
    // The keys of the model: two records with the same pid end up as one caravan.
    uint32_t pid;
    uint8_t use;
    // Seconds still to go, not a start time. The model turns 600 left into a start 300 seconds
    // ago, since an escort takes 900.
    uint32_t left;
    uint8_t robbed = 0;
    uint32_t robber = 0;
    std::string name = "八戒";
    uint32_t level = 30;
    uint32_t gs = 5000;
    uint8_t job = 2;
    uint32_t sn = 1;
    uint32_t money = 1000;
    // The order and width of these writes are the record's layout on the wire. One field moved or
    // widened shifts all that follow it, and the handler would then read wrong values without a
    // compile error.
    void write(korin::Packet& p) const {
        p.writeUint(pid);
        p.writeUbyte(use);
        p.writeUint(left);
        p.writeUbyte(robbed);
        p.writeUint(robber);
        p.writeString(name);
        p.writeUint(level);
        p.writeUint(gs);
        p.writeUbyte(job);
        p.writeUint(sn);
        p.writeUint(money);
    }
};

TEST(QujingRules, TheClockTurnsSecondsLeftIntoStartsAndTheGainFollowsTheLevels) {
    // The start is now - (900 - left): 0 left gives 900 seconds ago, 900 left gives now.
    EXPECT_EQ(KzQujingMng::start_of(0, kNow), kNow - 900) << "an escort with no time left began 900 s ago";
    EXPECT_EQ(KzQujingMng::start_of(900, kNow), kNow);
    KzQujingMng mng;
    mng.qujing_time_ = kNow - 900;
    EXPECT_EQ(mng.remaining(kNow), 0);
    // 2000 seconds have passed, so 900 - 2000 would be -1100; the result stops at 0.
    mng.qujing_time_ = kNow - 2000;
    EXPECT_EQ(mng.remaining(kNow), 0) << "never negative";
    mng.qujing_time_ = kNow - 835;
    EXPECT_EQ(mng.remaining(kNow), 65);
    // 450 of 900 seconds gone is half the road. The next check has 5000 gone, which would be about
    // 5.6 without the cap.
    EXPECT_DOUBLE_EQ(KzQujingMng::progress(kNow - 450, kNow), 0.5);
    EXPECT_DOUBLE_EQ(KzQujingMng::progress(kNow - 5000, kNow), 1.0) << "capped";

    // The gain against an own level of 1 (no session: the own level is taken as 1).
    const struct {
        int owner_level;
        double gain;
    } gains[] = {{11, 200}, {4, 130}, {1, 100}};
    // The three rows fit a tenth of the money plus one percent for each level the owner stands
    // above level 1. For 1000 and level 11 that is 10% + 10% = 200, for level 4 it is 10% + 3% =
    // 130.
    for (const auto& g : gains) EXPECT_DOUBLE_EQ(KzQujingMng::get_dajie_money(1000, g.owner_level, 5), g.gain);

    EXPECT_EQ(KzQujingMng::reward_of(1, 5), 1111500);
    EXPECT_EQ(KzQujingMng::envoy_name(5), "唐三藏");
    EXPECT_EQ(KzQujingMng::envoy_frame(1), "baijingjing");
    // An index past the fifth envoy answers with an empty name instead of failing.
    EXPECT_EQ(KzQujingMng::envoy_name(6), "");
}

TEST(QujingRules, TheMapsTextsAndACaravansPlaceOnTheRoad) {
    // Minutes and seconds are written without leading zeros: 65 seconds is 1:5 and 9 seconds is
    // 0:9. A negative rest reads like zero.
    const struct {
        int64_t seconds;
        const char* text;
    } times[] = {{65, "护送剩余时间: 1:5"}, {9, "护送剩余时间: 0:9"}, {0, "护送剩余时间: 0:0"}, {-30, "护送剩余时间: 0:0"}};
    for (const auto& t : times) EXPECT_EQ(KzQujingView::remaining_text(t.seconds), t.text);
    EXPECT_EQ(KzQujingView::special_tips_text(12), "特别时间: 12:00-13:00护送和打劫成功可获得1.5倍收益");
    EXPECT_EQ(KzQujingView::special_tips_text(19), "特别时间: 19:00-20:00护送和打劫成功可获得1.5倍收益");
    // The hour 13 already lies outside the 12:00-13:00 window, so there is no tip to show.
    EXPECT_EQ(KzQujingView::special_tips_text(13), "");

    KzQujingNode node;
    // kNow - 450 leaves 6 when divided by 8, so the pid becomes 15, and (15 + 6) % 8 = 5 picks the
    // lane checked below.
    node.pid_ = 21 - (kNow - 450) % 8;  // (pid + start) % 8 = 5
    node.time_ = kNow - 450;
    // Half the time is gone, so x is half of the 2000-wide road. The move then goes on to end_x,
    // 80 short of the full width, in the 450 seconds that remain.
    auto at = KzQujing::place(node, 2000, kNow);
    EXPECT_DOUBLE_EQ(at.x, 1000);
    EXPECT_DOUBLE_EQ(at.end_x, 1920);
    EXPECT_DOUBLE_EQ(at.seconds, 450);
    EXPECT_DOUBLE_EQ(at.y, 345) << "lane 5";
    // A start exactly 900 seconds ago: progress is 1.0, so x is the whole width and there is no
    // travel time left.
    node.time_ = KzQujingMng::start_of(0, kNow);
    at = KzQujing::place(node, 2000, kNow);
    EXPECT_DOUBLE_EQ(at.x, 2000) << "no time left: at the road's end";
    EXPECT_DOUBLE_EQ(at.seconds, 0);
}

class QujingTown : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The clock is a replaceable function shared by the whole program, which is why TearDown
        // has to put it back.
        KzQujingMng::clock() = [] { return kNow; };
        // The members have to exist in the session before the lookups below; the ASSERT ends the
        // set-up if one of them is not found.
        KzSession::make_members({"KzCountMng", "KzAlertController", KzQujingMng::MEMBER, KzQujingController::MEMBER});
        mng = kz_qujing_mng();
        qujing = kz_qujing_controller();
        counts = KzSession::get<KzCountMng>("KzCountMng");
        ASSERT_TRUE(mng && qujing && counts);
        install_test_shaders();
        // Rewards and robbery gains depend on the own level. The amounts expected in the window
        // tests, such as 1111500, hold for level 1.
        own->level_ = 1;
        teleport_to(101);
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        controller->on_all_npc(npcs);
        settle();
        // The frames after the town's load, which sweeps the frame cache.
        for (const char* f : {"frameui_normalbutton", "frameui_close", "exit_bg", "hsqj_word", "frameui_add_sprite",
                              "qujing_gold_line", "frameui_silver", "frameui_gold", "frameui_bindgold"})
            blank_frame(f, 120, 48);
        for (int e = 1; e <= 5; ++e) blank_frame(KzQujingMng::envoy_frame(e), 90, 110);
        // The map picture's width is the length of the road: a caravan half way along is expected
        // near x = 1000.
        blank_frame("qu_jing", 2000, 640);
    }
    void TearDown() override {
        // Without this, tests that run later in the same program would still see the fixed time.
        KzQujingMng::clock() = nullptr;
        WorldTest::TearDown();
    }
    void deliver(uint16_t type, const std::function<void(korin::Packet&)>& write) {
        // Calls the registered handler directly, so its effects are there when deliver returns. A
        // type without a handler makes at() throw, which fails the test instead of passing over
        // the message.
        g_func_map().at(type)(std::make_shared<korin::Packet>(incoming(type, write)));
    }
    // Sends the complete list, a count followed by the records. The list replaces what the model
    // had, so an empty vector clears it.
    void all_nodes(const std::vector<Node>& nodes) {
        deliver(ST_QUJING_ALL_NODE, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(nodes.size()));
            for (const auto& n : nodes) n.write(p);
        });
    }
    // The map as the controller opens it once its sheets are in.
    std::shared_ptr<KzQujingView> open_map() {
        // The view pointer may come back null if the map did not open; callers check it before
        // use.
        qujing->show_qujing_view();
        settle(2);
        return qujing->qujing_view_;
    }
    // The set-up window over the open map, its envoy drawn by the server.
    std::shared_ptr<KzHusongView> open_set_up(int envoy) {
        auto map = open_map();
        EXPECT_TRUE(map);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failed expectation
        // is followed by an explicit return.
        if (!map) return nullptr;
        // The envoy is delivered before the window opens, so that the window's first texts and
        // portraits already show it.
        deliver(ST_QUJING_STAGE, [envoy](korin::Packet& p) { p.writeUbyte(static_cast<uint8_t>(envoy)); });
        map->open_husong_view();
        EXPECT_TRUE(map->husong_view_);
        return map->husong_view_;
    }
    // Walks the top layer depth first and keeps overwriting the result, so with several boxes open
    // the last one visited is returned. Null means that there is no box or no top layer.
    static std::shared_ptr<KzAlert> top_alert() {
        std::shared_ptr<KzAlert> box;
        // The lambda calls itself, so it needs a named std::function that it can capture by
        // reference.
        std::function<void(KzNode&)> walk = [&](KzNode& n) {
            if (auto a = std::dynamic_pointer_cast<KzAlert>(n.shared_from_this())) box = a;
            for (const auto& [_, child] : n.children()) walk(*child);
        };
        if (auto layers = kz_layer_mng(); layers && layers->layer_top_) walk(*layers->layer_top_);
        return box;
    }
    // A missing label and a label without text both read as an empty string, so a comparison fails
    // plainly instead of crashing.
    static std::string text_of(const std::shared_ptr<KzLabelTTF>& l) { return l ? l->get_string().value_or("") : ""; }

    std::shared_ptr<KzQujingMng> mng;
    std::shared_ptr<KzQujingController> qujing;
    std::shared_ptr<KzCountMng> counts;
};

TEST_F(QujingTown, TheEscortStateAndTheCaravansFollowTheServersMessages) {
    // The fields in order are envoy, uses, seconds left, robberies, escort number and money. The 0
    // seconds left become a start 900 seconds ago.
    deliver(ST_QUJING_GET_INFO, [](korin::Packet& p) {
        p.writeUbyte(3);
        p.writeUbyte(2);
        p.writeUint(0);
        p.writeUbyte(1);
        p.writeUint(44);
        p.writeUint(5000);
    });
    EXPECT_EQ(mng->qujing_stage_, 3);
    EXPECT_EQ(mng->qujing_use_, 2);
    EXPECT_EQ(mng->qujing_time_, kNow - 900);
    EXPECT_EQ(mng->dajie_times_, 1);
    EXPECT_EQ(mng->qujing_sn_, 44);
    EXPECT_EQ(mng->qujing_money_, 5000);
    EXPECT_FALSE(qujing->timer_) << "no map, no clock";

    // Two records of one player: the later one stays.
    all_nodes({{5, 1, 600}, {6, 2, 300}, {5, 4, 100, 0, 0, "后来"}});
    ASSERT_EQ(mng->qujing_nodes_.size(), 2u);
    EXPECT_EQ(mng->get_node(5)->use_, 4);
    EXPECT_EQ(mng->get_node(5)->name_, "后来");
    // The later record has 100 seconds left, so its start is 800 seconds ago. The first record's
    // 600 would have given 300 seconds ago.
    EXPECT_EQ(mng->get_node(5)->time_, kNow + 100 - 900);
    all_nodes({});
    EXPECT_TRUE(mng->qujing_nodes_.empty());

    // A caravan update with no map open: the server is told to stop, the model stays.
    all_nodes({{5, 1, 600}});
    deliver(ST_QUJING_UPDATE_NODE, [](korin::Packet& p) {
        // A leading 1 announces a full record. A leading 0, used in the next test, announces only
        // a player and the three values that changed.
        p.writeUbyte(1);
        Node{9, 3, 800}.write(p);
    });
    // Sent packets are counted in capture after a flush, so each check of outgoing traffic comes
    // after one.
    flush();
    EXPECT_EQ(capture.count(PT_QUJING_EXIT), 1u);
    EXPECT_FALSE(mng->get_node(9));
    EXPECT_EQ(mng->get_node(5)->use_, 1);
}

TEST_F(QujingTown, TheOpenMapPlacesMovesChangesAndDropsCaravans) {
    auto map = open_map();
    ASSERT_TRUE(map);
    flush();
    EXPECT_EQ(capture.count(PT_QUJING_GET_INFO), 1u) << "the map asks for the state";
    EXPECT_TRUE(qujing->timer_) << "the clock runs while the map is open";

    // Caravan 5 has half its time left and stays on the road; caravan 6 has none and exercises the
    // arrival at the end.
    all_nodes({{5, 1, 450}, {6, 2, 0}});
    settle(5);
    // Checked with ASSERT because at() on the next line would throw for a missing key.
    ASSERT_TRUE(map->node_sprite_list_.count(5));
    auto five = map->node_sprite_list_.at(5);
    EXPECT_NEAR(five->get_point_position().x, 1000, 25) << "half way along a 2000-wide road";
    EXPECT_FALSE(map->node_sprite_list_.count(6)) << "no time left: at the end and gone at once";

    // A partial change hands the record over without moving the picture.
    const double x = five->get_point_position().x;
    // The partial form: player 5, robbed once, by player 77, with 900 money left. It carries no
    // time, so the caravan's position has no reason to change.
    deliver(ST_QUJING_UPDATE_NODE, [](korin::Packet& p) {
        p.writeUbyte(0);
        p.writeUint(5);
        p.writeUbyte(1);
        p.writeUint(77);
        p.writeUint(900);
    });
    EXPECT_EQ(mng->get_node(5)->dajie_times_, 1);
    EXPECT_EQ(mng->get_node(5)->money_, 900);
    // The picture has its own node_, so the new money is checked there as well as in the model.
    EXPECT_EQ(map->node_sprite_list_.at(5)->node_.money_, 900);
    EXPECT_NEAR(map->node_sprite_list_.at(5)->get_point_position().x, x, 2);

    // A change for an unknown player is dropped.
    deliver(ST_QUJING_UPDATE_NODE, [](korin::Packet& p) {
        p.writeUbyte(0);
        p.writeUint(404);
        p.writeUbyte(1);
        p.writeUint(77);
        p.writeUint(900);
    });
    EXPECT_FALSE(mng->get_node(404));
    EXPECT_FALSE(map->node_sprite_list_.count(404));

    // The caravan whose picture left the road comes back at the end and leaves again.
    deliver(ST_QUJING_UPDATE_NODE, [](korin::Packet& p) {
        p.writeUbyte(0);
        p.writeUint(6);
        p.writeUbyte(1);
        p.writeUint(77);
        p.writeUint(10);
    });
    // A few frames let the returned picture reach the end and be removed; only after them is its
    // absence a meaningful check.
    settle(3);
    EXPECT_FALSE(map->node_sprite_list_.count(6));
    EXPECT_EQ(mng->get_node(6)->money_, 10) << "the model keeps the record";

    // The plus buys a robbery once the box is confirmed.
    ASSERT_TRUE(map->buy_dajie_btn_);
    // Calls the button's function directly, without a simulated touch. Nothing may be sent yet:
    // the request waits for the confirmation below.
    map->buy_dajie_btn_->callback_func_();
    auto box = top_alert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->msg_label_->get_string().value_or(""), "是否花费10元宝增加一次打劫次数？");
    box->ok_button_->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_QUJING_TIMES), 1u);
    // The byte tells the server which kind of attempt is bought. It is the same 2 that
    // QUJING_TIMES_DAJIE produces in the robbery test.
    EXPECT_EQ(capture.last(PT_QUJING_TIMES)->readUbyte(), 2u);

    // Closing tells the server and stops the clock at its next tick.
    map->close();
    flush();
    EXPECT_EQ(capture.count(PT_QUJING_EXIT), 1u);
    // The view is let go at once, while the timer lives on until it next fires and finds no map.
    EXPECT_FALSE(qujing->qujing_view_);
    // 70 frames of 1/60 second are about 1.17 seconds, enough for that tick to come.
    for (int i = 0; i < 70; ++i) driver.step(1.0 / 60);
    EXPECT_FALSE(qujing->timer_);
}

TEST_F(QujingTown, RobbingEntersTheStageUnlessTheTeamForbidsItAndTheResultBoxLeavesIt) {
    all_nodes({{5, 1, 450, 0, 0, "八戒", 30, 5000, 2, 31}});
    // The team is led by another player, so the own player is a plain member and may not start the
    // fight.
    join_test_team(2, OWN_PLAYER + 1);
    qujing->sent_qujing_dajie(5);
    flush();
    EXPECT_EQ(capture.count(PT_ENTER_STAGE), 0u);
    EXPECT_TRUE(said("只有队长才可以进入战斗"));
    // The refusal comes before the target is stored; a target left over here would belong to a
    // fight that never began.
    EXPECT_EQ(qujing->target_pid_, 0);

    // Without a team there is no captain to wait for, and the same call goes through.
    leave_test_team();
    qujing->sent_qujing_dajie(5);
    flush();
    ASSERT_EQ(capture.count(PT_ENTER_STAGE), 1u);
    auto sent = capture.last(PT_ENTER_STAGE);
    // The reads must follow the order of the packet: the stage's id, a zero, then the player to
    // rob.
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(QUJING_RES_ID));
    EXPECT_EQ(sent->readUint(), 0u);
    EXPECT_EQ(sent->readUint(), 5u);
    EXPECT_EQ(qujing->target_pid_, 5);
    // The caller passes only the pid; the escort number 31 comes from the record in the model.
    EXPECT_EQ(qujing->target_sn_, 31);

    qujing->sent_qujing_times(KzQujingMng::QUJING_TIMES_DAJIE);
    flush();
    ASSERT_EQ(capture.count(PT_QUJING_TIMES), 1u);
    EXPECT_EQ(capture.last(PT_QUJING_TIMES)->readUbyte(), 2u);

    StageExitCount exits;
    // Catches the stage exits for the rest of the test. It is declared after exits and so
    // destroyed first, which keeps its pointer valid for as long as it is in place.
    KzUpcall<KzStageExit>::Scoped stand_in(&exits);
    const struct {
        uint8_t result;
        const char* text;
    } cases[] = {{1, "打劫成功\n共获得收益130金币"}, {0, "打劫失败\n未能获得任何收益"}};
    // Both messages carry 130, but only the success text shows it; on a failure the amount has to
    // be ignored.
    for (const auto& c : cases) {
        deliver(ST_QUJING_DAJIE_RESULT, [&](korin::Packet& p) {
            p.writeUbyte(c.result);
            p.writeUint(130);
        });
        auto box = top_alert();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->msg_label_->get_string().value_or(""), c.text);
        // The count grows over both cases, so each round compares with its own starting value: one
        // confirmation, one exit.
        const int before = exits.count;
        box->ok_button_->callback_func_();
        EXPECT_EQ(exits.count, before + 1);
    }
}

TEST_F(QujingTown, TheSetUpWindowShowsTheDrawnEnvoyAndAsksBeforeAPaidRedraw) {
    std::shared_ptr<KzHusongView> husong;
    ASSERT_NO_FATAL_FAILURE(husong = open_set_up(5));
    // open_set_up reports its problems with EXPECT, which is not fatal, so the null pointer has to
    // be stopped here.
    ASSERT_TRUE(husong);
    EXPECT_EQ(text_of(husong->curr_stage_ttf_), "当前使者: 唐三藏");
    EXPECT_EQ(text_of(husong->reward_ttf_), "护送奖励: 1111500金币");
    // The portraits are indexed from 1 like the envoys, and exactly the drawn one may be selected.
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(husong->models_[e]->is_selected(), e == 5) << e;
    EXPECT_EQ(text_of(husong->refresh_times_ttf_), "(0)") << "no counter from the server yet";
    EXPECT_EQ(KzHusongView::refresh_question(0), "是否花费0元宝进行今日第0次使者刷新");
    // The price is twice the count: 3 gives 6, and 0 gives 0.
    EXPECT_EQ(KzHusongView::refresh_question(3), "是否花费6元宝进行今日第3次使者刷新");

    // A new draw while the window is open: portraits, name, reward and count change together.
    counts->set_count(COUNT_CTRL_QUJING_REFRESH, 3);
    // The counter is set before this message because its handler is what refreshes the count label
    // along with the rest.
    deliver(ST_QUJING_STAGE, [](korin::Packet& p) { p.writeUbyte(2); });
    EXPECT_EQ(text_of(husong->curr_stage_ttf_), "当前使者: 沙僧");
    EXPECT_TRUE(husong->models_[2]->is_selected());
    EXPECT_FALSE(husong->models_[5]->is_selected());
    EXPECT_EQ(text_of(husong->refresh_times_ttf_), "(3)");
    EXPECT_EQ(text_of(husong->reward_ttf_), "护送奖励: " + std::to_string(KzQujingMng::reward_of(1, 2)) + "金币");

    // The redraw asks; ticking the box and confirming makes the next tap send at once.
    husong->on_refresh();
    auto box = top_alert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->msg_label_->get_string().value_or(""), "是否花费6元宝进行今日第3次使者刷新");
    // The tick is reported before the button, as a player would do it. The choice takes effect
    // with the confirmation.
    box->noshow_callback_(true);
    box->ok_button_->callback_func_();
    husong->on_refresh();
    flush();
    // One request from the confirmed box and one from the second tap, which opened no box.
    EXPECT_EQ(capture.count(PT_QUJING_STAGE), 2u);

    // Ticked and then cancelled: the next tap asks again.
    auto flags = KzSession::get<KzAlertController>(KzAlertController::MEMBER);
    // The first half of the test left the flag set; it has to be cleared or no box would open
    // here.
    flags->set_noshow_alert(KzHusongView::NOSHOW_KEY, false);
    husong->on_refresh();
    box = top_alert();
    ASSERT_TRUE(box);
    box->noshow_callback_(true);
    box->cancel_button_->callback_func_();
    // The fallback is true, so a flag with no stored value would fail the check as well: it must
    // really be false.
    EXPECT_FALSE(flags->get_noshow_alert(KzHusongView::NOSHOW_KEY).value_or(true));
    husong->on_refresh();
    flush();
    EXPECT_EQ(capture.count(PT_QUJING_STAGE), 2u) << "asked again, nothing sent";

    // Two taps on the start send two requests.
    qujing->sent_qujing_do();
    // No guard holds back the second request while the first is unanswered.
    qujing->sent_qujing_do();
    flush();
    EXPECT_EQ(capture.count(PT_QUJING_DO), 2u);
}

// An envoy outside 1 to 5 has no column in the reward table: the server's value is ignored
// with a log line, and the open set-up window keeps the envoy it shows.
TEST_F(QujingTown, AnEnvoyOutsideTheTableIsIgnored) {
    std::shared_ptr<KzHusongView> husong;
    ASSERT_NO_FATAL_FAILURE(husong = open_set_up(5));
    ASSERT_TRUE(husong);
    // 0 and 6 lie directly beside the valid range, and 255 is the largest value the byte can
    // carry.
    for (int envoy : {0, 6, 255}) {
        SCOPED_TRACE(envoy);
        // A new capture in each round, so a line logged for an earlier envoy cannot satisfy the
        // check.
        engine::LogCapture log;
        deliver(ST_QUJING_STAGE, [envoy](korin::Packet& p) { p.writeUbyte(static_cast<uint8_t>(envoy)); });
        EXPECT_TRUE(log.contains("ST_QUJING_STAGE: envoy " + std::to_string(envoy) + " out of range, ignored"));
        EXPECT_EQ(kz_qujing_mng()->qujing_stage_, 5);
        EXPECT_EQ(text_of(husong->curr_stage_ttf_), "当前使者: 唐三藏");
        EXPECT_EQ(text_of(husong->reward_ttf_), "护送奖励: 1111500金币");
    }
    // The escort state keeps its envoy and takes the rest.
    engine::LogCapture log;
    // Only the first byte, the envoy, is out of range. The handler must still read past it, or the
    // fields behind it would be lost.
    deliver(ST_QUJING_GET_INFO, [](korin::Packet& p) {
        p.writeUbyte(0);
        p.writeUbyte(2);
        p.writeUint(100);
        p.writeUbyte(1);
        p.writeUint(42);
        p.writeUint(777);
    });
    EXPECT_TRUE(log.contains("ST_QUJING_GET_INFO: envoy 0 out of range, ignored"));
    EXPECT_EQ(kz_qujing_mng()->qujing_stage_, 5);
    // The last field of the message arrived, so the bad envoy did not end the handling early.
    EXPECT_EQ(kz_qujing_mng()->qujing_money_, 777);
}

}  // namespace
