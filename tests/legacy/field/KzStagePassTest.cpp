// The stage result of the pass field: the signed PT_STAGE_PASS as it goes out over a real
// socket (and out again after a reconnection), the server's victory reply opening the victory
// screen, the screen's grade, taps and cards, a time-out settled like a win, the defeat
// screen's timing, and the battlefield stages' player scale.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/engine/core/Director.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldForBF.hpp"
#include "src/legacy/BattleField/KzBattleFieldForDevil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Copy/KzBattleFailView.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/Copy/KzCopyChooser.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/CNetWork.hpp"
#include "tests/legacy/field/FieldFixture.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

std::string keyed(const std::string& text) {
    return korin::strmd5(text + get_protocol_key());
}

TEST(StageResultTest, HpRateIsRoundedUpToAWholePercent) {
    const struct {
        double hp, max;
        uint32_t rate;
    } cases[] = {{7, 100, 7}, {1, 3, 34},   {3, 3, 100}, {50000, 50000, 100},
                 {0, 100, 0}, {-5, 100, 0}, {5, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KzStageResult::hp_rate(c.hp, c.max), c.rate) << c.hp << "/" << c.max;
}

TEST(StageResultTest, DigestsCoverTheValuesInOrderAndTheKeyLast) {
    ASSERT_EQ(get_protocol_key().size(), 32u);
    EXPECT_EQ(KzStageResult::digest_of("abc", 7, 57, 12, 95), keyed("abc7571295"));
    EXPECT_NE(KzStageResult::digest_of("abc", 7, 57, 12, 95), KzStageResult::digest_of("abc", 7, 57, 12, 96));
    korin::Packet head(PT_STAGE_PASS);
    KzStageResult::write_head(head, 10101);
    korin::Packet in(PT_STAGE_PASS, head.body());
    korin::PacketReader r(in);
    EXPECT_EQ(r.readUint(), 10101u);
    EXPECT_EQ(r.readString(), keyed("10101"));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(KzStageResult::whole_seconds(95.0), 95u);
    EXPECT_EQ(KzStageResult::whole_seconds(95.001), 96u);
}

TEST(StageResultTest, TheGradeWeighsTheScoresByTheStageCloseTable) {
    const struct {
        double hp, time, combo;
        int64_t grade;
    } cases[] = {{1000, 1000, 1000, 1}, {1000, 875, 0, 1}, {999.8, 875, 0, 2}, {1000, 500, 0, 2},
                 {999.8, 500, 0, 3},    {0, 0, 0, 3},      {900, 600, 700, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(KzBattlePassView::grade_of(c.hp, c.time, c.combo), c.grade)
            << c.hp << " " << c.time << " " << c.combo;

    // The screen grades with the row the choosers' modules keep, not with the table itself.
    require_ex("Copy/KzEliteCopyView");
    ASSERT_TRUE(propStageCloseDefine);
    EXPECT_EQ(propStageCloseDefine->Id, 1);
    const KzPropStageCloseRow kept = *propStageCloseDefine;
    propStageCloseDefine->LeftHpRate = 100;
    propStageCloseDefine->TimeRate = propStageCloseDefine->AttackContinueRate = 0;
    EXPECT_EQ(KzBattlePassView::grade_of(1000, 0, 0), 1);
    propStageCloseDefine = kept;
    EXPECT_EQ(KzBattlePassView::grade_of(1000, 0, 0), 3);
}

// A pass field on a battle scene of stage 10101, the own character named and numbered, its
// fighter with the given hit points, and g_socket connected to a server that keeps what the
// client sends.
class PassFieldTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        KzSession::clear();
        KzSession::new_status();
        KzSession::make_members({"KzLoginController", "KzBattleController", "KzSceneController"});
        put_registry_in_session();
        auto own = std::make_shared<KzPlayerModel>();
        own->player_name_ = "悟空";
        own->player_id_ = 7;
        players_->set_player_owner_model(own);
        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        ASSERT_TRUE(
            until([&] { return capture.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }));
    }
    void TearDown() override {
        pass.reset();
        FieldFixture::TearDown();
        KzSession::clear();
    }
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }
    using MakeField = std::function<std::shared_ptr<KzBattleFieldForPass>(KzBattleScene*)>;
    void make_pass_field(double hp, double max_hp, const MakeField& make = {}) {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, 10101);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        pass = make ? make(scene.get()) : std::make_shared<KzBattleFieldForPass>(scene.get(), nullptr);
        field = pass;
        fighter = std::make_unique<KzAttackerModel>(pass.get(), pass->tables_);
        fighter->set_max_hp(max_hp);
        fighter->set_hp(hp);
        pass->set_owner(KzBattleRole::create(1, fighter.get()));
    }
    // The server's reply as the socket raises it.
    void reply(uint16_t type, const std::function<void(korin::Packet&)>& write) {
        deliver(world_test::incoming(type, write));
    }
    void pass_reply(uint32_t stage_type, const std::function<void(korin::Packet&)>& tail = {}) {
        reply(ST_STAGE_PASS, [&](korin::Packet& p) {
            for (uint32_t v : {900u, 700u, 600u, 2400u, 280u, 50u, stage_type}) p.writeUint(v);
            if (tail) tail(p);
        });
    }
    // Frames of game time.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) driver.step(1.0 / 60);
    }
    // An elite stage's victory screen (four cards, the picks left) once its entry has run.
    std::shared_ptr<KzBattlePassView> elite_screen(uint32_t picks) {
        make_pass_field(10, 10);
        pass_reply(STAGE_TYPE_ELITE, [picks](korin::Packet& p) {
            p.writeUint(4);
            p.writeUint(picks);
        });
        run(2.7);
        return pass->pass_view_;
    }

    world_test::Capture capture{{PT_STAGE_PASS, PT_STAGE_SELECT_REWARD, PT_EXIT_STAGE, PT_PING}};
    int port_ = 0;
    // The stage exits the client has asked of the server by now.
    size_t exits() {
        EXPECT_TRUE(world_test::flush_link(capture, driver));
        return capture.count(PT_EXIT_STAGE);
    }
    std::shared_ptr<KzBattleFieldForPass> pass;
    std::unique_ptr<KzAttackerModel> fighter;
};

