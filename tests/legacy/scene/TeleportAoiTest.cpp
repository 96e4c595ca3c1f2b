// Teleports, other players entering, walking and leaving the view, and the own tile report.
#include <algorithm>
#include <limits>

#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Scene/KzSceneGame.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;
using world_test::WorldTest;

// The tests move between these three scenes. Both towns show as SCENE_GAME_CITY and the stage as
// SCENE_BATTLE, and that difference decides whether the controller confirms a teleport itself and
// whether a player entering the view gets a figure at once.
constexpr int TOWN_A = 101;
constexpr int TOWN_B = 102;
constexpr int STAGE = 10101;

// The player described by an enter message; a test changes just the fields it is about. objid is
// the key that later move and leave messages use. Two of these players in one test need different
// objid and player values, or the second is mistaken for the first.
struct Aoi {
    int objid = 21, x = 20, y = 12, player = 500, level = 30, hp = 1200, max_hp = 3000, team = 0, model = 2;
    std::string name = "八戒";
    bool with_gs = true;
};

// Writes the fields in the order and widths that read_enter_aoi takes them. Nothing in the body
// names a field, so a changed width or a swapped line shifts everything behind it. x and y are
// tiles, not map units.
korin::Packet aoi_packet(const Aoi& a) {
    return incoming(ST_PLAYER_ENTER_AOI, [&](korin::Packet& p) {
        p.writeUint(a.objid);
        p.writeUint(a.x);
        p.writeUint(a.y);
        p.writeUint(a.player);
        p.writeUbyte(a.level);
        p.writeUbyte(200);  // speed
        p.writeInt(a.hp);
        p.writeInt(a.max_hp);
        p.writeInt(3);  // achievement title
        p.writeInt(4);  // clothing
        p.writeInt(5);  // mount
        p.writeUbyte(6);
        p.writeUbyte(7);
        p.writeUint(8);  // arena rank
        p.writeUint(a.team);
        p.writeUbyte(1);  // sex
        p.writeUint(a.model);
        p.writeString(a.name);
        p.writeString("帮");
        // The last field is the only one that may be absent: without it the reader still returns a
        // model, with gs_ at 0.
        if (a.with_gs) p.writeUint(4321);
    });
}

// Both message types start with the object id. Only ST_OBJ_MOVE has more behind it, so x and y are
// ignored for a leave.
korin::Packet objid_packet(uint16_t type, int objid, int x = 0, int y = 0) {
    return incoming(type, [&](korin::Packet& p) {
        p.writeUint(objid);
        if (type == ST_OBJ_MOVE) {
            p.writeUint(1);
            p.writeUint(x);
            p.writeUint(y);
        }
    });
}

class TeleportAoiTest : public WorldTest {
protected:
    // Replaces the quest lookup with one that knows exactly the listed quests. The list is
    // captured by value because the lambda is called long after this method has returned. A second
    // call replaces the first list rather than adding to it.
    void quests(std::vector<int> known) {
        KzSceneSeams::instance().quest_known = [known](int q) {
            return std::find(known.begin(), known.end(), q) != known.end();
        };
    }
    // Gives null both when the registry has no player for the id and when the player's node is
    // missing or is no KzPlayer. The tests read null as "not drawn", so it says nothing about
    // whether the model record exists.
    std::shared_ptr<KzPlayer> figure_of(int objid) const {
        auto f = players->get_player_by_objid(objid);
        return f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
    }
};

TEST_F(TeleportAoiTest, TheNoticeDecidesByTheTargetRecordAlone) {
    struct Case {
        int scene;
        int kind;  // the kind shown afterwards
    } cases[] = {{TOWN_B, SCENE_GAME_CITY},
                 {STAGE, SCENE_BATTLE},
                 {TOWN_A, SCENE_GAME_CITY},
                 {FIRST_RES_ID, SCENE_BATTLE}};
    for (const auto& c : cases) {
        teleport_to(c.scene, 14, 12);
        EXPECT_EQ(mng->get_current_scene()->scene_index_, c.kind) << c.scene;
        EXPECT_EQ(mng->get_current_scene()->get_scene_id(), c.scene);
        EXPECT_EQ(controller->current_scene_, mng->get_current_scene());
        ASSERT_TRUE(controller->prop_scene_);
        EXPECT_EQ(controller->prop_scene_->res_id, c.scene);
        EXPECT_EQ(std::make_pair(own->x_, own->y_), std::make_pair(14, 12));
    }
    // A scene without a record leaves everything where it was.
    auto shown = mng->get_current_scene();
    // Tile 3,3 differs from the 14,12 of the loop, so x_ still being 14 shows that the position is
    // left alone too, not just the scene.
    teleport_to(99999, 3, 3);
    EXPECT_EQ(mng->get_current_scene(), shown);
    EXPECT_EQ(own->x_, 14);
}

