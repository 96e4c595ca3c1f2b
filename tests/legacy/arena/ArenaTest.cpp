// The offline arena in a logged-in town: the arena information builds the screen (dropped
// outside a town), the fight records read latest first in their lines, the buy button follows
// the purchases left, the cool-down counts down and blocks challenges until it ends or is
// cleared, the claim button follows the rank reward, the two boards replace each other, and a
// tap on an opponent sends the challenge into the arena stage.
#include <gtest/gtest.h>

#include "platform/engine/core/Node.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Athletic/KzAthleticController.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Athletic/KzAthleticHeroBoard.hpp"
#include "src/legacy/Athletic/KzAthleticRecord.hpp"
#include "src/legacy/Athletic/KzAthleticView.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "tests/legacy/guild/GuildFixture.hpp"

namespace {

using D = std::vector<std::string>;

// One row of the fight records, in the order the packet carries it apart from a filler after
// challenger. A challenger of 1 means the player made the challenge, and a win of 1 means the
// player won; other values read as the opposite. The ranks are the player's, a smaller number
// being better, and seconds is the fight's age.
struct Fight {
    uint32_t challenger;
    const char* other;
    uint32_t win, before, after, seconds;
};

// The contents of one information packet. The defaults describe a screen with no cool-down, no
// fights, challenges and purchases left and no reward to claim, so a test sets just the field it
// is about.
struct Info {
    uint32_t rank = 15, series = 2, cd = 0, gs = 1234;
    std::vector<Fight> fights;
    std::vector<uint32_t> opponents{11, 12, 13, 14, 15};  // player ids, ranked 1 to 5 by position
    uint32_t left = 10, buys = 5, silver = 35000, xiuwei = 1750;
    uint8_t status = KzAthleticDefine::ATHLETIC_NO_REWARD;
};

class ArenaTest : public guild_test::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        KzSession::make_members({KzAthleticController::MEMBER});
        arena = kz_athletic_controller();
        ASSERT_TRUE(arena);
        // The countdown reads this clock, so time stands still until a test moves now_. The lambda
        // holds the fixture's address and must not outlive it.
        KzAthleticController::clock() = [this] { return now_; };
        for (const char* frame : {"add_time", "athletic_billboard", "athletic_record"})
            blank_frame(frame, 90, 90);
        for (const char* frame : {"plus_sign", "frameui_silver", "frameui_xiuwei", "frameui_record_fight"})
            blank_frame(frame, 32, 32);
        blank_frame("athletic_base", 150, 40);
        blank_frame("frameui_orangebutton", 120, 48);
    }
    void TearDown() override {
        // The clock is static and would otherwise keep calling a lambda bound to this fixture
        // after it is destroyed, so the real time is put back before the next test.
        KzAthleticController::clock() = [] { return static_cast<int64_t>(std::time(nullptr)); };
        GuildTest::TearDown();
    }
    // Delivers the information as the server would. The values carry no tags: order and width are
    // the whole format, so one write added, dropped or resized here shifts everything read after
    // it.
    void info(const Info& i) {
        deliver(ST_ATHLETIC_INFO, [&](korin::Packet& p) {
            p.writeUbyte(1);
            p.writeUint(i.rank);
            p.writeUint(i.series);
            p.writeUint(i.cd);
            p.writeUint(i.gs);
            p.writeUint(static_cast<uint32_t>(i.fights.size()));
            for (const auto& f : i.fights) {
                p.writeUint(f.challenger);
                // Fills the record's second member, which the line test below also builds as 0.
                p.writeUint(0);
                p.writeString(f.other);
                p.writeUint(f.win);
                p.writeUint(f.before);
                p.writeUint(f.after);
                p.writeUint(f.seconds);
            }
            // With a count of zero no rows follow, and the next value is already the number of
            // opponents.
            p.writeUint(0);  // top five
            p.writeUint(static_cast<uint32_t>(i.opponents.size()));
            // Ranks follow the position in the list, so with the default ids the opponent ranked 3
            // is player 13.
            uint32_t rank = 1;
            for (uint32_t id : i.opponents) {
                p.writeUint(id);
                p.writeString("对手" + std::to_string(id));
                p.writeUint(30);
                p.writeUint(rank++);
                p.writeUint(1);  // combatant 1: job 1's figure
                p.writeUint(900 + id);
            }
            p.writeUint(i.left);
            p.writeUint(i.buys);
            p.writeUint(3600);
            p.writeUint(i.silver);
            p.writeUint(i.xiuwei);
            p.writeUbyte(i.status);
        });
        settle(2);
    }
    // Read afresh on each call, because new information puts another screen in place and closing
    // or leaving the town empties it.
    std::shared_ptr<KzAthleticView> view() const { return arena->athletic_view_; }
    // Whether the screen shows a label with exactly that text.
    bool client_caption(const std::string& want) const {
        // Set by the first match, after which the remaining calls of the walk return at once.
        bool found = false;
        // The lambda calls itself through this variable, which is why it is a std::function and
        // not auto. The null check also covers a closed screen: the walk ends there and the answer
        // is false.
        std::function<void(const std::shared_ptr<KzNode>&)> walk = [&](const std::shared_ptr<KzNode>& node) {
            if (!node || found) return;
            if (auto l = std::dynamic_pointer_cast<KzLabelTTF>(node);
                l && l->get_string().value_or("") == want)
                found = true;
            for (const auto& [raw, child] : node->children()) walk(child);
        };
        walk(view());
        return found;
    }
    // Positions count from 1, as the ranks do. A position outside the list makes at() throw
    // instead of tapping somewhere else.
    void tap_opponent(size_t position) {
        const auto& figure = view()->challenge_list_.at(position - 1);
        // The figure's origin is at its foot, so the tap goes 40 above it to land on the body.
        const LegacyPoint at = figure->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x, at.y + 40);
        settle(5);
    }
    // In seconds. The starting value has no meaning of its own; the tests add to it.
    int64_t now_ = 1'000'000;
    std::shared_ptr<KzAthleticController> arena;
};