TEST_F(PassFieldTest, TheResultIsSignedAndSentAgainWithFreshSecondsAfterAReconnection) {
    make_pass_field(1, 3);
    pass->max_combos_ = 12;
    KzBattleUtil::reset();
    KzBattleUtil::update(95.0);
    pass->send_result();
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_PASS) == 1; }));
    auto check = [&](world_test::Sent& sent, uint32_t seconds) {
        EXPECT_EQ(sent.readUint(), 10101u);
        EXPECT_EQ(sent.readString(), keyed("10101"));
        EXPECT_EQ(sent.readUint(), 34u) << "1 of 3 hit points";
        EXPECT_EQ(sent.readUint(), 12u);
        EXPECT_EQ(sent.readUint(), seconds);
        EXPECT_EQ(sent.readString(), keyed("悟空73412" + std::to_string(seconds)));
        EXPECT_EQ(sent.remaining(), 0u);
    };
    check(*capture.first(PT_STAGE_PASS), 95);

    // The reconnection completes later in the battle: the kept send reads the clock again.
    KzBattleUtil::update(5.5);
    kz_login_controller()->recon_dispatcher();
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_PASS) == 2; }));
    check(*capture.last(PT_STAGE_PASS), 101);
    // It ran once more and is gone: a further reconnection sends nothing.
    kz_login_controller()->recon_dispatcher();
    driver.steps(20, 0);
    EXPECT_EQ(capture.count(PT_STAGE_PASS), 2u);

    // Leaving the battle ends the resends: the field is gone, the kept send does nothing.
    pass->send_result();
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_PASS) == 3; }));
    pass->destroy();
    kz_login_controller()->recon_dispatcher();
    driver.steps(20, 0);
    EXPECT_EQ(capture.count(PT_STAGE_PASS), 3u);
}

