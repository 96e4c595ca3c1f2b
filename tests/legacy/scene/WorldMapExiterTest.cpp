// The world map with its access rule, and the portals of towns and battles.
#include <algorithm>

#include "platform/engine/core/Scene.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/WorldMap/KzWorldMapView.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::WorldTest;

constexpr int TOWN = 101;

class WorldMapTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        blank_frame("worldmap", 480, 320);
        for (const auto& [row, city] : propWorldMap()) blank_frame(city.IconName, 80, 80);
        blank_frame("frameui_close", 40, 40);
        teleport_to(TOWN);
    }
    void quests(std::vector<int> known) { world_test::offer_quests(known); }
    std::shared_ptr<KzWorldMapController> world() const { return kz_worldmap_controller(); }
    // The town chooser the scene controller has open; nullptr while none.
    std::shared_ptr<KzBattleCopyView> chooser() const {
        return std::dynamic_pointer_cast<KzBattleCopyView>(controller->normal_copy_view_);
    }
    // Whether that chooser is shown titled with the scene's name.
    bool chooser_of(int scene) const {
        auto view = chooser();
        return view && view->get_parent() && view->title_ &&
               view->title_->get_string() == prop_scene_overview().get(scene)->name;
    }
};

TEST_F(WorldMapTest, AccessFollowsTheCitysOpeningQuest) {
    // The cities' quests: 101 opens with 1, 102 with 24, 103 with 51.
    struct Case {
        std::vector<int> known;
        int scene;
        bool open;
    } cases[] = {
        {{}, TOWN, false},  // not yet offered
        {{1}, TOWN, true},  // offered (acceptable) is enough
        {{1}, 102, false},           {{1, 24}, 102, true},
        {{1, 24, 51}, 10101, false},  // a stage is never a city
        {{1, 24, 51}, 99999, false},
    };
    for (const auto& c : cases) {
        quests(c.known);
        EXPECT_EQ(world()->is_scene_access(c.scene), c.open) << c.scene;
    }
    // Without a quest controller nothing is open.
    KzSession::set_member(KzQuestController::MEMBER, nullptr);
    EXPECT_FALSE(world()->is_scene_access(TOWN));
}

TEST_F(WorldMapTest, TheMapShowsTheReachedCitiesAndATapOpensTheirChooser) {
    quests({1, 24});
    world()->syn_open_worldmap();
    EXPECT_FALSE(world()->worldmap_view_) << "the sheet loads first";
    ASSERT_TRUE(until([&] { return world()->worldmap_view_ != nullptr; }));
    auto view = world()->worldmap_view_;
    EXPECT_EQ(view->get_parent(), mng->get_current_scene());
    ASSERT_EQ(view->city_sprite_list_.size(), 2u);
    EXPECT_TRUE(view->city_sprite_list_.count(1));
    EXPECT_TRUE(view->city_sprite_list_.count(2));
    // The picture covers the design screen (the world map's own sheet may bring a picture of
    // another size than the stand-in above).
    const auto picture = view->worldmap_bg_->get_content_size();
    ASSERT_TRUE(picture && picture->width > 0 && picture->height > 0);
    const double scale = std::max(g_winSize.width / picture->width, g_winSize.height / picture->height);
    EXPECT_DOUBLE_EQ(view->worldmap_bg_->get_scale(), scale);
    // A second opening keeps the one window.
    world()->open_worldmap();
    EXPECT_EQ(world()->worldmap_view_, view);

    // City 102 sits at (870, 210) on the picture, which is centred on the screen.
    const double left = g_pos_center.x - picture->width / 2 * scale,
                 bottom = g_pos_center.y - picture->height / 2 * scale;
    ASSERT_FALSE(chooser());
    driver.tap(left + 870 * scale, bottom + 210 * scale);
    EXPECT_TRUE(chooser_of(102));
    const auto opened = chooser();
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_LIST_BY_RESID) == 1; }));
    EXPECT_EQ(capture.first(PT_STAGE_LIST_BY_RESID)->readUint(), 102u);
    // A tap beside every city opens nothing.
    driver.tap(left + 10 * scale, bottom + 10 * scale);
    EXPECT_EQ(chooser(), opened);

    // The stage list ends the wait overlay (which claims every touch meanwhile); then the close
    // button at the right-top corner closes and forgets the window.
    auto reply = world_test::incoming(ST_STAGE_LIST_BY_RESID, [](korin::Packet& p) { p.writeUint(0); });
    g_func_map().at(ST_STAGE_LIST_BY_RESID)(std::make_shared<korin::Packet>(reply));
    opened->close();  // the chooser over the map goes first
    const LegacyPoint c = view->close_button_->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    driver.tap(c.x, c.y);
    EXPECT_FALSE(world()->worldmap_view_);
    EXPECT_FALSE(view->get_parent());
}