TEST_F(ArenaTest, ARecordLineTellsTheAgeTheSidesTheOutcomeAndTheRankChange) {
    struct Case {
        Fight f;
        const char* line;
    };
    // The age is cut down to its largest whole unit: 59 stays in seconds, 61 gives 1 minute, 7200
    // gives 2 hours and 90000, which is 25 hours, gives 1 day. The challenger of 2 and the win of
    // 3 show that nothing but 1 counts as the player's challenge or victory.
    for (const Case& c : std::vector<Case>{
             {{1, "八戒", 1, 12, 9, 59}, "59秒前 你挑战了八戒, 你获胜了!排名升至第9名"},
             {{0, "八戒", 0, 9, 12, 61}, "1分钟前 八戒挑战了你, 你战败了!排名降到第12名"},
             {{2, "沙僧", 1, 7, 7, 90000}, "1天前 沙僧挑战了你, 你获胜了!排名不变"},
             {{1, "沙僧", 3, 7, 7, 7200}, "2小时前 你挑战了沙僧, 你战败了!排名不变"},
         }) {
        KzAthleticFightRecord r{c.f.challenger, 0, c.f.other, c.f.win, c.f.before, c.f.after, c.f.seconds};
        EXPECT_EQ(KzAthleticController::record_line(r), c.line);
    }
}

TEST_F(ArenaTest, TheInformationBuildsTheScreenWithTheRecordsLatestFirst) {
    Info i;
    // Sent oldest first, with ages of 300, 200 and 100 seconds, so the expected lines come out in
    // reverse: 1, 3 and 5 minutes after rounding down.
    i.fights = {{1, "甲", 1, 20, 15, 300}, {1, "乙", 0, 15, 15, 200}, {0, "丙", 1, 15, 15, 100}};
    info(i);
    ASSERT_TRUE(view());
    EXPECT_EQ(arena->convert_record(),
              (D{"1分钟前 丙挑战了你, 你获胜了!排名不变", "3分钟前 你挑战了乙, 你战败了!排名不变",
                 "5分钟前 你挑战了甲, 你获胜了!排名升至第15名"}));
    EXPECT_EQ(view()->challenge_list_len_, 5u);
    // The controller keeps the exact amount; it is the text that drops the remainder, 35000
    // becoming 3W.
    EXPECT_EQ(arena->reward_money_, 35000u);
    // The rank reward row: three blanks before the whole ten-thousands; the reward hour.
    EXPECT_EQ(KzAthleticView::reward_text(15, 35000), "第15位奖励：   3W");
    EXPECT_TRUE(client_caption("第15位奖励：   3W"));
    EXPECT_TRUE(client_caption("领取时间： 每1天22:00:00"));
    EXPECT_TRUE(client_caption("排名：15"));

    // Opened again: the new information replaces the screen.
    auto first = view();
    // The pointer held in first keeps the old screen alive, so the new one cannot reuse its
    // address and the old one can still be asked for its parent.
    info(i);
    EXPECT_NE(view(), first);
    EXPECT_FALSE(first->get_parent());
}

