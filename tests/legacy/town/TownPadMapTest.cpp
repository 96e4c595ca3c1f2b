/*
 * Covers the ways the player moves about a town: the on-screen pad, the keyboard, and taps on
 * ground, portals and NPCs, along with the camera and the quest markers over NPCs. Each test
 * enters the town at a chosen tile, feeds input to the pad or the map, lets the driver advance
 * time, and reads the figure's place and the recorded requests. Coordinates follow one rule: tile
 * (c, r) has its foot at (40c, 640 - 40r) on the map, and the map's own x is added to get a screen
 * point. Walking speed is 400 px/s throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Player/KzGamepad.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "tests/legacy/town/TownFixture.hpp"

class TownPadMapTest : public TownFixture {};

// Eight sectors of 45 degrees are centred on the directions and numbered counter-clockwise from 1
// for right, so 3 is up, 5 left and 7 down. The upper edge belongs to the sector: 22.5 is still 1
// and 22.6 is 2. Past 337.5 the numbering wraps back to 1.
TEST_F(TownPadMapTest, PadDirectionSectors) {
    struct Case {
        double angle;
        int dir;
    } cases[] = {{0, 1},   {22.5, 1},  {22.6, 2},  {90, 3},   {180, 5},
                 {270, 7}, {337.5, 8}, {337.6, 1}, {359.9, 1}};
    for (const auto& c : cases) EXPECT_EQ(KzGamepad::direction_of(c.angle), c.dir) << c.angle;
}

TEST_F(TownPadMapTest, PadMovesAgainstGridWhereTwoIsClosed) {
    enter_town(10, 8);  // (400, 320): row 7 above holds 2
    auto pad = KzGamepad::create();
    const LegacyPoint c = pad->base_pos_;
    EXPECT_FALSE(pad->on_touch_begin(c.x + 100, c.y)) << "the ring box edge is outside";
    ASSERT_TRUE(pad->on_touch_begin(c.x, c.y)) << "the centre reads as right";
    // 0.1 s at 400 px/s is 40 px, from x 400 to 440.
    pad->update_player(0.1);
    EXPECT_NEAR(figure().get_foot_position().x, 440, 1e-9);

    figure().set_position(440, 355);      // the top of row 8
    pad->change_pad(c.x + 10, c.y + 10);  // up-right into the row of 2s: slides sideways
    pad->update_player(0.1);
    // A diagonal step of 40 px splits into 20 * sqrt(2), about 28.3 px, on each axis. Upwards that
    // would end at 383, inside row 7, which spans 360 to 400, so the y part is dropped and the x
    // part kept.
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

    // Letting go reports the position once and clears the direction, so the update after it
    // neither moves the figure nor sends anything.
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
    // (2320, 160) is the foot of tile (58, 12).
    EXPECT_EQ(map->exiters_[0]->get_point_position(), (LegacyPoint{2320, 160}));
    EXPECT_EQ(map->exiters_[0]->core()->getLocalZOrder(), 640 - 160);
    ASSERT_TRUE(map->instance_enter_);
    EXPECT_EQ(map->instance_enter_->enter_id_, 10101);
    // The figure at x 1080 beyond the 960-wide window: the map starts scrolled.
    const double mx = map->get_point_positionX();
    // The map shifts so that the figure stands at the middle of the window, 480 px from its left
    // side.
    EXPECT_DOUBLE_EQ(mx, -(1080 - 480));
    // Trigger area of a 200 x 200 portal: 25 to each side, 50 below, 25 above, edges out.
    EXPECT_TRUE(map->get_inpos_instance({mx + 1200 + 24, 240 - 49}));
    EXPECT_FALSE(map->get_inpos_instance({mx + 1200 + 25, 240}));
    EXPECT_FALSE(map->get_inpos_instance({mx + 1200, 240 + 25}));

    // Walking onto the entrance opens the town's stage list.
    ASSERT_TRUE(map->on_touch_begin(mx + 30 * 40 - 20, 640 - 10 * 40 + 20));
    // Three tiles are 120 px, or 0.3 s, so the figure has arrived within the 0.4 s.
    driver.advance(0.4, 0.05);
    // The list is asked for with the id of the town, 101, not with the entrance's own 10101.
    EXPECT_EQ(sent.stage_lists, std::vector<int>{101});
    EXPECT_EQ(sent.moves, (std::vector<std::pair<int, int>>{{30, 10}}));
}

TEST_F(TownPadMapTest, ExitWalkEndsInTeleport) {
    enter_town(56, 12);
    map->on_touch_begin(map->get_point_positionX() + 58 * 40 - 20, 640 - 12 * 40 + 20);
    // Two tiles take 0.2 s, so the walk is already over here and only the effect still holds back
    // the teleport.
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
    // The NPC joins the registry after the map exists, so this call is what makes the map create
    // its figure.
    players->add_npc(model);
    ASSERT_EQ(map->npcs_.size(), 1u);
    auto npc = std::dynamic_pointer_cast<KzNpc>(map->npcs_.begin()->second);
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->get_point_position(), (LegacyPoint{640, 160}));
    EXPECT_FALSE(npc->state_icon_) << "no quests, no marker";

    // The point is 40 px above the NPC's foot, so it hits the figure and not the ground. The walk
    // starts on the press; the release only restores the scale.
    EXPECT_TRUE(map->on_touch_begin(640, 200));
    EXPECT_DOUBLE_EQ(npc->get_scale(), 1.05);
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_MOVE);
    EXPECT_TRUE(map->on_touch_end(640, 200));
    EXPECT_DOUBLE_EQ(npc->get_scale(), 1);
    driver.advance(1.0, 0.05);
    // The dialogue is requested by object id 500, not by the NPC's id 105. The walk of 240 px
    // takes 0.6 s at most, well within the second given.
    EXPECT_EQ(sent.dialogs, std::vector<int>{500});
}

TEST_F(TownPadMapTest, CameraFollowsOnlyAwayFromEdges) {
    enter_town(10, 12);
    struct Case {
        // At 1000 the map moves to 480 - 1000. At 2000 the figure is too near the right end, and
        // the map stays where the case before left it instead of moving to the edge, so the order
        // of the cases matters.
        double x, expect;
    } cases[] = {{300, 0}, {1000, -520}, {2000, -520}};
    for (const auto& c : cases) {
        figure().set_position(c.x, 160);
        map->update_map();
        EXPECT_DOUBLE_EQ(map->get_point_positionX(), c.expect) << c.x;
    }
}

namespace {

KzNpcQuestPtr quest(int id, int state) {
    auto q = std::make_shared<KzNpcQuest>();
    q->id_ = id;
    q->state_ = state;
    return q;
}

// The registry call makes the map build the figure, which is then read back from the model. The
// town must therefore have been entered first.
std::shared_ptr<KzNpc> npc_at(KzPlayerMng& players, int npc_id, int objid, int column, int row) {
    auto model = std::make_shared<KzNpcModel>();
    model->id_ = npc_id;
    model->objid_ = objid;
    model->x_ = column;
    model->y_ = row;
    players.add_npc(model);
    return std::dynamic_pointer_cast<KzNpc>(players.get_npc_by_objid(objid)->get_figure_node());
}

// The marker frame the NPC shows, "" for none.
std::string marker(const KzNpc& npc) {
    // The marker is recognised by comparing its frame with the cached ones, so all three names
    // must be registered beforehand. "?" means that an icon is shown with some other frame.
    if (!npc.state_icon_ || !npc.state_icon_->sprite()) return "";
    for (const char* name : {"frameui_taskdone", "frameui_tasking", "frameui_taskhas"})
        if (npc.state_icon_->sprite()->getSpriteFrame() ==
            engine::SpriteFrameCache::instance().getSpriteFrameByName(name))
            return name;
    return "?";
}

}  // namespace

TEST_F(TownPadMapTest, QuestMarkersFollowTheChosenQuestOfEachNpc) {
    for (const char* f : {"frameui_taskdone", "frameui_tasking", "frameui_taskhas"}) blank_frame(f, 30, 30);
    enter_town(10, 12);
    // Quests 1 to 4 start and end at NPC 101, quests 5 to 8 at NPC 102.
    auto a = npc_at(*players, 101, 500, 16, 12);
    auto b = npc_at(*players, 102, 501, 20, 12);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(marker(*a), "") << "no quests, no marker";
    // The chosen quest's state picks the icon: complete, in progress or ready to be accepted. NPC
    // B is checked each time to show that a change on A leaves it alone.
    struct Case {
        int quest, state;
        std::string on_a, on_b;
    } cases[] = {
        {1, QUEST_STATE_COMPLETE, "frameui_taskdone", ""},
        {1, QUEST_STATE_ROLL, "frameui_tasking", ""},
        {1, QUEST_STATE_ACCEPT, "frameui_taskhas", ""},
        {5, QUEST_STATE_ACCEPT, "", ""},  // a quest B gives, stored on A: no marker on A
    };
    for (const auto& c : cases) {
        // Emptied each time so that a quest from the case before cannot be the one chosen.
        a->quests_->clear();
        a->fresh_icon(quest(c.quest, c.state));
        EXPECT_EQ(marker(*a), c.on_a) << c.quest << " " << c.state;
        EXPECT_EQ(marker(*b), c.on_b) << c.quest << " " << c.state;
    }
    // A handed-in quest met before the next active one leaves the table; the next one decides.
    a->quests_->clear();
    a->fresh_icon(quest(2, QUEST_STATE_ROLL));
    a->fresh_icon(quest(1, -1));
    // Quest 1 has the lower id and would be chosen, but its state of -1 removes it, which leaves
    // quest 2 to decide.
    EXPECT_EQ(a->quests_->size(), 1u);
    EXPECT_EQ(marker(*a), "frameui_tasking");
    // Only the chosen quest (the lowest id) decides: on B, A's quest 1 gives nothing, so B's
    // own acceptable quest 5 shows nothing either.
    b->fresh_icon(quest(5, QUEST_STATE_ACCEPT));
    EXPECT_EQ(marker(*b), "frameui_taskhas");
    b->fresh_icon(quest(1, QUEST_STATE_ACCEPT));
    EXPECT_EQ(marker(*b), "");
}

TEST_F(TownPadMapTest, ATapFurtherTheSameWayIsQueuedWithoutAStop) {
    blank_frame("act_click_00000", 30, 30);
    enter_town(10, 12);
    // The camera follows the walk: a tile's screen point is taken when it is tapped.
    auto tap = [&](int column) {
        return map->on_touch_begin(map->get_point_positionX() + column * 40 - 20, 640 - 12 * 40 + 20);
    };
    ASSERT_TRUE(tap(14));
    ASSERT_TRUE(map->click_sprite_);
    // Copied by value before the second tap, which changes the marker.
    const LegacyPoint first_marker = map->click_sprite_->get_point_position();
    driver.advance(0.05, 0.05);
    ASSERT_TRUE(tap(18));  // further right while walking right
    EXPECT_NE(map->click_sprite_->get_point_position(), first_marker) << "the marker moves at once";
    // From x 400 to 720 is 320 px, or 0.8 s. A stop on the way would have left an entry for column
    // 14 in the recorded moves.
    driver.advance(1.2, 0.05);
    EXPECT_EQ(figure().get_foot_position(), (LegacyPoint{18 * 40, 160}));
    EXPECT_EQ(sent.moves, (std::vector<std::pair<int, int>>{{18, 12}})) << "no stop at the first goal";

    // Tapping the goal again while walking towards it: nothing is queued, no marker.
    ASSERT_TRUE(tap(22));
    driver.advance(0.05, 0.05);
    // Taken away by hand so that any marker seen after the repeated tap would have to come from
    // that tap.
    map->remove_click_effect();
    ASSERT_TRUE(tap(22));
    EXPECT_FALSE(map->click_sprite_);
    driver.advance(1.0, 0.05);
    EXPECT_EQ(sent.moves.back(), (std::pair<int, int>{22, 12}));

    // Turning back starts the new walk at once from the current tile.
    ASSERT_TRUE(tap(26));
    driver.advance(0.2, 0.05);
    ASSERT_TRUE(tap(20));
    // The walk left column 22 at x 880 and covered 80 px in 0.2 s. The way back is planned from
    // there, not from the tile where the walk began.
    EXPECT_EQ(figure().get_start_point()->x, 24) << "x 960 after 0.2 s lies in column 24";
    driver.advance(1.0, 0.05);
    EXPECT_EQ(sent.moves.back(), (std::pair<int, int>{20, 12}));
}

TEST_F(TownPadMapTest, TheNearestNpcIsTalkedToWhenCloseAndWalkedToOtherwise) {
    enter_town(10, 12);                                  // (400, 160)
    auto near_npc = npc_at(*players, 101, 500, 11, 12);  // 40 across
    auto far_npc = npc_at(*players, 102, 501, 30, 12);
    ASSERT_TRUE(near_npc && far_npc);
    struct Case {
        // The offsets are taken from the near NPC's foot at (440, 160). It talks at once when the
        // distance is below 50 across and below 120 up or down; the limits themselves are already
        // too far, on either side alike.
        double dx, dy;
        bool talks;
    } cases[] = {{49, 119, true}, {50, 0, false}, {0, 120, false}, {-49, -119, true}};
    for (const auto& c : cases) {
        sent.dialogs.clear();
        // A case that ends in a walk would otherwise leave the figure moving, and the next one
        // would start with the wrong status.
        figure().stop_all_actions();
        figure().do_breath();
        figure().set_position(440 - c.dx, 160 - c.dy);
        map->find_nearest_npc();
        if (c.talks) {
            EXPECT_EQ(sent.dialogs, std::vector<int>{500}) << c.dx << "," << c.dy;
            EXPECT_EQ(figure().get_status(), PLAYER_STATUS_STATION);
        } else {
            EXPECT_TRUE(sent.dialogs.empty()) << c.dx << "," << c.dy;
            EXPECT_EQ(figure().get_status(), PLAYER_STATUS_MOVE) << "a forced walk to the NPC";
        }
    }
}

TEST_F(TownPadMapTest, TheKeysHoldThePadInTheDirectionTheyGiveTogether) {
    enter_town(10, 12);  // (400, 160) on the open street
    auto pad = KzGamepad::create();
    // The key events come through the driver, so the pad has to be part of its scene; the tests
    // that call the pad directly do without this.
    driver.scene()->addChild(pad->core());
    using K = engine::KeyCode;
    driver.keyPressed(K::ArrowRight);
    EXPECT_EQ(pad->dir_, 1);
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_MOVE);
    driver.advance(0.1, 0.05);
    EXPECT_NEAR(figure().get_foot_position().x, 440, 1e-6);
    // Arrow keys and letters add up in one direction, whichever set each key comes from.
    driver.keyPressed(K::W);  // right and up together: up-right
    EXPECT_EQ(pad->dir_, 2);
    driver.keyReleased(K::ArrowRight);
    EXPECT_EQ(pad->dir_, 3);
    driver.keyPressed(K::S);  // up and down cancel: the pad is let go
    EXPECT_FALSE(pad->dir_);
    ASSERT_EQ(sent.moves.size(), 1u) << "the release reports the tile once";
    driver.keyReleased(K::W);  // down alone is left
    // Leaving the cancelled state starts a fresh hold, whose release then reports a second
    // position.
    EXPECT_EQ(pad->dir_, 7);
    driver.keyReleased(K::S);
    EXPECT_EQ(sent.moves.size(), 2u);
    driver.keyPressed(K::A);
    EXPECT_EQ(pad->dir_, 5);
    driver.keyReleased(K::A);
    EXPECT_EQ(sent.moves.size(), 3u);
    driver.keyPressed(K::Enter);  // not a direction key
    EXPECT_FALSE(pad->dir_);
}