TEST_F(TeleportAoiTest, ATownReachedByTeleportConfirmsWithMinusThreeOnceBuilt) {
    teleport_to(TOWN_B);
    ASSERT_TRUE(until([&] { return capture.count(PT_NTF_TELEPORT_COMPLETE) == 1; }));
    auto confirm = capture.first(PT_NTF_TELEPORT_COMPLETE);
    // The value is -3 read as an unsigned 32-bit number: 4294967296 - 3 = 4294967293.
    EXPECT_EQ(confirm->readUint(), 4294967293u);
    EXPECT_EQ(confirm->remaining(), 0u);
    EXPECT_TRUE(kz_layer_mng()->get_layer(SHOW_LAYER_MAP)) << "the confirmation waits for the layers";
    // A stage battle confirms by itself: the controller sends nothing for it.
    teleport_to(STAGE);
    // Without the flush, an unwanted second confirmation could still be on its way when the count
    // is read.
    flush();
    EXPECT_EQ(capture.count(PT_NTF_TELEPORT_COMPLETE), 1u);
}

TEST_F(TeleportAoiTest, TheTeamRuleNeedsATeamOfMoreThanOne) {
    auto& seams = KzSceneSeams::instance();
    // The team flag stays true for both cases, so the mate count alone decides: 1 gives the assist
    // rule, 2 the team rule.
    seams.is_team = [] { return true; };
    struct Case {
        int mates;
        const char* rule;
    } cases[] = {{1, KzBattleBundle::RULE_FOR_ASSIST}, {2, KzBattleBundle::RULE_FOR_TEAM}};
    for (const auto& c : cases) {
        seams.get_teammate_num = [n = c.mates] { return n; };
        // Empties the bundle first, so that the second case cannot pass on the bundle the first
        // one left behind.
        seams.set_battle_bundle(nullptr);
        teleport_to(STAGE);
        EXPECT_EQ(mng->get_current_scene()->scene_index_, SCENE_BATTLE);
        auto bundle = seams.battle_bundle();
        ASSERT_TRUE(bundle && bundle->rules) << c.mates;
        EXPECT_EQ(*bundle->rules, std::vector<std::string>{c.rule}) << c.mates;
        teleport_to(TOWN_A);
    }
}

TEST_F(TeleportAoiTest, ARefusedTeleportNamesTheSceneAndSendsNothing) {
    teleport_to(TOWN_A);
    quests({1});  // 101 is open, 102 (quest 24) is not
    auto layers = kz_layer_mng();
    ASSERT_TRUE(layers);
    const size_t before = capture.count(PT_REQ_TELEPORT_BY_RESID);
    controller->send_req_teleport_by_resid(TOWN_B);
    controller->send_req_teleport_by_resid(STAGE);  // never a city: never reachable
    EXPECT_TRUE(said("花果山还未开启"));
    EXPECT_TRUE(said(prop_scene_overview().get(STAGE)->name + "还未开启"));
    flush();
    EXPECT_EQ(capture.count(PT_REQ_TELEPORT_BY_RESID), before);

    // Quest 24 is the only thing that changes between the refused call and this one, so the
    // request going out shows that the quest held the town back.
    quests({1, 24});
    controller->send_req_teleport_by_resid(TOWN_B);
    ASSERT_TRUE(until([&] { return capture.count(PT_REQ_TELEPORT_BY_RESID) == before + 1; }));
    EXPECT_EQ(capture.last(PT_REQ_TELEPORT_BY_RESID)->readUint(), static_cast<uint32_t>(TOWN_B));
}

TEST_F(TeleportAoiTest, AnEnteringPlayerIsShownAtFullHealthWithOrWithoutCombatPower) {
    Aoi a;
    auto p = aoi_packet(a);
    auto model = KzSceneController::read_enter_aoi(p);
    ASSERT_TRUE(model);
    // The packet says 1200 of 3000, yet both fields hold 50000: the health on the wire is not what
    // the model shows.
    EXPECT_EQ(model->hp_, 50000);
    EXPECT_EQ(model->max_hp_, 50000);
    EXPECT_EQ(model->gs_, 4321);
    // The single model number in the packet, 2, fills job_, res_id_ and sn_ alike.
    EXPECT_EQ(model->job_, 2);
    EXPECT_EQ(model->res_id_, 2);
    EXPECT_EQ(model->sn_, 2);
    EXPECT_EQ(model->player_name_, "八戒");
    EXPECT_EQ(model->team_id_, 0);

    a.with_gs = false;
    auto short_gs = aoi_packet(a);
    model = KzSceneController::read_enter_aoi(short_gs);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->gs_, 0);

    // Ending before the guild name is a malformed message.
    const auto whole = aoi_packet(Aoi{}).body();
    // Four uints, two bytes, five ints and two bytes make 16 + 2 + 20 + 2 = 40, so the cut falls
    // just before the arena rank. Unlike the missing combat power, this yields no model at all.
    korin::Packet cut(ST_PLAYER_ENTER_AOI, std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
    EXPECT_FALSE(KzSceneController::read_enter_aoi(cut));
}