// Each opponent's name line stands just above its own figure's head, not in a row far above.
TEST_F(ArenaTest, AnOpponentsNameStandsJustAboveItsFigure) {
    Info i;
    info(i);
    ASSERT_TRUE(view());
    ASSERT_EQ(view()->challenge_list_len_, 5u);
    for (size_t k = 0; k < view()->challenge_list_len_; ++k) {
        const auto& figure = view()->challenge_list_[k];
        ASSERT_TRUE(figure && figure->name_ttf_);
        // This position is in the figure's own coordinates. It is turned into world coordinates
        // below so that it can be compared with a label that belongs to the screen.
        const auto point = figure->name_ttf_->get_position().value_or(std::pair{0.0, 0.0});
        const double head =
            figure->convert_to_world_space({point.first, point.second}).value_or(LegacyPoint{}).y;
        const double foot = figure->convert_to_world_space({0, 0}).value_or(LegacyPoint{}).y;
        // The name line is a direct child of the screen and not of the figure, so it is found by
        // its exact text: for k = 0, player 11 at the level 30 that info() writes.
        std::shared_ptr<KzLabelTTF> name;
        for (const auto& [raw, child] : view()->children())
            if (auto l = std::dynamic_pointer_cast<KzLabelTTF>(child);
                l && l->get_string().value_or("") == "对手" + std::to_string(11 + k) + "  30级")
                name = l;
        ASSERT_TRUE(name) << k;
        const double at = name->convert_to_world_space({0, 0}).value_or(LegacyPoint{}).y;
        EXPECT_GE(at, head) << "above the head of figure " << k + 1;
        // The upper limit is scaled by g_res, since world positions are compared here.
        EXPECT_LE(at, head + 30 * g_res) << "and close to it, " << at - foot << " above the foot";
    }
}

TEST_F(ArenaTest, TheHudsArenaEntryAsksForTheArenaInformation) {
    ASSERT_TRUE(KzUIConfig::call("do_athletic_show"));
    EXPECT_EQ(sent(PT_ATHLETIC_INFO), 1u);
    EXPECT_FALSE(view()) << "the screen waits for the answer";
}

TEST_F(ArenaTest, InformationOutsideATownOpensNothing) {
    teleport_to(10101);
    info(Info{});
    EXPECT_FALSE(view());
    // The packet is dropped as a whole: the controller takes no opponents from it either.
    EXPECT_EQ(arena->challenge_list_len_, 0u);
}

TEST_F(ArenaTest, TheBuyButtonIsDimmedWithoutPurchasesAndComesBackWithOne) {
    Info i;
    i.buys = 0;
    info(i);
    ASSERT_TRUE(view());
    EXPECT_FALSE(view()->add_time_button_->enable_);
    // The plus sign is a sprite of its own, so it has to be dimmed and restored along with the
    // button.
    EXPECT_EQ(view()->add_time_plus_sign_->core_->getOpacity(), 110);
    // Challenges left come first, then purchases left: 11 goes to the label and 1 to add_time_.
    deliver(ST_ADD_CHALLENGE_TIME, [](korin::Packet& p) {
        p.writeUint(11);
        p.writeUint(1);
    });
    EXPECT_TRUE(view()->add_time_button_->enable_);
    EXPECT_EQ(view()->add_time_plus_sign_->core_->getOpacity(), 255);
    EXPECT_TRUE(client_caption("今日剩余次数：11"));
    EXPECT_EQ(arena->add_time_, 1u);
    // The fifth purchase of the day costs five times the base (0 in the shipped table).
    EXPECT_EQ(arena->add_time_price(), 0);
    tap(*view()->add_time_button_);
    auto box = alert_saying("增加挑战次数需要0元宝");
    ASSERT_TRUE(box);
    box->ok_callback();
    EXPECT_EQ(sent(PT_ADD_CHALLENGE_TIME), 1u);
}