TEST_F(PassFieldTest, TheVictoryReplyOpensTheScreenWithWhatItsStageTypeCarries) {
    make_pass_field(10, 10);
    // A normal stage: three items, distinct records in message order.
    pass_reply(STAGE_TYPE_NORMAL, [](korin::Packet& p) {
        p.writeUint(3);
        for (uint32_t id : {21002u, 11001u, 26003u}) {
            p.writeUint(id);
            p.writeUint(id % 7 + 1);
        }
    });
    ASSERT_TRUE(pass->pass_view_);
    auto view = pass->pass_view_;
    EXPECT_EQ(view->stage_type_, STAGE_TYPE_NORMAL);
    ASSERT_EQ(view->item_list_.size(), 3u);
    EXPECT_EQ(view->item_list_[0].item_id_, 21002u);
    EXPECT_EQ(view->item_list_[1].item_id_, 11001u);
    EXPECT_EQ(view->item_list_[2].item_num_, 26003u % 7 + 1);
    EXPECT_EQ(view->total_score_, 2200u);
    EXPECT_EQ(view->grade_, 2) << "900 / 600 / 700 weigh 760";
    EXPECT_EQ(view->add_silver_, 2400u);
    EXPECT_FALSE(view->card_num_);
    view->close();
    EXPECT_FALSE(pass->pass_view_);

    // An elite stage: no item list; the card count and the picks left.
    pass_reply(STAGE_TYPE_ELITE, [](korin::Packet& p) {
        p.writeUint(4);
        p.writeUint(3);
    });
    ASSERT_TRUE(pass->pass_view_);
    EXPECT_TRUE(pass->pass_view_->item_list_.empty());
    EXPECT_EQ(pass->pass_view_->card_num_, 4u);
    EXPECT_EQ(pass->pass_view_->reward_count_, 3u);
    pass->pass_view_->close();

    // A demon-king stage reads nothing after its type; its picks come with the first pick.
    pass_reply(STAGE_TYPE_MOW);
    ASSERT_TRUE(pass->pass_view_);
    EXPECT_FALSE(pass->pass_view_->reward_count_);
    pass->pass_view_->close();

    // A reply cut short opens nothing.
    reply(ST_STAGE_PASS, [](korin::Packet& p) {
        for (uint32_t v : {900u, 700u, 600u, 2400u, 280u, 50u, 0u, 2u, 21002u}) p.writeUint(v);
    });
    EXPECT_FALSE(pass->pass_view_);
    EXPECT_EQ(exits(), 3u);
}

TEST_F(PassFieldTest, ANormalStagesScreenWaitsForItsEntryThenOneTapLeavesOnce) {
    make_pass_field(10, 10);
    pass_reply(STAGE_TYPE_NORMAL, [](korin::Packet& p) { p.writeUint(0); });
    auto view = pass->pass_view_;
    ASSERT_TRUE(view);
    run(2.0);
    EXPECT_TRUE(view->on_touch_began(10, 10)) << "claimed";
    EXPECT_EQ(exits(), 0u) << "a tap within the entry does nothing";
    run(0.8);
    EXPECT_EQ(view->status_, KzBattlePassView::STATUS_COUNTING);
    view->on_touch_began(10, 10);
    view->on_touch_began(10, 10);
    EXPECT_EQ(exits(), 1u);
    EXPECT_FALSE(pass->pass_view_);
}