TEST_F(TeleportAoiTest, PlayersInViewGetFiguresWalkAndLeave) {
    teleport_to(TOWN_A);
    ASSERT_TRUE(map());
    Aoi a;
    a.team = 3;
    auto enter = aoi_packet(a);
    controller->on_player_enter_aoi(enter);
    // The shared pointer keeps the figure alive past the leave message, which lets the last two
    // checks look at a figure the registry has already dropped.
    auto figure = figure_of(a.objid);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->get_parent(), map()->player_layer_);
    // A tile is 40 units wide, so column 20 stands at x = 20 * 40 = 800.
    EXPECT_EQ(figure->get_point_position(), (LegacyPoint{800, 160}));
    // The order falls as y rises: 640 - 160 = 480 here, and a figure higher up the map gets a
    // smaller number and is drawn behind.
    EXPECT_EQ(figure->core()->getLocalZOrder(), 640 - 160);
    EXPECT_TRUE(figure->teamlogo_);
    EXPECT_EQ(figure->create_team_id_, 3);

    auto move = objid_packet(ST_OBJ_MOVE, a.objid, 25, 12);
    controller->on_player_move(move);
    EXPECT_EQ(figure->get_status(), PLAYER_STATUS_MOVE);
    // The walk advances only with the driver's time. One second covers the five tiles from 800 to
    // 25 * 40 = 1000, after which the status must have gone back to standing.
    driver.advance(1.0, 0.05);
    EXPECT_EQ(figure->get_point_position(), (LegacyPoint{1000, 160}));
    EXPECT_EQ(figure->get_status(), PLAYER_STATUS_STATION);
    flush();
    EXPECT_EQ(capture.count(PT_PLAYER_MOVE), 0u) << "another player's arrival sends nothing";

    auto leave = objid_packet(ST_OBJ_LEAVE, a.objid);
    controller->on_player_leave(leave);
    EXPECT_FALSE(players->get_player_model_by_objid(a.objid));
    EXPECT_FALSE(players->get_player_by_objid(a.objid));
    EXPECT_FALSE(figure->get_parent());
    EXPECT_TRUE(figure->is_destroyed());
}

TEST_F(TeleportAoiTest, APlayerPlacedFarOffTheMapStillGetsADrawingOrder) {
    teleport_to(TOWN_A);
    ASSERT_TRUE(map());
    // Rows whose depth is past what an int order holds (unsigned on the wire, a higher row
    // draws further back): as far back as an order goes.
    for (const int row : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        Aoi a;
        // Each pass needs its own ids (31 with 601, 32 with 602), or the second would find the
        // figure of the first.
        a.objid = row > 0 ? 31 : 32;
        a.player = 570 + a.objid;
        a.y = row;
        auto enter = aoi_packet(a);
        controller->on_player_enter_aoi(enter);
        auto figure = figure_of(a.objid);
        ASSERT_TRUE(figure) << row;
        // Multiplying such a row by the tile size does not fit an int. The order has to stop at
        // the lowest int instead of wrapping round to the front.
        EXPECT_EQ(figure->core()->getLocalZOrder(), std::numeric_limits<int>::min()) << row;
    }
}

TEST_F(TeleportAoiTest, MessagesAboutTheOwnObjectChangeNothing) {
    teleport_to(TOWN_A);
    auto& own_figure = *map()->player_owner_;
    const LegacyPoint at = own_figure.get_point_position();
    auto move = objid_packet(ST_OBJ_MOVE, OWN_OBJID, 30, 12);
    controller->on_player_move(move);
    auto leave = objid_packet(ST_OBJ_LEAVE, OWN_OBJID);
    controller->on_player_leave(leave);
    // Lets time pass before looking, because a walk started by mistake would not have changed the
    // position yet.
    driver.advance(1.0, 0.05);
    EXPECT_EQ(own_figure.get_point_position(), at);
    EXPECT_EQ(own_figure.get_parent(), map()->player_layer_);
    // An unknown object is logged and changes nothing either.
    auto stranger = objid_packet(ST_OBJ_MOVE, 404, 30, 12);
    controller->on_player_move(stranger);
}

