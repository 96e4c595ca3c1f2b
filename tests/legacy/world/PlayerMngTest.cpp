/*
 * Exercises KzPlayerMng, which holds records (models) and figures (display objects) separately for
 * the own character, partners, other players and NPCs. The tests show which calls store a record,
 * which store a figure, and which also change the map layer or the stage. Figures can be found by
 * player or NPC id and by object id, so removals are checked through both lookups. The last test
 * fixes what survives a scene change.
 */
#include <gtest/gtest.h>

#include "tests/legacy/world/WorldFixture.hpp"

namespace {

// The position is a tile, not a pixel; the test that fills a whole layer derives its z-orders from
// it.
std::shared_ptr<KzPlayerModel> player(int pid, int objid, int x = 0, int y = 0) {
    auto m = std::make_shared<KzPlayerModel>();
    m->player_id_ = pid;
    m->objid_ = objid;
    m->set_position(x, y);
    return m;
}

std::shared_ptr<KzNpcModel> npc(int id, int objid) {
    auto m = std::make_shared<KzNpcModel>();
    m->id_ = id;
    m->objid_ = objid;
    return m;
}

}  // namespace

class KzPlayerMngTest : public WorldFixture {};

TEST_F(KzPlayerMngTest, OwnCharacter) {
    EXPECT_EQ(players->get_player_owner_model(), nullptr);
    EXPECT_FALSE(players->get_player_owner_id());
    players->update_owner_position(3, 4);  // no record: nothing

    auto own = player(7, 70);
    players->set_player_owner_model(own);
    EXPECT_EQ(players->get_player_owner_id(), 7);
    players->update_owner_position(3, 4);
    EXPECT_EQ(own->x_, 3);
    EXPECT_EQ(own->y_, 4);

    // The own figure goes on the layer the caller passes, whereas add_other_player takes the
    // player layer of the stage's map.
    auto layer = make_node();
    auto figure = std::make_shared<FakeFigure>(7, 70);
    EXPECT_EQ(players->add_player_to_layer(layer, figure, 25), figure);
    EXPECT_EQ(players->get_player_owner(), figure);
    EXPECT_EQ(figure->node_->get_parent(), layer);
    EXPECT_EQ(figure->node_->core()->getLocalZOrder(), 25);
}

TEST_F(KzPlayerMngTest, Partners) {
    // Both records carry the same player id, so the partner id passed to add_partner_model is what
    // tells them apart, and is_role_ marks the main one.
    auto a = player(7, 0), b = player(7, 0);
    a->is_role_ = 0;
    b->is_role_ = 0;
    players->add_partner_model(2, a);
    players->add_partner_model(1, b);
    EXPECT_EQ(players->get_main_partner_model(), nullptr) << "no partner marked main";
    EXPECT_EQ(players->get_partner_model(2), a);
    EXPECT_EQ(players->get_partner_model(3), nullptr);
    EXPECT_EQ(players->get_partner_equip(3), nullptr);
    // The result points into the record itself, so it is usable only while that record is alive.
    EXPECT_EQ(players->get_partner_equip(2), &a->equip_list_);

    auto main = player(7, 0);
    main->is_role_ = 1;
    players->add_partner_model(2, main);  // replaces the earlier record of that id
    EXPECT_EQ(players->get_partner_model(2), main);
    EXPECT_EQ(players->get_main_partner_model(), main);
    // Partner 2 was replaced, not added again, so the list still has two entries.
    EXPECT_EQ(players->get_partner_model_list().size(), 2u);
}