TEST_F(ArenaTest, TheCoolDownCountsDownBlocksChallengesAndEndsByItself) {
    Info i;
    // 3600 + 120 + 5 seconds.
    i.cd = 3725;  // 1 h 2 min 5 s
    info(i);
    ASSERT_TRUE(view() && view()->count_down_label_);
    EXPECT_EQ(text(view()->count_down_label_), "冷却时间: 01:02:05");
    // A started minute is charged in full: 3725 seconds are 62 minutes and 5 seconds, hence 63
    // minutes at 10 each.
    EXPECT_EQ(arena->clear_cd_price(), 63 * 10);
    tap(*view()->clear_cd_button);
    ASSERT_TRUE(alert_saying("清除冷却时间需要630元宝"));
    close_alerts();
    tap_opponent(1);
    EXPECT_TRUE(alert_saying("处于冷却时间"));
    close_alerts();
    // The refusal happens on the client, without asking the server.
    EXPECT_EQ(sent(PT_ENTER_STAGE), 0u);

    // A second later on the clock the label follows; once the time has run out the label, the
    // button and the timer go, and a tap challenges.
    now_ += 1;
    // Two times are at work: now_ says how much cool-down is left, and the step makes the screen's
    // timer fire. It is slightly longer than a second so that rounding cannot leave a one-second
    // timer short.
    driver.step(1.01);
    EXPECT_EQ(text(view()->count_down_label_), "冷却时间: 01:02:04");
    // This uses up exactly what is left, 3725 - 1 - 3724 = 0. The step below is again about one
    // second long, so the countdown must take its time from the clock and not from counting ticks.
    now_ += 3724;
    driver.step(1.01);
    EXPECT_FALSE(view()->count_down_label_);
    EXPECT_FALSE(view()->clear_cd_button);
    EXPECT_FALSE(view()->count_down_timer_);
    EXPECT_EQ(arena->role_athletic_info_.cd_time_, 0u);
    tap_opponent(3);
    flush();
    ASSERT_EQ(capture.count(PT_ENTER_STAGE), 1u);
    // The reads follow the order of the packet: the arena's resource id, a zero, then the player
    // id of the third opponent.
    auto enter = capture.last(PT_ENTER_STAGE);
    EXPECT_EQ(enter->readUint(), KzAthleticDefine::ATHLETIC_RES_ID);
    EXPECT_EQ(enter->readUint(), 0u);
    EXPECT_EQ(enter->readUint(), 13u);
}

TEST_F(ArenaTest, ASceneChangeForgetsTheScreenAndStopsItsCoolDown) {
    Info i;
    i.cd = 120;
    info(i);
    // Holding the screen here keeps it alive after the controller lets go of it, so its timer can
    // still be looked at.
    auto screen = view();
    ASSERT_TRUE(screen && screen->count_down_timer_);
    teleport_to(10101);
    EXPECT_FALSE(view());
    EXPECT_FALSE(screen->count_down_timer_);
}

TEST_F(ArenaTest, ClearingTheCoolDownEndsItAtOnce) {
    Info i;
    i.cd = 120;
    info(i);
    ASSERT_TRUE(view()->count_down_label_);
    // The packet has no body. The clock has not moved, so the cool-down ends because of this
    // packet and not because its time ran out.
    deliver(ST_CLEAR_CHALLENGE_CD);
    EXPECT_FALSE(view()->count_down_label_);
    EXPECT_FALSE(view()->clear_cd_button);
    EXPECT_EQ(arena->role_athletic_info_.cd_time_, 0u);
}

TEST_F(ArenaTest, NoChallengesLeftRefusesTheTap) {
    Info i;
    // The cool-down stays at 0, so the refusal below can come from nothing but the missing
    // challenges.
    i.left = 0;
    info(i);
    tap_opponent(2);
    EXPECT_TRUE(alert_saying("剩余挑战次数为0"));
    EXPECT_EQ(sent(PT_ENTER_STAGE), 0u);
}