TEST_F(PassFieldTest, EliteCardsArePickedThroughTheServerAndTheRestRevealed) {
    auto view = elite_screen(1);
    ASSERT_TRUE(view);
    auto& director = engine::Director::instance();
    director.setProjection(engine::Projection::_2D);
    director.setDepthTest(true);
    view->on_touch_began(10, 10);
    EXPECT_EQ(view->cur_page_, KzBattlePassView::PAGE_CARD);
    EXPECT_EQ(director.getProjection(), engine::Projection::_3D) << "the cards turn in perspective";
    EXPECT_FALSE(director.isDepthTest());
    run(1.2);
    ASSERT_EQ(view->cards_.size(), 4u);
    // A tap on card 3 asks the server for it.
    auto at = view->cards_[2].card_bg_->convert_to_world_space({0, 0});
    ASSERT_TRUE(at);
    view->on_touch_began(at->x, at->y);
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_SELECT_REWARD) == 1; }));
    EXPECT_EQ(capture.first(PT_STAGE_SELECT_REWARD)->readUint(), 3u);

    // The reveal list arrives before the pick's answer; the answer turns card 3, and the end of
    // its turn reveals the others.
    reply(ST_STAGE_SHOW_REWARD, [](korin::Packet& p) {
        p.writeUint(3);
        for (uint32_t card : {1u, 2u, 4u}) {
            p.writeUint(11001);
            p.writeUint(1);
            p.writeUint(card);
        }
    });
    reply(ST_STAGE_SELECT_REWARD, [](korin::Packet& p) {
        for (uint32_t v : {0u, 3u, 21002u, 1u}) p.writeUint(v);
    });
    EXPECT_TRUE(view->cards_[2].has_roll_);
    EXPECT_TRUE(view->rolling_);
    view->on_touch_began(-500, -500);
    EXPECT_EQ(exits(), 0u) << "no close while a card turns";
    run(0.8);
    for (const auto& card : view->cards_) EXPECT_TRUE(card.has_roll_);
    run(0.8);
    EXPECT_FALSE(view->rolling_);
    view->on_touch_began(-500, -500);
    EXPECT_EQ(exits(), 1u);
}

// The grade's light keeps its blur cycle running for as long as the grade shows; a card turns
// about its vertical axis: the back from facing to edge-on, where it hides, then the face from
// edge-on to facing, each in 0.125 s (the renderer draws the turn in perspective).
TEST_F(PassFieldTest, TheGradeLightCyclesAndACardTurnsAboutItsVerticalAxis) {
    auto view = elite_screen(1);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->light_);
    ASSERT_TRUE(view->light_->core_);
    run(9);
    EXPECT_EQ(view->light_->core_->getNumberOfRunningActions(), 1u) << "the cycle runs on";
    view->on_touch_began(10, 10);
    run(1.2);
    ASSERT_EQ(view->cards_.size(), 4u);
    auto& card = view->cards_[1];
    reply(ST_STAGE_SELECT_REWARD, [](korin::Packet& p) {
        for (uint32_t v : {0u, 2u, 21002u, 1u}) p.writeUint(v);
    });
    run(1.0 / 60 * 4);  // about 45 degrees into the back's quarter
    EXPECT_NEAR(card.card_bg_->core_->getRotationY(), 45, 15);
    EXPECT_FALSE(card.card_->get_is_visible().value_or(true));
    run(1.0 / 60 * 8);  // past the back's quarter: edge-on and hidden, the face turning in
    EXPECT_FALSE(card.card_bg_->get_is_visible().value_or(true));
    EXPECT_TRUE(card.card_->get_is_visible().value_or(false));
    EXPECT_GT(card.card_->core_->getRotationY(), 270);
    EXPECT_LT(card.card_->core_->getRotationY(), 360);
    run(0.2);
    EXPECT_NEAR(std::remainder(card.card_->core_->getRotationY(), 360), 0, 1e-9) << "facing";
}