TEST_F(KzPlayerMngTest, OtherPlayersInView) {
    auto rec = player(8, 80);
    // Storing the record also hands it to the stage as a nearby player, which FakeStage collects
    // in nearby.
    players->add_other_player_model(rec);
    EXPECT_EQ(players->get_player_model_by_objid(80), rec);
    EXPECT_EQ(stage->nearby, (std::vector<std::shared_ptr<KzPlayerModel>>{rec}));

    auto first = std::make_shared<FakeFigure>(8, 80);
    players->add_other_player(first, 100);
    EXPECT_EQ(players->get_player_by_pid(8), first);
    EXPECT_EQ(first->node_->get_parent(), stage->map->player_layer_);
    EXPECT_EQ(first->node_->core()->getLocalZOrder(), 100);

    // The same player again (a new object id after re-entering the view): the old figure
    // leaves the map, both ids of the new one answer it, the old object id answers nothing.
    auto second = std::make_shared<FakeFigure>(8, 81);
    players->add_other_player(second, 200);
    EXPECT_EQ(first->node_->get_parent(), nullptr);
    EXPECT_EQ(players->get_player_by_pid(8), second);
    EXPECT_EQ(players->get_player_by_objid(81), second);
    EXPECT_EQ(players->get_player_by_objid(80), nullptr);
    EXPECT_EQ(players->get_player_list().size(), 1u);

    // Without a map layer nothing is registered.
    stage->map = nullptr;
    // Lookup and parent are both checked, so a figure can't end up listed without being on the
    // map.
    auto third = std::make_shared<FakeFigure>(9, 90);
    players->add_other_player(third, 1);
    EXPECT_EQ(players->get_player_by_pid(9), nullptr);
    EXPECT_EQ(third->node_->get_parent(), nullptr);
}

TEST_F(KzPlayerMngTest, RemoveAndClearPlayersInView) {
    auto rec = player(8, 80);
    players->add_other_player_model(rec);
    auto figure = std::make_shared<FakeFigure>(8, 80);
    players->add_other_player(figure, 1);

    players->remove_player_by_objid(99);  // unknown: nothing
    EXPECT_EQ(players->get_player_by_pid(8), figure);

    // A single removal drops the record and both figure lookups but leaves the node on its layer.
    players->remove_player_by_objid(80);
    EXPECT_EQ(players->get_player_model_by_objid(80), nullptr);
    EXPECT_EQ(players->get_player_by_pid(8), nullptr);
    EXPECT_EQ(players->get_player_by_objid(80), nullptr);
    EXPECT_EQ(figure->node_->get_parent(), stage->map->player_layer_) << "the caller detaches it";

    // These local pointers keep the figures alive after the registry lets go of them, so their
    // nodes can still be inspected.
    auto a = std::make_shared<FakeFigure>(1, 10), b = std::make_shared<FakeFigure>(2, 20);
    players->add_other_player_model(player(1, 10));
    players->add_other_player_model(player(2, 20));
    players->add_other_player(a, 1);
    players->add_other_player(b, 1);
    // Unlike the single removal, clearing everything also detaches and destroys the nodes.
    players->clear_all_aoi_player();
    for (const auto& f : {a, b}) {
        EXPECT_EQ(f->node_->get_parent(), nullptr);
        EXPECT_TRUE(f->node_->is_destroyed());
    }
    EXPECT_TRUE(players->get_player_list().empty());
    EXPECT_EQ(players->get_player_model_by_objid(10), nullptr);
}

TEST_F(KzPlayerMngTest, FiguresForThePlayersThatArrivedWhileTheTownLoaded) {
    players->add_all_other_player_to_layer(nullptr);  // no layer: nothing
    EXPECT_TRUE(players->get_player_list().empty());

    players->add_other_player_model(player(1, 10, 5, 3));   // pixel y 640 - 120 = 520
    players->add_other_player_model(player(2, 20, 6, 12));  // pixel y 640 - 480 = 160
    auto layer = make_node();
    // The registry has only records at this point; it gets a figure for each from the stage, and
    // FakeStage places that figure at the record's pixel y.
    players->add_all_other_player_to_layer(layer);
    auto low = players->get_player_by_objid(20), high = players->get_player_by_pid(1);
    ASSERT_TRUE(low && high);
    EXPECT_EQ(players->get_player_by_pid(2), low);
    EXPECT_EQ(low->get_figure_node()->get_parent(), layer);
    // The z-order is the scene height minus the pixel y: 640 - 160 = 480 for the lower player and
    // 640 - 520 = 120 for the upper one.
    EXPECT_EQ(low->get_figure_node()->core()->getLocalZOrder(), 480) << "lower on the map, in front";
    EXPECT_EQ(high->get_figure_node()->core()->getLocalZOrder(), 120);
}