TEST_F(ArenaTest, TheClaimButtonFollowsTheRankReward) {
    info(Info{});
    EXPECT_FALSE(view()->reward_button_->enable_);
    deliver(ST_ATHLETIC_REWARD);
    EXPECT_TRUE(view()->reward_button_->enable_);
    tap(*view()->reward_button_);
    // The button goes off before the server answers, so a second tap cannot send a second claim.
    EXPECT_FALSE(view()->reward_button_->enable_) << "disabled by the tap";
    EXPECT_EQ(sent(PT_ATHLETIC_GET_REWARD), 1u);
    deliver(ST_ATHLETIC_GET_REWARD);
    EXPECT_FALSE(view()->reward_button_->enable_) << "until the next information";

    // With the screen closed the notice changes nothing: the next information decides.
    view()->close();
    EXPECT_FALSE(view());
    // Put back by hand, because the earlier steps may have left another value; the check after the
    // notice then shows that the notice wrote nothing.
    arena->reward_status_ = KzAthleticDefine::ATHLETIC_NO_REWARD;
    deliver(ST_ATHLETIC_REWARD);
    EXPECT_EQ(arena->reward_status_, KzAthleticDefine::ATHLETIC_NO_REWARD);
    Info claimable;
    claimable.status = KzAthleticDefine::ATHLETIC_HAVE_REWARD;
    info(claimable);
    EXPECT_TRUE(view()->reward_button_->enable_);
}

TEST_F(ArenaTest, TheBoardsReplaceEachOtherAndAFailedHeroListKeepsTheOldOne) {
    info(Info{});
    // Delivers a hero list. A result other than 1 ends the packet after its first byte, and the
    // row count is a byte here, unlike the four-byte counts of the arena information.
    const auto heroes = [&](uint8_t result, std::vector<std::pair<const char*, uint32_t>> rows) {
        deliver(ST_HERO_LIST, [&](korin::Packet& p) {
            p.writeUbyte(result);
            if (result != 1) return;
            p.writeUbyte(static_cast<uint8_t>(rows.size()));
            uint32_t rank = 1;
            for (const auto& [name, online] : rows) {
                // Uses the rank before it is raised further down in the same row, so the first
                // hero is player 101 with rank 1 and the second 102 with rank 2.
                p.writeUint(100 + rank);
                p.writeString(name);
                p.writeUint(40);
                p.writeUint(1);
                p.writeUint(0);
                p.writeUint(rank++);
                p.writeUint(3);
                p.writeUint(online);
            }
        });
    };
    heroes(0, {});
    // The cast fails both for a missing layer and for another kind of board, so one check covers
    // the two.
    auto empty = std::dynamic_pointer_cast<KzAthleticHeroBoard>(view()->pop_layer);
    ASSERT_TRUE(empty) << "a failed list still opens the board, empty before any success";
    EXPECT_DOUBLE_EQ(empty->scroll_length_, 0);

    heroes(1, {{"甲", 1}, {"乙", 0}});
    auto board = std::dynamic_pointer_cast<KzAthleticHeroBoard>(view()->pop_layer);
    ASSERT_TRUE(board);
    EXPECT_FALSE(empty->get_parent()) << "the same board opened again replaces itself";
    EXPECT_EQ(arena->hero_list_len_, 2u);
    EXPECT_GT(board->scroll_length_, 0);
    heroes(0, {});
    EXPECT_EQ(arena->hero_list_len_, 2u) << "the failure keeps the list";

    // Both boards live in pop_layer, so opening the records takes the hero board's place.
    arena->show_record_list();
    EXPECT_TRUE(std::dynamic_pointer_cast<KzAthleticRecord>(view()->pop_layer));
    tap(*view()->pop_layer->close_button_);
    EXPECT_FALSE(view()->pop_layer);
}

TEST_F(ArenaTest, TheChallengeResultShowsWinOrLossWithThePay) {
    struct Case {
        uint8_t result;
        const char* text;
    };
    for (const Case& c :
         std::vector<Case>{{1, "战斗胜利\n获得金币3000，修为200"}, {0, "战斗失败\n获得金币3000，修为200"}}) {
        // The packet carries the 200 before the 3000, while the text names them the other way
        // round; swapping these writes would swap the two amounts shown.
        deliver(ST_CHALLENGE, [&](korin::Packet& p) {
            p.writeUbyte(c.result);
            p.writeUint(200);
            p.writeUint(3000);
        });
        EXPECT_TRUE(alert_saying(c.text)) << c.text;
        close_alerts();
    }
}

}  // namespace
