#include <gtest/gtest.h>

#include <cmath>

#include "src/legacy/Player/KzGamepad.hpp"
#include "src/legacy/Player/KzMapExit.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "tests/legacy/town/TownFixture.hpp"

class TownPadMapTest : public TownFixture {};

TEST_F(TownPadMapTest, PadDirectionSectors) {
    struct Case {
        double angle;
        int dir;
    } cases[] = {{0, 1}, {22.5, 1}, {22.6, 2}, {90, 3}, {180, 5}, {270, 7}, {337.5, 8}, {337.6, 1}, {359.9, 1}};
    for (const auto& c : cases) EXPECT_EQ(KzGamepad::direction_of(c.angle), c.dir) << c.angle;
}

TEST_F(TownPadMapTest, PadMovesAgainstGridWhereTwoIsClosed) {
    enter_town(10, 8);  // (400, 320): row 7 above holds 2
    auto pad = KzGamepad::create();
    const LegacyPoint c = pad->base_pos_;
    EXPECT_FALSE(pad->on_touch_begin(c.x + 100, c.y)) << "the ring box edge is outside";
    ASSERT_TRUE(pad->on_touch_begin(c.x, c.y)) << "the centre reads as right";
    pad->update_player(0.1);
    EXPECT_NEAR(figure().get_foot_position().x, 440, 1e-9);

    figure().set_position(440, 355);  // the top of row 8
    pad->change_pad(c.x + 10, c.y + 10);  // up-right into the row of 2s: slides sideways
    pad->update_player(0.1);
    EXPECT_NEAR(figure().get_foot_position().x, 440 + 20 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(figure().get_foot_position().y, 355, 1e-9);
    EXPECT_EQ(figure().get_face(), KzPlayer::FACE_RIGHT);

    pad->change_pad(c.x - 10, c.y - 10);  // down-left: both axes open
    pad->update_player(0.1);
    EXPECT_NEAR(figure().get_foot_position().y, 355 - 20 * std::sqrt(2.0), 1e-6);
    EXPECT_EQ(figure().get_face(), KzPlayer::FACE_LEFT);
    pad->change_pad(c.x, c.y - 10);  // down keeps the facing
    pad->update_player(0.1);
    EXPECT_EQ(figure().get_face(), KzPlayer::FACE_LEFT);
    EXPECT_EQ(figure().core()->getLocalZOrder(), static_cast<int>(640 - figure().get_foot_position().y));
    EXPECT_TRUE(sent.moves.empty()) << "nothing is sent while held";

    pad->on_touch_end(c.x, c.y);
    ASSERT_EQ(sent.moves.size(), 1u);
    EXPECT_FALSE(pad->dir_);
    pad->update_player(0.1);
    EXPECT_EQ(sent.moves.size(), 1u);
}

TEST_F(TownPadMapTest, MapFromSceneRecordWithPortalsAndEntrance) {
    enter_town(27, 10);
    ASSERT_EQ(map->exiters_.size(), 1u);
    EXPECT_EQ(map->exiters_[0]->enter_id_, 102);
    EXPECT_EQ(map->exiters_[0]->get_point_position(), (LegacyPoint{2320, 160}));
    EXPECT_EQ(map->exiters_[0]->core()->getLocalZOrder(), 640 - 160);
    ASSERT_TRUE(map->instance_enter_);
    EXPECT_EQ(map->instance_enter_->enter_id_, 10101);
    // The figure at x 1080 beyond the 960-wide window: the map starts scrolled.
    const double mx = map->get_point_positionX();
    EXPECT_DOUBLE_EQ(mx, -(1080 - 480));
    // Trigger area of a 200 x 200 portal: 25 to each side, 50 below, 25 above, edges out.
    EXPECT_TRUE(map->get_inpos_instance({mx + 1200 + 24, 240 - 49}));
    EXPECT_FALSE(map->get_inpos_instance({mx + 1200 + 25, 240}));
    EXPECT_FALSE(map->get_inpos_instance({mx + 1200, 240 + 25}));

    // Walking onto the entrance opens the town's stage list.
    ASSERT_TRUE(map->on_touch_begin(mx + 30 * 40 - 20, 640 - 10 * 40 + 20));
    driver.advance(0.4, 0.05);
    EXPECT_EQ(sent.stage_lists, std::vector<int>{101});
    EXPECT_EQ(sent.moves, (std::vector<std::pair<int, int>>{{30, 10}}));
}

TEST_F(TownPadMapTest, ExitWalkEndsInTeleport) {
    enter_town(56, 12);
    map->on_touch_begin(map->get_point_positionX() + 58 * 40 - 20, 640 - 12 * 40 + 20);
    driver.advance(0.3, 0.05);
    EXPECT_TRUE(sent.teleports.empty()) << "the effect plays first";
    driver.advance(0.6, 0.05);
    EXPECT_EQ(sent.teleports, std::vector<int>{102});
}

TEST_F(TownPadMapTest, NpcTapWalksThereAndOpensDialogue) {
    enter_town(10, 12);
    auto model = std::make_shared<KzNpcModel>();
    model->id_ = 105;
    model->objid_ = 500;
    model->npc_name_ = "npc";
    model->x_ = 16;
    model->y_ = 12;
    players->add_npc(model);
    ASSERT_EQ(map->npcs_.size(), 1u);
    auto npc = std::dynamic_pointer_cast<KzNpc>(map->npcs_.begin()->second);
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->get_point_position(), (LegacyPoint{640, 160}));
    EXPECT_FALSE(npc->state_icon_) << "no quests, no marker";

    EXPECT_TRUE(map->on_touch_begin(640, 200));
    EXPECT_DOUBLE_EQ(npc->get_scale(), 1.05);
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_MOVE);
    EXPECT_TRUE(map->on_touch_end(640, 200));
    EXPECT_DOUBLE_EQ(npc->get_scale(), 1);
    driver.advance(1.0, 0.05);
    EXPECT_EQ(sent.dialogs, std::vector<int>{500});
}

TEST_F(TownPadMapTest, CameraFollowsOnlyAwayFromEdges) {
    enter_town(10, 12);
    struct Case {
        double x, expect;
    } cases[] = {{300, 0}, {1000, -520}, {2000, -520}};
    for (const auto& c : cases) {
        figure().set_position(c.x, 160);
        map->update_map();
        EXPECT_DOUBLE_EQ(map->get_point_positionX(), c.expect) << c.x;
    }
}