// A battle over by its clock settles like a won one in every pass-based mode: the mode's
// result goes out once and no defeat screen opens (nor does the stage leave by itself); the
// pass stage's answer then opens the victory screen.
TEST_F(PassFieldTest, ATimeOutSendsTheModesResultAndOpensNoDefeatScreen) {
    const struct {
        const char* mode;
        MakeField make;
        bool victory_screen;  // answered by ST_STAGE_PASS (the others by a result box)
    } modes[] = {
        {"pass", [](KzBattleScene* s) { return std::make_shared<KzBattleFieldForPass>(s, nullptr); }, true},
        {"money tree",
         [](KzBattleScene* s) { return std::make_shared<KzBattleFieldForMoneyTree>(s, nullptr); }, false},
        {"heart demon", [](KzBattleScene* s) { return std::make_shared<KzBattleFieldForDevil>(s, nullptr); },
         false},
    };
    size_t sent = 0;
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        make_pass_field(10, 10, m.make);
        pass->game_state_ = KzBattleFieldState::OVER_TIME;
        pass->enter_settlement();
        ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_PASS) == sent + 1; }));
        ++sent;
        EXPECT_EQ(defeat_screens(), 0u);
        run(6);  // past the defeat screen's own close
        EXPECT_EQ(defeat_screens(), 0u);
        EXPECT_EQ(exits(), 0u);
        EXPECT_NE(kz_battle_controller()->get_fail_flag(), true) << "the next town greets no loser";
        EXPECT_EQ(capture.count(PT_STAGE_PASS), sent) << "sent once";
        if (m.victory_screen) {
            pass_reply(STAGE_TYPE_NORMAL, [](korin::Packet& p) { p.writeUint(0); });
            EXPECT_TRUE(pass->pass_view_) << "the victory screen";
        }
        pass->destroy();
        pass.reset();
        field.reset();
        scene->destroy();
    }
}

// Field 4 of the pass result is the longest finished chain: a chain still running when the
// battle ends does not count, one that has ended does.
TEST_F(PassFieldTest, TheResultCountsOnlyFinishedComboChains) {
    const struct {
        double best, running;
        bool ended;
        uint32_t sent;
    } cases[] = {{2, 7, false, 2}, {2, 7, true, 7}, {12, 3, false, 12}, {12, 3, true, 12},
                 {0, 5, false, 0}, {0, 0, true, 0}, {4.2, 0, false, 5}};
    make_pass_field(10, 10);
    for (const auto& c : cases) {
        pass->max_combos_ = c.best;
        pass->combo_count_ = c.running;
        if (c.ended) pass->reset_combo();
        korin::Packet packet = pass->pass_packet();
        korin::PacketReader in(packet);
        in.readUint();
        in.readString();
        in.readUint();
        EXPECT_EQ(in.readUint(), c.sent)
            << "best " << c.best << ", running " << c.running << (c.ended ? ", ended" : "");
    }
}

TEST_F(PassFieldTest, TheDefeatScreenIgnoresEarlyTapsAndClosesOnceByTapOrByItself) {
    make_pass_field(10, 10);
    int closed = 0;
    auto view = KzBattleFailView::open(scene.get(), [&] { ++closed; });
    EXPECT_EQ(kz_battle_controller()->get_fail_flag(), true) << "set as soon as it is made";
    run(0.3);
    view->close();
    run(0.6);
    EXPECT_EQ(closed, 0) << "a tap at 0.3 s is not remembered";
    view->close();
    view->close();
    run(0.3);
    EXPECT_EQ(closed, 1);
    run(1);
    EXPECT_EQ(closed, 1);

    // Without a tap: gone 5.2 s after it was made.
    int alone = 0;
    KzBattleFailView::open(scene.get(), [&] { ++alone; });
    run(5.1);
    EXPECT_EQ(alone, 0);
    run(0.3);
    EXPECT_EQ(alone, 1);
}

TEST_F(FieldFixture, BattlefieldStagesDrawPlayerFightersAtSixTenths) {
    scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, 10101);
    auto bf = std::make_shared<KzBattleFieldForBF>(scene.get(), nullptr);
    field = bf;
    KzAttackerModel player(bf.get(), bf->tables_), monster(bf.get(), bf->tables_);
    auto own = KzBattleRole::create(1, &player), other = KzBattleRole::create(2, &monster);
    bf->dispatch_event(KzBattleFieldEvent::ON_CREATE_PLAYER, {own});
    EXPECT_DOUBLE_EQ(own->get_scale(), KzBattleFieldForBF::PLAYER_SCALE);
    EXPECT_DOUBLE_EQ(other->get_scale(), 1.0);
}

}  // namespace