TEST_F(WorldMapTest, OpenedForASceneTheChooserComesOnTopAndEndsTheWait) {
    quests({1});
    world()->syn_open_worldmap(TOWN);
    ASSERT_TRUE(until([&] { return world()->worldmap_view_ != nullptr; }));
    EXPECT_TRUE(chooser_of(TOWN));
    ASSERT_TRUE(until([&] { return capture.count(PT_STAGE_LIST_BY_RESID) == 1; }));
    // A scene change forgets the window.
    teleport_to(TOWN);
    EXPECT_FALSE(world()->worldmap_view_);
}

class QuestListTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        KzSession::make_members({KzQuestController::MEMBER});
        quests = kz_quest_controller();
        ASSERT_TRUE(quests);
    }
    std::shared_ptr<KzQuestController> quests;
};

korin::Packet quest_list(std::vector<std::pair<int, int>> current, std::vector<int> valid,
                         std::vector<int> done, uint32_t next) {
    return world_test::incoming(ST_QUEST_LIST, [&](korin::Packet& p) {
        p.writeUbyte(static_cast<uint8_t>(current.size()));
        for (const auto& [id, state] : current) {
            p.writeUint(id);
            p.writeUbyte(state);
            p.writeUbyte(1);
            p.writeUint(7);
        }
        p.writeUbyte(static_cast<uint8_t>(valid.size()));
        for (int id : valid) p.writeUint(id);
        p.writeUbyte(static_cast<uint8_t>(done.size()));
        for (int id : done) p.writeUint(id);
        p.writeUint(next);
    });
}

TEST_F(QuestListTest, TheServersListsOpenTheCitiesAndMarkTheNpcs) {
    teleport_to(TOWN);
    // NPC 101 gives quests 1 to 4; NPC 102 is on screen too.
    auto list = world_test::incoming(ST_ALL_NPC, [](korin::Packet& p) {
        p.writeUbyte(1);
        for (uint32_t v : {500u, 102u}) p.writeUint(v);
        p.writeString("");
        p.writeString("");
        p.writeUbyte(1);
        p.writeString("贪狼");
        p.writeString("");
        p.writeUbyte(1);
        p.writeUbyte(0);
        p.writeUint(20);
        p.writeUint(12);
    });
    controller->on_all_npc(list);
    auto p = quest_list({{5, QUEST_STATE_ROLL}}, {24}, {1, 2, 3}, 25);
    g_func_map().at(ST_QUEST_LIST)(std::make_shared<korin::Packet>(p));
    EXPECT_TRUE(quests->knows(5));
    EXPECT_EQ(quests->cur_quest_list_.at(5)->data_, std::vector<uint32_t>{7});
    EXPECT_EQ(quests->valid_quest_list_.at(24)->state_, QUEST_STATE_ACCEPT);
    EXPECT_TRUE(quests->knows(1));
    EXPECT_FALSE(quests->knows(51));
    EXPECT_EQ(quests->next_main_quest_id_, 25u);
    // The world map follows: 102 opens with 24, 103 (quest 51) stays shut.
    EXPECT_TRUE(kz_worldmap_controller()->is_scene_access(102));
    EXPECT_FALSE(kz_worldmap_controller()->is_scene_access(103));
    // Quest 5 is under way at NPC 102, which is shown: its figure holds the record.
    auto npc = std::dynamic_pointer_cast<KzNpc>(players->get_npc_by_id(102)->get_figure_node());
    ASSERT_TRUE(npc);
    EXPECT_TRUE(npc->quests_->count(5));
    // Quest 24 belongs to NPC 201 of another town: a record waits for that town's NPC list.
    auto waiting = players->get_npc_model_by_id(201);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->quests_->count(24));

    // A malformed list changes nothing.
    auto cut = quest_list({}, {51}, {}, 52);
    korin::Packet short_list(ST_QUEST_LIST, std::vector<uint8_t>(cut.body().begin(), cut.body().end() - 2));
    quests->on_quest_list(short_list);
    EXPECT_FALSE(quests->knows(51));
}

