/*
 * Checks the player-versus-player controller, its matching screen, duel boxes and day reward
 * against a centre server on a thread of its own and a scripted game server. Messages reach the
 * controller in two ways: over a real connection, where the test polls with until because the
 * answer comes from another thread, or straight into a handler, where the result can be read on
 * the next line. Time moves only when the driver is stepped, so countdowns and pings are checked
 * by exact seconds. The first fixture holds the helpers for the centre, and the second starts each
 * test with the matching screen open and registration under way.
 */
#include <gtest/gtest.h>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Pvp/KzPVPMatchTimeLayer.hpp"
#include "src/legacy/Pvp/KzPkView.hpp"
#include "src/legacy/Pvp/KzPvpRewardView.hpp"
#include "src/legacy/Pvp/KzPvpView.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Skill/KzSkillInfoModel.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/TeamStandIn.hpp"
#include "tests/legacy/pvp/PvpFixture.hpp"

namespace {

using namespace pvp_test;

// Adds the centre's side to the shared fixture: connecting to it, counting what it received and
// feeding start messages to the controller without the network.
class KzPvpControllerTest : public PvpFixture {
protected:
    // The centre on a thread of its own; the controller connects to it.
    void connect_centre() {
        // The centre is started only once, so a second call is purely a reconnection to the same
        // port. A test that wants a script on the centre starts it before calling this, and the
        // block is then skipped.
        if (center.port() <= 0) {
            ASSERT_GT(center.listen(), 0);
            center.startThread();
        }
        pvp()->connect_center_server("127.0.0.1", static_cast<uint32_t>(center.port()));
    }
    // Counts the packets of one type the centre has received so far. They arrive from another
    // thread, so a test waiting for one polls this, and a test expecting none first runs some
    // frames.
    size_t centre_got(uint16_t type) const {
        size_t n = 0;
        for (auto t : center.receivedTypes()) n += t == type;
        return n;
    }
    // A packet of the type as if it came in on a connection.
    static korin::Packet incoming(const korin::Packet& p) { return korin::Packet(p.getType(), p.body()); }
    // Rebuilds the packet from its type and body and calls the handler directly, so the countdown
    // has begun or been refused by the time this returns.
    void deliver_start(const korin::Packet& p) {
        auto in = incoming(p);
        pvp()->on_world_pvp_start(in);
    }
};

// The script on the centre compares the registration field by field, so both the values and their
// order are fixed here. Its answer carries 555, which must end up as dpid_.
TEST_F(KzPvpControllerTest, RegisterCarriesTheMainPartnersValuesAndSkillsAndWtcRegisterGivesTheCentreId) {
    KzSession::make_members({"KzSkillController"});
    auto skills = kz_skill_controller();
    ASSERT_TRUE(skills && skills->model_);
    for (auto [id, level] : {std::pair{210, 3}, std::pair{310, 1}}) {
        auto info = std::make_shared<KzSkillInfo>();
        info->skill_id_ = id;
        info->skill_level_ = level;
        skills->model_->skill_info_list_[id] = info;
    }
    main->res_id_ = 100002;
    int v = 11;
    using namespace KzAttrCode;
    // The codes stand in the order the message carries them. Counting from 11, the fourteen codes
    // get 11 to 24, so MELEE_ATK is 11 and JOB is 24, and two swapped fields would show.
    for (uint16_t code : {MELEE_ATK, MELEE_DEF, MAGIC_ATK, MAGIC_DEF, SUNDER_ARMOR, AVOID_INJURY, CRITICAL_ATK,
                          CRITICAL_DEF, CRITICAL, LV, HP, MAX_HP, GS, JOB})
        main->set_val(code, v++);
    std::vector<Field> fields{Field::str(""), Field::u32(OWN_ID), Field::u32(9), Field::str("悟空"),
                              Field::u32(100002)};
    // The same run as set above, 11 up to and including 24, one field per attribute code.
    for (uint32_t i = 11; i < 25; ++i) fields.push_back(Field::u32(i));
    fields.push_back(Field::u32(2));  // the own character's realm
    // The number of skills, then id and level for each: two skills, 210 at level 3 and 310 at
    // level 1.
    for (uint32_t x : {2u, 210u, 3u, 310u, 1u}) fields.push_back(Field::u32(x));

    ASSERT_GT(center.listen(), 0);
    center.startThread();
    // The script is in place before the connection is made, so the registration cannot arrive
    // ahead of the expectation.
    center.runScript(tools::Script().expect(CTW_REGISTER, fields).send(WTC_REGISTER, {Field::u32(555)}));
    connect_centre();
    ASSERT_TRUE(until([&] { return pvp()->dpid_ == 555u; }));
    auto r = center.waitScript(std::chrono::seconds(3));
    EXPECT_TRUE(r.ok()) << (r.failures.empty() ? "unfinished" : r.failures.front());
    EXPECT_TRUE(pvp()->is_ping_running());
}

TEST_F(KzPvpControllerTest, ARetriedConnectionAndAReopenedOneEachRegisterAgainWithOnePingRunning) {
    // A port with nobody listening: the connection fails and the box offers a retry.
    const int port = kztest::unused_port();
    ASSERT_GT(port, 0);
    kztest::top_layer_for_alerts();
    // Connects directly and not through connect_centre, which would start the centre and make the
    // first attempt succeed.
    pvp()->connect_center_server("127.0.0.1", static_cast<uint32_t>(port));
    ASSERT_TRUE(until([&] { return kztest::shown_alert() != nullptr; }));
    auto alert = kztest::shown_alert();
    EXPECT_EQ(alert->msg_label_->get_string(), "跨服战尚未开启");
    EXPECT_FALSE(pvp()->is_ping_running());

    // The centre now takes the very port that failed, so the retry behind the box's OK button
    // finds it without being given a new address.
    ASSERT_EQ(center.listen(port), port);
    center.startThread();
    alert->ok_button_->callback_func_();
    EXPECT_TRUE(alert->is_removed());
    ASSERT_TRUE(until([&] { return centre_got(CTW_REGISTER) == 1; }));
    // Reopening the matching screen resets the link and connects again.
    connect_centre();
    ASSERT_TRUE(until([&] { return centre_got(CTW_REGISTER) == 2; }));
    // One ping period in half-second frames. The wait that follows gives the packet time to cross
    // to the centre's thread before the next period begins.
    driver.advance(30, 0.5);
    ASSERT_TRUE(until([&] { return centre_got(CTW_PING) >= 1; }));
    driver.advance(30, 0.5);
    ASSERT_TRUE(until([&] { return centre_got(CTW_PING) >= 2; }));
    // Frames of no duration let packets still on their way arrive without bringing the next ping
    // closer.
    driver.steps(20, 0);
    // Three connection attempts and two registrations came before this. A ping timer left over
    // from the earlier link would have added its own packets to the two expected over 60 s.
    EXPECT_EQ(centre_got(CTW_PING), 2u) << "one ping every 30 s, not one per connection";
}

// Two fighters make a countdown of 2, so there is no bundle at 1.9 s and there is one at 2.2 s. In
// the second case neither fighter is the player, yet the bundle must still carry the player's own
// 555 and not 601 or 602.
TEST_F(KzPvpControllerTest, AStartCountsDownOneStepPerFighterThenHandsTheBattleItsBundle) {
    pvp()->dpid_ = 555;
    pvp()->open_pvp_view();
    ASSERT_TRUE(pvp()->pvp_view_);
    struct Case {
        const char* what;
        std::vector<Fighter> fighters;
    };
    const std::vector<Case> cases{
        {"own and one opponent", {{555, OWN_ID, "悟空"}, {556, 12, "原名甲"}}},
        {"two opponents", {{601, 13, "原名乙"}, {602, 14, "原名丙"}}},
    };
    for (const auto& c : cases) {
        // Clears the bundle of the case before, which would otherwise fail the check that nothing
        // is handed over too early.
        kz_battle_controller()->bundle_.reset();
        deliver_start(start_message(1, 42, c.fighters));
        ASSERT_TRUE(pvp()->pvp_count_down_) << c.what;
        EXPECT_EQ(pvp()->pvp_count_down_->countdown_, 2) << c.what;
        driver.advance(1.9, 0.05);
        EXPECT_FALSE(kz_battle_controller()->bundle_) << c.what << ": too early";
        driver.advance(0.3, 0.05);
        auto bundle = kz_battle_controller()->bundle_;
        ASSERT_TRUE(bundle) << c.what;
        EXPECT_FALSE(pvp()->pvp_count_down_) << c.what;
        EXPECT_EQ(bundle->extra["dpid"], 555) << c.what;
        EXPECT_EQ(bundle->extra["battle_id"], 42) << c.what;
        EXPECT_EQ(bundle->extra["battle_type"], 1) << c.what;
        const std::string name = bundle->extra["name"];
        EXPECT_FALSE(name.empty()) << c.what;
        // The bundle's name must be filled in but must differ from every name in the message, so
        // the fighters' real names are not what the battle gets.
        for (const auto& f : c.fighters) EXPECT_NE(name, f.name) << c.what;
        // The card shows the last opponent, under the name the bundle carries.
        ASSERT_TRUE(pvp()->pvp_view_) << c.what;
        EXPECT_EQ(pvp()->pvp_view_->enemy_name_->get_string(), name) << c.what;
        EXPECT_EQ(pvp()->pvp_view_->enemy_server_->get_string(), "花果山") << c.what;
        EXPECT_FALSE(pvp()->pvp_view_->find_button_) << c.what << ": no way to cancel once shown";
    }
}

TEST_F(KzPvpControllerTest, ACancelDuringTheCountdownKeepsTheBattleAwayAndAfterItChangesNothing) {
    pvp()->dpid_ = 555;
    // The same handler is given a start of type ST_PVP_START here, with battle type 0.
    deliver_start(start_message(0, 43, {{555, OWN_ID, "悟空"}, {556, 12, "甲"}}, ST_PVP_START));
    driver.advance(1, 0.05);
    korin::Packet cancel(WTC_PVP_CANCEL);
    pvp()->on_pvp_battle_cancel(cancel);
    EXPECT_FALSE(pvp()->pvp_count_down_);
    // With the second before the cancel this makes 4 s, well past the 2 s count, so a countdown
    // that was only hidden would have delivered its bundle by now.
    driver.advance(3, 0.05);
    EXPECT_FALSE(kz_battle_controller()->bundle_);

    deliver_start(start_message(0, 44, {{555, OWN_ID, "悟空"}, {556, 12, "甲"}}));
    driver.advance(2.2, 0.05);
    ASSERT_TRUE(kz_battle_controller()->bundle_);
    // The countdown has already run out and the bundle has been handed over, so this late cancel
    // must leave battle 44 in place.
    pvp()->on_pvp_battle_cancel(cancel);
    ASSERT_TRUE(kz_battle_controller()->bundle_);
    EXPECT_EQ(kz_battle_controller()->bundle_->extra["battle_id"], 44);
    EXPECT_EQ(kz_battle_controller()->bundle_->extra["battle_type"], 0);
}

TEST_F(KzPvpControllerTest, AShortStartMessageChangesNothing) {
    auto p = start_message(1, 45, {{555, OWN_ID, "悟空"}, {556, 12, "甲"}});
    auto body = p.body();
    // Cuts three bytes off the end, so the message starts out readable and runs short later.
    body.resize(body.size() - 3);
    korin::Packet cut(WTC_PVP_START, body);
    pvp()->on_world_pvp_start(cut);
    EXPECT_FALSE(pvp()->pvp_count_down_);
    // The message was built with type 1 and battle 45. Finding -1 and 0 shows that nothing from
    // its readable part was kept.
    EXPECT_EQ(pvp()->pvp_type_, -1);
    EXPECT_EQ(pvp()->pvp_battle_id_, 0u);
}

TEST_F(KzPvpControllerTest, TheRewardStoresTheRecordAndShowsAWinOnlyForResultOne) {
    make_scene_mng();  // the reward window goes to the scene the manager shows
    struct Case {
        int result;
        const char* verdict;
        bool fail_flag;
    };
    for (const Case& c : {Case{1, KzPvpRewardView::WIN_TEXT, false}, Case{0, KzPvpRewardView::LOSE_TEXT, true},
                          Case{-1, KzPvpRewardView::LOSE_TEXT, true}}) {
        // Unsets the flag so that each case shows its own effect. When it is read below, an unset
        // flag counts as no failure.
        kz_battle_controller()->set_fail_flag(std::nullopt);
        auto p = incoming(reward(c.result));
        pvp()->on_world_pvp_reward(p);
        std::shared_ptr<KzPvpRewardView> view;
        for (const auto& [raw, child] : scene_->children())
            if (auto v = std::dynamic_pointer_cast<KzPvpRewardView>(child)) view = v;
        ASSERT_TRUE(view) << c.result;
        EXPECT_EQ(view->dialog_text_->get_string(), c.verdict) << c.result;
        EXPECT_EQ(view->reward_ttf_->get_string(), "获得:    心法120    神丹3") << c.result;
        EXPECT_EQ(kz_battle_controller()->fail_flag_.value_or(false), c.fail_flag) << c.result;
        // Takes the window off the scene, so the search in the next case can only find the window
        // of that case.
        view->remove_from_parent();
    }
    EXPECT_EQ(own->pvp_win_num_, 7);
    EXPECT_EQ(own->pvp_fail_num_, 4);
    EXPECT_EQ(own->pvp_con_win_, 2);
    EXPECT_EQ(own->pvp_con_fail_, 0);
}

TEST_F(KzPvpControllerTest, ADuelRequestIsDroppedInABattleAndReplacesTheEarlierBoxInTown) {
    // The only answer expected is for 602, the second requester. Had the box kept the first
    // request, the answer would carry 601 and the script would fail.
    ASSERT_TRUE(connect(tools::Script()
                            .expect(PT_PLAYER_PK_REQ, {Field::u32(500)})
                            .expect(PT_PLAYER_PK_ANS, {Field::u32(602)})));
    pvp()->send_pk_request(500);
    const auto request = [](uint32_t id, const std::string& name) {
        korin::Packet p(ST_PLAYER_PK_REQ);
        p.writeUint(id);
        p.writeString(name);
        return korin::Packet(p.getType(), p.body());
    };
    // A stage scene counts as being in battle, so the request leaves no box behind; the same
    // request in the normal scene below opens one.
    show_scene(SCENE_TYPE_STAGE);
    auto in_battle = request(601, "八戒");
    pvp()->on_pk_request(in_battle);
    EXPECT_FALSE(pvp()->pk_request_view_);

    show_scene(SCENE_TYPE_NORMAL);
    auto first = request(601, "八戒");
    pvp()->on_pk_request(first);
    auto first_box = pvp()->pk_request_view_;
    ASSERT_TRUE(first_box);
    auto second = request(602, "沙僧");
    pvp()->on_pk_request(second);
    auto box = pvp()->pk_request_view_;
    ASSERT_TRUE(box && box != first_box);
    EXPECT_FALSE(first_box->get_parent()) << "the first box left the screen";
    EXPECT_EQ(box->msg_label_->get_string(), "沙僧请求与你PK，是否应战?");
    box->ok_callback();
    EXPECT_TRUE(script_done());
}

TEST_F(KzPvpControllerTest, TheDayRewardFlagOffersTheClaimAndAnAnswerDisablesTheOpenHubsButton) {
    // The flag is optional, and while it is unset the question is answered with no.
    EXPECT_FALSE(pvp()->has_pvp_dayreward()) << "unknown until the server says";
    const auto flag = [this](uint8_t value) {
        korin::Packet p(ST_GET_PVP_DAYREWARD);
        p.writeUbyte(value);
        korin::Packet in(p.getType(), p.body());
        pvp()->on_get_pvp_dayreward(in);
    };
    pvp()->open_pk_view();
    ASSERT_TRUE(pvp()->pk_view_);
    EXPECT_FALSE(pvp()->pk_view_->pvp_lingqu_->get_enable());
    // A value of 0 means the reward can still be claimed and 1 means it cannot. Either answer
    // disables the button of the hub that is open, and only a hub opened afterwards takes its
    // button from the flag.
    flag(0);
    EXPECT_TRUE(pvp()->has_pvp_dayreward());
    EXPECT_FALSE(pvp()->pk_view_->pvp_lingqu_->get_enable()) << "the answer disables the open hub's button";
    pvp()->open_pk_view();
    EXPECT_TRUE(pvp()->pk_view_->pvp_lingqu_->get_enable()) << "the next hub offers the claim";
    flag(1);
    EXPECT_FALSE(pvp()->has_pvp_dayreward());
    pvp()->destroy();
    // Destroying the controller returns the flag to unknown, which is not the same as the no
    // stored a moment ago.
    EXPECT_FALSE(pvp()->pvp_dayreward_.has_value());
}

TEST_F(KzPvpControllerTest, BelowTheCrossServerLevelTheHubsButtonsOnlySayTheGate) {
    // One level below the gate of 40, the highest level that is still refused.
    own->level_ = 39;
    ASSERT_TRUE(connect(tools::Script()));
    pvp()->open_pk_view();
    auto hub = pvp()->pk_view_;
    ASSERT_TRUE(hub);
    EXPECT_EQ(KzPkView::jump_war_level(), 40);
    hub->on_pvp();
    EXPECT_TRUE(said("40级开启跨服战"));
    EXPECT_EQ(pvp()->pk_view_, hub) << "the hub stays open";
    hub->on_lingqu();
    EXPECT_TRUE(said("40级开启跨服战后可每日领取跨服奖励"));
    // Gives a request sent by mistake time to reach the game server before its list is checked to
    // be empty.
    driver.steps(5, 0);
    EXPECT_TRUE(server.receivedTypes().empty());
}

TEST(KzPvpRecordLine, GamesWinsAndACutPercentage) {
    struct Case {
        uint64_t wins, losses;
        const char* line;
    };
    // Two wins in three games are 66.67 percent, shown as 66 because the fraction is cut and not
    // rounded. With no games at all the line shows 0, so the division by zero games has to be
    // avoided.
    for (const Case& c : {Case{0, 0, "0战0胜 (0%)"}, Case{2, 1, "3战2胜 (66%)"}, Case{5, 0, "5战5胜 (100%)"}})
        EXPECT_EQ(kz_pvp_record_line(c.wins, c.losses), c.line);
}

// ---- the matching screen ----

class KzPvpViewTest : public KzPvpControllerTest {
protected:
    // The screen is opened before the connection, so it is already there when registration is
    // answered. Waiting for the registration packet means each test starts with a live link.
    void SetUp() override {
        ASSERT_GT(center.listen(), 0);
        center.startThread();
        pvp()->open_pvp_view();
        view = pvp()->pvp_view_;
        ASSERT_TRUE(view);
        connect_centre();
        ASSERT_TRUE(until([&] { return centre_got(CTW_REGISTER) == 1; }));
    }
    // Hands the centre's answer, with 555 as the id, straight to the handler, so the screen has
    // reacted when this returns.
    void registered() {
        korin::Packet p(WTC_REGISTER);
        p.writeUint(555);
        korin::Packet in(p.getType(), p.body());
        pvp()->on_world_register(in);
    }
    std::shared_ptr<KzPvpView> view;
};

TEST_F(KzPvpViewTest, WithoutFightingSpiritRegistrationLeavesFindDisabledUntilAnUpdateAboveZero) {
    own->zhanyi_ = 0;
    registered();
    EXPECT_EQ(view->find_button_->get_string(), "战意不足");
    EXPECT_FALSE(view->find_button_->get_enable());
    // The change goes through set_val, unlike the plain assignment above, and the open screen
    // follows it without registering again.
    own->set_val(KzAttrCode::ZHANYI, 1);
    EXPECT_EQ(view->find_button_->get_string(), "寻找对手");
    EXPECT_TRUE(view->find_button_->get_enable());
}

TEST_F(KzPvpViewTest, ASearchKeepsGoingAfterItsCountdownEndsAndASecondTapCancelsIt) {
    registered();
    ASSERT_TRUE(view->find_button_->get_enable());
    view->on_find();
    EXPECT_EQ(view->find_button_->get_string(), "取消");
    ASSERT_TRUE(view->countdown_layer_);
    EXPECT_EQ(view->countdown_layer_->label_->get_string(), "30");
    // Keeps hold of the layer so that its label and parent can still be read after it has left the
    // screen.
    auto countdown = view->countdown_layer_;
    // At 30.2 s the label has reached 0 but the layer stays for the rest of that second; one
    // second later, at 31.2 s, it is gone.
    driver.advance(30.2, 0.1);
    EXPECT_EQ(countdown->label_->get_string(), "0");
    EXPECT_TRUE(countdown->get_parent());
    driver.advance(1, 0.1);
    EXPECT_FALSE(countdown->get_parent()) << "gone at 31 s";
    EXPECT_EQ(view->find_button_->get_string(), "取消") << "the search goes on";
    EXPECT_TRUE(view->has_find_flag_);

    view->on_find();
    EXPECT_FALSE(view->has_find_flag_);
    EXPECT_EQ(view->find_button_->get_string(), "寻找对手");
    ASSERT_TRUE(until([&] { return centre_got(CTW_PVP_CANCEL) == 1; }));
    // Of the two taps only the first asked for a match; the second sent the cancel instead.
    EXPECT_EQ(centre_got(CTW_PVP_MATCH_FIGHTER), 1u);
}

TEST_F(KzPvpViewTest, InATeamFindOnlySaysTheStageRefusesTeams) {
    KzSession::make_members({"KzSceneController"});
    join_test_team(2, 0);
    registered();
    view->on_find();
    EXPECT_TRUE(said("此副本不可组队战斗"));
    EXPECT_FALSE(view->has_find_flag_);
    EXPECT_EQ(view->find_button_->get_string(), "寻找对手");
    driver.steps(10, 0);
    EXPECT_EQ(centre_got(CTW_PVP_MATCH_FIGHTER), 0u);
    // The checks above do not end the test when they fail, so the team is left in either case.
    leave_test_team();
}

// Once the opponent is shown neither button comes back, also after the centre cancels; only
// after the cancel does a tap (where the back button stood, or anywhere) leave the screen.
TEST_F(KzPvpViewTest, ACancelAfterTheOpponentIsShownLeavesTheButtonsGoneAndTheNextTapLeaves) {
    registered();
    pvp()->dpid_ = 555;
    deliver_start(start_message(1, 46, {{555, OWN_ID, "悟空"}, {556, 12, "甲"}}));
    ASSERT_FALSE(view->find_button_);
    ASSERT_FALSE(view->close_button_);
    // The button is gone, so its place is worked out from the top right corner, 60 to the left and
    // 50 down, scaled by g_res.
    const LegacyPoint back{g_pos_rightTop.x - 60 * g_res, g_pos_rightTop.y - 50 * g_res};
    driver.tap(back.x, back.y);
    driver.steps(3, 0);
    ASSERT_TRUE(pvp()->pvp_view_) << "a tap before the cancel does nothing";

    korin::Packet cancel(WTC_PVP_CANCEL);
    pvp()->on_pvp_battle_cancel(cancel);
    EXPECT_FALSE(view->find_button_);
    EXPECT_FALSE(view->close_button_);
    EXPECT_EQ(view->enemy_name_->get_string(), "???");
    EXPECT_EQ(view->enemy_power_->get_string(), "战力:???");
    EXPECT_EQ(view->enemy_server_->get_string(), "花果山") << "the server line keeps what it shows";
    ASSERT_TRUE(view->leave_hint_);
    EXPECT_EQ(view->leave_hint_->get_string(), KzPvpView::LEAVE_HINT);
    // A second cancel adds no second line.
    const size_t children = view->children().size();
    pvp()->on_pvp_battle_cancel(cancel);
    EXPECT_EQ(view->children().size(), children);

    driver.tap(back.x, back.y);
    driver.steps(3, 0);
    EXPECT_FALSE(pvp()->pvp_view_);
    EXPECT_FALSE(view->get_parent());
    EXPECT_FALSE(pvp()->is_ping_running());
    // Leaving tells the centre as well, even though the centre was the one that cancelled the
    // battle.
    ASSERT_TRUE(until([&] { return centre_got(CTW_PVP_CANCEL) == 1; }));
}

TEST_F(KzPvpViewTest, TheBackButtonCancelsClosesTheCentreLinkAndTheScreen) {
    registered();
    view->on_back();
    EXPECT_FALSE(pvp()->pvp_view_);
    EXPECT_FALSE(view->get_parent());
    EXPECT_FALSE(pvp()->is_ping_running());
    // No search was running, yet the cancel is sent, and it gets out before the link is closed.
    ASSERT_TRUE(until([&] { return centre_got(CTW_PVP_CANCEL) == 1; }));
}

}  // namespace