TEST_F(TeleportAoiTest, PlayersEnteringDuringThePvpSceneAppearAfterTheReturn) {
    teleport_to(TOWN_A);
    mng->replace_by_newbattle(SCENE_ID_CROSS_PVP);
    // With the pvp scene up, entering players are parked in pre_player_model_list_. The battle
    // reached by teleport in the next test differs: there the model goes into the registry at
    // once.
    Aoi a;
    a.x = 30;
    auto enter = aoi_packet(a);
    controller->on_player_enter_aoi(enter);
    Aoi b;
    b.objid = 22;
    b.player = 501;
    auto enter_b = aoi_packet(b);
    controller->on_player_enter_aoi(enter_b);
    ASSERT_TRUE(mng->pre_player_model_list_);
    EXPECT_EQ(mng->pre_player_model_list_->size(), 2u);
    EXPECT_FALSE(players->get_player_model_by_objid(a.objid)) << "parked, not in the registry";
    // One of them leaves while the own character is away.
    auto leave = objid_packet(ST_OBJ_LEAVE, b.objid);
    // The leave has to find the parked record as well; otherwise the return would draw a player
    // who is already gone.
    controller->on_player_leave(leave);

    mng->return_game_scene();
    settle();
    auto figure = figure_of(a.objid);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->get_point_position(), (LegacyPoint{1200, 160}));
    EXPECT_FALSE(figure_of(b.objid));
    // The list is given up once its players have been taken over by the town.
    EXPECT_FALSE(mng->pre_player_model_list_);
}

TEST_F(TeleportAoiTest, APlayerWhoLeavesDuringABattleIsNotDrawnOnTheReturn) {
    teleport_to(TOWN_A);
    teleport_to(STAGE);
    Aoi a;
    auto enter = aoi_packet(a);
    controller->on_player_enter_aoi(enter);
    EXPECT_TRUE(players->get_player_model_by_objid(a.objid)) << "in the registry, without a figure";
    EXPECT_FALSE(players->get_player_by_objid(a.objid));
    auto leave = objid_packet(ST_OBJ_LEAVE, a.objid);
    controller->on_player_leave(leave);
    teleport_to(TOWN_A);
    EXPECT_FALSE(players->get_player_model_by_objid(a.objid));
    EXPECT_FALSE(figure_of(a.objid));
}

TEST_F(TeleportAoiTest, APlayerReportedWhileTheTownLoadsIsDrawnByTheMapLayer) {
    // Calls the handler directly so that the test can step in while the town is still loading. The
    // loading ends only in settle() further down.
    controller->on_ntf_teleport(
        *std::make_shared<korin::Packet>(incoming(ST_NTF_TELEPORT, [](korin::Packet& p) {
            p.writeUint(TOWN_A);
            p.writeUint(10);
            p.writeUint(12);
            p.writeUbyte(0);
        })));
    // The precondition of the whole test: with the lock already open, the player would simply get
    // a figure on entering.
    ASSERT_TRUE(mng->get_current_scene()->aoi_lock_);
    Aoi a;
    auto enter = aoi_packet(a);
    controller->on_player_enter_aoi(enter);
    EXPECT_FALSE(figure_of(a.objid)) << "no figure of its own while loading";
    settle();
    auto figure = figure_of(a.objid);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->get_parent(), map()->player_layer_);
}

TEST_F(TeleportAoiTest, TheOwnFigureReportsItsTileWhenItStops) {
    teleport_to(TOWN_A);
    auto m = map();
    ASSERT_TRUE(m && m->player_owner_);
    // The touch lands inside the tile, not on its edge: x = 14 * 40 - 20 = 540 lies between 520
    // and 560 and gives column 14. The layer's own x is added because the map may be scrolled
    // while the touch is given on the screen.
    ASSERT_TRUE(m->on_touch_begin(m->get_point_positionX() + 14 * 40 - 20, 640 - 12 * 40 + 20));
    driver.advance(1.5, 0.05);
    ASSERT_TRUE(until([&] { return capture.count(PT_PLAYER_MOVE) == 1; }));
    auto sent = capture.first(PT_PLAYER_MOVE);
    EXPECT_EQ(sent->readUint(), 14u);
    EXPECT_EQ(sent->readUint(), 12u);
    EXPECT_EQ(sent->readUint(), PLAYER_NORMAL_WALK_NUM);
}

}  // namespace