class ExiterTest : public WorldTest {};

TEST_F(ExiterTest, ATownPortalLoopsItsFramesAndNamesItsTarget) {
    for (int i = 0; i < 10; ++i) blank_frame("act_exit_000" + std::to_string(i), 200, 200);
    teleport_to(TOWN);
    ASSERT_EQ(map()->exiters_.size(), 1u);
    auto& exit = *map()->exiters_.front();
    EXPECT_EQ(exit.enter_id_, 102);
    EXPECT_EQ(exit.get_position(), (LegacyPoint{58 * 40, 640 - 12 * 40}));
    EXPECT_EQ(exit.z_, 640 - 160);
    ASSERT_TRUE(exit.name_ttf_);
    EXPECT_EQ(exit.name_ttf_->get_string(), "通往 " + prop_scene_overview().get(102)->name);
    EXPECT_EQ(exit.name_ttf_->get_point_position(), (LegacyPoint{100, 100 + 150}));
    // Ten frames at 0.15 s: after 1.5 s the loop is back at its first frame.
    auto sprite = exit.sprite();
    ASSERT_TRUE(sprite);
    auto first = sprite->getSpriteFrame();
    driver.advance(0.16, 0.01);
    EXPECT_NE(sprite->getSpriteFrame(), first);
    driver.advance(1.5 - 0.16 + 0.005, 0.005);
    EXPECT_EQ(sprite->getSpriteFrame(), first);
}

TEST_F(ExiterTest, ABattlePortalHasNoLabelAndAnEdgeIsOutside) {
    teleport_to(10101);
    const KzSceneRecord& record = prop_scenes().get(10101);
    auto exit = KzExiter::create(record.entercity.front());
    EXPECT_FALSE(exit->name_ttf_);
    EXPECT_EQ(exit->x_, record.entercity.front().x * 40.0);
    EXPECT_EQ(exit->y_, static_cast<double>(record.height - record.entercity.front().y * 40));
    // The trigger area of a 200 x 200 portal at the scene's origin: 25 to each side, 50 below
    // and 25 above the centre, edges out.
    exit->set_position(300, 300);
    mng->get_current_scene()->add_child(exit);
    struct Case {
        double x, y;
        bool in;
    } cases[] = {{300, 300, true},  {324, 251, true},  {325, 300, false}, {275, 300, false},
                 {300, 250, false}, {300, 325, false}, {300, 324, true}};
    for (const auto& c : cases) EXPECT_EQ(exit->is_in_pos(c.x, c.y), c.in) << c.x << "," << c.y;

    // The tap target: the picture and one picture's width of ground on each side, as high as
    // the picture: [0..600] x [200..400] here, edges out.
    Case taps[] = {{300, 300, true},  {5, 300, true},    {595, 395, true}, {0, 300, false},
                   {600, 300, false}, {300, 199, false}, {300, 400, false}};
    for (const auto& c : taps) EXPECT_EQ(exit->tap_target_contains(c.x, c.y), c.in) << c.x << "," << c.y;
}

}  // namespace
