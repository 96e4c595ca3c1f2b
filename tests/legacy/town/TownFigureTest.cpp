/*
 * Drives figures on a real town map and checks how they walk, turn, sort by depth and react to
 * taps. Taps enter through the map or the figure itself, the test driver moves time forward, and
 * the recorder in the fixture shows what was reported: a position when a walk ends, or a menu
 * request for another player. The own figure, player 7, is the one that walks and reports; other
 * players' figures stand still.
 */
#include <gtest/gtest.h>

#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "tests/legacy/town/TownFixture.hpp"

// Defined outside the fixture's header and not inline, so only one source file of the test program
// may hold this definition.
std::shared_ptr<KzMapFigure> TownStage::make_npc_figure(const std::shared_ptr<KzNpcModel>& m) {
    return KzNpc::create(1, m);
}

namespace {
// The expected depth is 640 minus the foot's y, so a figure lower on the screen is drawn in front
// of one further up.
int depth(const KzNode& n) {
    return n.core()->getLocalZOrder();
}
}  // namespace

class TownFigureTest : public TownFixture {};

TEST_F(TownFigureTest, TapWalkRunsAtFixedSpeedAndKeepsDepth) {
    // Tiles are 40 px and rows count down from the top: x is 10 * 40 and y is 640 - 12 * 40. The
    // foot stands on the right edge of its tile, which is why taps aim 20 px to the left and 20 px
    // up to hit a tile's middle.
    enter_town(10, 12);  // (400, 160)
    ASSERT_TRUE(map->player_owner_);
    EXPECT_EQ(figure().get_foot_position(), (LegacyPoint{400, 160}));
    EXPECT_EQ(depth(figure()), 640 - 160);

    // A tap on tile (10, 9): three tiles up, so 120 px at 400 px/s.
    EXPECT_TRUE(map->on_touch_begin(400 - 20, 640 - 9 * 40 + 20));
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_MOVE);
    ASSERT_TRUE(map->click_sprite_);
    driver.advance(0.15, 0.05);
    EXPECT_NEAR(figure().get_foot_position().y, 160 + 60, 1e-6);
    EXPECT_EQ(figure().get_face(), KzPlayer::FACE_LEFT) << "a step straight up faces left";
    EXPECT_TRUE(sent.moves.empty());
    // 0.35 s have passed by now, though the walk needs only 0.3 s; the foot stops exactly on the
    // goal without overshooting.
    driver.advance(0.2, 0.05);
    EXPECT_EQ(figure().get_foot_position(), (LegacyPoint{400, 280}));
    EXPECT_EQ(depth(figure()), 640 - 280);
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_STATION);
    EXPECT_EQ(sent.moves, (std::vector<std::pair<int, int>>{{10, 9}}));
    EXPECT_FALSE(map->click_sprite_) << "the stop removes the marker";
}

TEST_F(TownFigureTest, TapOnOwnFigureIsTakenWithoutWalking) {
    enter_town(10, 12);
    EXPECT_TRUE(map->on_touch_begin(400, 170));
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_STATION);
    EXPECT_TRUE(sent.menus.empty());
    EXPECT_FALSE(map->click_sprite_);
}

TEST_F(TownFigureTest, TapOutsideGridIsNotTakenBlockedTileIsTaken) {
    enter_town(10, 12);
    // The grid ends before x 2500. Off the grid the touch is refused, while a blocked tile takes
    // it and merely starts no walk.
    EXPECT_FALSE(map->on_touch_begin(2500, 100));
    EXPECT_TRUE(map->on_touch_begin(100, 600));  // row 1 is blocked
    EXPECT_EQ(figure().get_status(), PLAYER_STATUS_STATION);
}

TEST_F(TownFigureTest, EmptyPathRunsArrivalAtOnceAndContinueReplacesIt) {
    enter_town(10, 12);
    // With nothing to walk, arrival runs within the call and the position is reported without any
    // frame passing.
    figure().move_to(std::vector<LegacyPoint>{});
    EXPECT_EQ(sent.moves.size(), 1u);
    int continued = 0;
    // The callback takes the place of the usual arrival, so the count of sent positions stays at
    // the one from the empty path.
    figure().set_continue_callback([&] { ++continued; });
    figure().move_to(std::vector<LegacyPoint>{{480, 160}});
    figure().move_to(std::vector<LegacyPoint>{{440, 160}});  // replaces the walk, keeps the callback
    driver.advance(0.2, 0.05);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(sent.moves.size(), 1u) << "a continued walk sends no position";
    EXPECT_EQ(figure().get_face(), KzPlayer::FACE_RIGHT);
}

TEST_F(TownFigureTest, OtherPlayersOnlyBreatheAndOpenTheMenu) {
    enter_town(10, 12);
    auto other = std::make_shared<KzPlayerModel>();
    other->player_id_ = 8;
    other->set_position(20, 12);
    auto fig = KzPlayer::create(8, other);
    map->player_layer_->add_child(fig);
    // The path is ignored for a player who is not the own one: no movement starts and nothing is
    // sent.
    fig->move_to(std::vector<LegacyPoint>{{840, 160}});
    driver.advance(0.2, 0.05);
    EXPECT_EQ(fig->get_status(), PLAYER_STATUS_STATION);
    EXPECT_TRUE(sent.moves.empty());
    fig->on_click_bigin();
    figure().on_click_bigin();
    EXPECT_EQ(sent.menus, std::vector<int>{8});
}

TEST_F(TownFigureTest, FaceKeepsTextsReadableAndFirstTeamMarkStays) {
    enter_town(10, 12);
    // The figure and its name are both scaled by -1, and the two cancel out.
    figure().set_face(-1);
    EXPECT_EQ(figure().get_scaleX(), -1);
    EXPECT_EQ(figure().name_ttf_->get_scaleX(), -1) << "mirrored twice reads left to right";
    figure().add_teamlogo(3);
    // The second mark is ignored while one is present; a new team id needs remove_teamlogo()
    // first.
    figure().add_teamlogo(4);
    EXPECT_EQ(figure().create_team_id_, 3);
    figure().remove_teamlogo();
    EXPECT_FALSE(figure().create_team_id_);
}