TEST_F(KzPlayerMngTest, NpcsInATownAndInABattle) {
    // add_npc asks the stage whether a town is on screen. If not, it stores the record alone, even
    // though a map layer exists.
    stage->town = false;
    auto guard = npc(301, 31);
    players->add_npc(guard);
    EXPECT_EQ(players->get_npc_model_by_id(301), guard);
    EXPECT_EQ(players->get_npc_by_id(301), nullptr) << "no figure outside a town";
    EXPECT_TRUE(stage->map->npcs_.empty());

    stage->town = true;
    auto keeper = npc(302, 32);
    players->add_npc(keeper);
    auto figure = players->get_npc_by_id(302);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(players->get_npc_by_objid(32), figure);
    // The map's own NPC table is keyed by object id, here 32, not by the NPC id 302.
    EXPECT_EQ(stage->map->npcs_.at(32), figure);
    EXPECT_EQ(figure->get_figure_node()->get_parent(), stage->map->player_layer_);

    auto quest_only = npc(303, 33);
    // add_npc_model stores only the record, even in a town.
    players->add_npc_model(quest_only);
    EXPECT_EQ(players->get_npc_model_by_id(303), quest_only);
    EXPECT_EQ(players->get_npc_by_id(303), nullptr);

    players->clear_all_npc();
    EXPECT_TRUE(stage->map->npcs_.empty());
    EXPECT_EQ(figure->get_figure_node()->get_parent(), nullptr);
    EXPECT_TRUE(figure->get_figure_node()->is_destroyed());
    // All three records must go, including 301 and 303, which never had a figure.
    for (int id : {301, 302, 303}) {
        EXPECT_EQ(players->get_npc_model_by_id(id), nullptr);
        EXPECT_EQ(players->get_npc_by_id(id), nullptr);
    }
}

TEST_F(KzPlayerMngTest, SceneChangeKeepsRecordsAndForgetsFigures) {
    auto own = player(7, 70);
    players->set_player_owner_model(own);
    // The layer node and the figure are temporaries, so after this line the test itself holds no
    // reference to either.
    players->add_player_to_layer(make_node(), std::make_shared<FakeFigure>(7, 70), 1);
    auto main = player(7, 0);
    main->is_role_ = 1;
    players->add_partner_model(1, main);
    players->add_other_player_model(player(8, 80));
    players->add_other_player(std::make_shared<FakeFigure>(8, 80), 1);
    players->add_npc(npc(301, 31));

    // Figures of every kind are forgotten. Records of the own character, the partners and the NPCs
    // stay, but those of other players are dropped with their figures.
    players->release();
    EXPECT_EQ(players->get_player_owner_model(), own);
    EXPECT_EQ(players->get_main_partner_model(), main);
    EXPECT_NE(players->get_npc_model_by_id(301), nullptr);
    EXPECT_EQ(players->get_player_owner(), nullptr);
    EXPECT_EQ(players->get_player_by_pid(8), nullptr);
    EXPECT_EQ(players->get_player_model_by_objid(80), nullptr);
    EXPECT_EQ(players->get_npc_by_id(301), nullptr);
    EXPECT_EQ(players->get_npc_by_objid(31), nullptr);

    // The own record outlasts destroy() as well.
    players->destroy();
    EXPECT_EQ(players->get_player_owner_model(), own);
}
