// Attribute values, the partner list, the NPC list, the level-up, the team gate, entering and
// leaving a stage, and the six stage lists with their choosers.
#include <algorithm>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Scene/KzStageList.hpp"
#include "tests/legacy/PlainTownLayers.hpp"
#include "tests/legacy/TeamStandIn.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;
using world_test::WorldTest;

// NPCs in the town get figures while the stage keeps just their records, and leaving the stage
// must end in this town. Tests that register callbacks or open choosers teleport first, since a
// scene change drops both.
constexpr int TOWN = 101;
constexpr int STAGE = 10101;

// One attribute as the partner list carries it: the code as a ushort, then the value as an int.
struct Pair {
    uint16_t code;
    int value;
};

// model and table travel as separate numbers. The stored record takes its model from the partner
// table's row named by table, so changing model alone does not change what is shown. main marks
// the partner whose values the HUD follows.
struct Partner {
    int partner_id = 3, player_id = 77, model = 5, table = 10, main = 1;
    std::vector<Pair> pairs;
    std::vector<KzPlayerModel::Soul> souls;
};

// A negative claimed writes the true number of partners. Any other value is written as the count
// while the body still holds just the given partners, which is how a test makes a list that ends
// too early.
korin::Packet partner_list(const std::vector<Partner>& partners, int claimed = -1) {
    return incoming(ST_ALL_PARTNER_NVAL, [&](korin::Packet& p) {
        p.writeUbyte(static_cast<uint8_t>(claimed < 0 ? partners.size() : claimed));
        for (const auto& e : partners) {
            p.writeUint(e.partner_id);
            p.writeUint(e.player_id);
            p.writeString("伙伴");
            p.writeUint(e.model);
            p.writeUint(e.table);
            p.writeUbyte(1);  // job
            p.writeUbyte(2);  // momentum
            p.writeUint(0);   // skill
            p.writeUbyte(e.main);
            // Two counted runs close each partner, values first and souls second. Each count is
            // one byte and must match what follows, or the next partner is read from the wrong
            // place.
            p.writeUbyte(static_cast<uint8_t>(e.pairs.size()));
            for (const auto& [code, value] : e.pairs) {
                p.writeUshort(code);
                p.writeInt(value);
            }
            p.writeUbyte(static_cast<uint8_t>(e.souls.size()));
            for (const auto& s : e.souls) {
                p.writeUint(s.soul_index_);
                p.writeUint(s.soul_id_);
                p.writeUint(s.soul_level_);
                p.writeUint(s.soul_exp_);
            }
        }
    });
}

// objid names the figure in the scene, id the NPC's record; the registry is searched by either, so
// the two must not be mixed up. x and y are tiles.
struct Npc {
    int objid, id, x = 16, y = 12;
};

// The head and resource strings are the same for every NPC, so differing model ids in the records
// cannot come from this message.
korin::Packet npc_list(const std::vector<Npc>& npcs) {
    return incoming(ST_ALL_NPC, [&](korin::Packet& p) {
        p.writeUbyte(static_cast<uint8_t>(npcs.size()));
        for (const auto& n : npcs) {
            p.writeUint(n.objid);
            p.writeUint(n.id);
            p.writeString("head");
            p.writeString("res");
            p.writeUbyte(1);
            p.writeString("npc " + std::to_string(n.id));
            p.writeString("");
            p.writeUbyte(20);
            p.writeUbyte(0);
            p.writeUint(n.x);
            p.writeUint(n.y);
        }
    });
}

// Here the count is a full uint, not a byte as in the builders above, and five uints follow for
// each stage.
korin::Packet stage_reply(uint16_t type, const std::vector<uint32_t>& ids) {
    return incoming(type, [&](korin::Packet& p) {
        p.writeUint(static_cast<uint32_t>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) {
            p.writeUint(ids[i]);
            p.writeUint(static_cast<uint32_t>(i + 1));  // rank: tells equal ids apart
            p.writeUint(0);
            p.writeUint(0);
            p.writeUint(0);
        }
    });
}

class ValuesStagesTest : public WorldTest {
protected:
    // The base class sets up the world first. The two hooks then turn HUD updates into something a
    // test can count: a number of experience refreshes and the list of combat power texts in
    // order.
    void SetUp() override {
        WorldTest::SetUp();
        hud.on_exp_progress = [this] { ++exp_refreshes; };
        hud.on_gs_text = [this](const std::string& text) { gs_texts.push_back(text); };
    }
    // A plain HUD beside the real map layer.
    PlainTownLayers hud{{false, false, true}};
    int exp_refreshes = 0;
    std::vector<std::string> gs_texts;
};

TEST_F(ValuesStagesTest, APartnersValuesRunThePartnersCallbacksNeverTheOwnCharacters) {
    teleport_to(TOWN);
    auto dispacher = KzSession::get<KzDispacher>("KzDispacher");
    std::vector<int> own_levels, partner_levels;
    // Registered after the teleport, because callbacks do not outlive a scene change. The own
    // character and partner 3 listen to the same code, so a value sent to the wrong side shows up
    // in the wrong list.
    dispacher->registe_dispacher(KzAttrCode::LV, [&](int v) { own_levels.push_back(v); });
    dispacher->registe_partner_dispacher(3, KzAttrCode::LV, [&](int v) { partner_levels.push_back(v); });

    Partner main;  // carries the own player id, like every own partner
    // Each value has its own visible result: the level runs the partner's callback, the experience
    // refreshes the HUD, and the combat power appears as text.
    main.pairs = {{KzAttrCode::LV, 20}, {KzAttrCode::EXP, 100}, {KzAttrCode::GS, 999}};
    main.souls = {{2, 7, 3, 40}, {1, 8, 1, 0}};
    Partner other;
    other.partner_id = 4;
    // A second partner that is not the main one: coming later in the list, it must not take the
    // main place from partner 3.
    other.main = 0;
    other.table = 20;
    auto list = partner_list({main, other});
    controller->on_all_partner_nval(list);

    EXPECT_TRUE(own_levels.empty());
    EXPECT_EQ(partner_levels, std::vector<int>{20});
    auto stored = players->get_partner_model(3);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->is_partner_);
    // Row 10 of the partner table decides, not the 5 sent as model.
    EXPECT_EQ(stored->res_id_, propMonPartner().get(10)->ResId) << "the model id comes from the table row";
    EXPECT_NE(stored->res_id_, 5);
    EXPECT_EQ(stored->soul_list_, main.souls) << "in packet order";
    EXPECT_EQ(players->get_main_partner_model(), stored);
    // The list held one experience value and one combat power for the main partner, hence one
    // refresh and one text.
    EXPECT_EQ(exp_refreshes, 1);
    EXPECT_EQ(gs_texts, std::vector<std::string>{"999"});

    // The main partner's combat power and experience follow its later values.
    auto gs = incoming(ST_PARTNER_VAL, [](korin::Packet& p) {
        p.writeUint(3);
        p.writeUshort(KzAttrCode::GS);
        p.writeInt(1500);
    });
    controller->on_partner_val(gs);
    auto exp = incoming(ST_PARTNER_VAL, [](korin::Packet& p) {
        p.writeUint(3);
        p.writeUshort(KzAttrCode::EXP);
        p.writeInt(150);
    });
    controller->on_partner_val(exp);
    EXPECT_EQ(gs_texts.back(), "1500");
    // One refresh came from the list and one from this message. The combat power message in
    // between adds a text but no refresh.
    EXPECT_EQ(exp_refreshes, 2);
    EXPECT_EQ(stored->exp_, 150);
}

TEST_F(ValuesStagesTest, AMalformedPartnerListChangesNothing) {
    Partner p;
    p.pairs = {{KzAttrCode::LV, 20}};
    int calls = 0;
    KzSession::get<KzDispacher>("KzDispacher")->registe_partner_dispacher(3, KzAttrCode::LV, [&](int) {
        ++calls;
    });
    auto list = partner_list({p}, 2);  // claims two, holds one
    controller->on_all_partner_nval(list);
    // The one partner that is present is complete and has a level, yet it is neither stored nor
    // announced. The whole list has to be read before anything is applied.
    EXPECT_TRUE(players->get_partner_model_list().empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(ValuesStagesTest, ValuesReachTheRecordOfTheirObject) {
    teleport_to(TOWN);
    auto other = std::make_shared<KzPlayerModel>();
    other->objid_ = 21;
    other->player_id_ = 500;
    players->add_other_player_model(other);
    auto one = [](int objid, int value) {
        // A single value names its object by id, and the controller looks up the record: another
        // player, the own character, or nobody for 404.
        return incoming(ST_SET_VAL, [=](korin::Packet& p) {
            p.writeUint(objid);
            p.writeUshort(KzAttrCode::SILVER);
            p.writeInt(value);
        });
    };
    struct Case {
        int objid, value;
        std::shared_ptr<KzPlayerModel> target;
    } cases[] = {{21, 300, other}, {OWN_OBJID, 400, own}, {404, 500, nullptr}};
    for (const auto& c : cases) {
        auto p = one(c.objid, c.value);
        controller->on_set_val(p);
        if (c.target) {
            EXPECT_EQ(c.target->get_silver(), c.value) << c.objid;
        }
    }
    // Checked again after the loop, because the value 500 for the unknown object came last and
    // must not have landed in either record.
    EXPECT_EQ(other->get_silver(), 300) << "an unknown object's value is dropped";
    EXPECT_EQ(own->get_silver(), 400);

    // Object id 0 addresses the own character in a batch. The count byte gives the number of code
    // and value pairs.
    auto batch = incoming(ST_SET_NVAL, [](korin::Packet& p) {
        p.writeUint(0);
        p.writeUbyte(2);
        p.writeUshort(KzAttrCode::GOLD);
        p.writeInt(12);
        p.writeUshort(KzAttrCode::POWER);
        p.writeInt(80);
    });
    controller->on_set_nval(batch);
    EXPECT_EQ(own->get_gold(), 12);
    EXPECT_EQ(own->get_power(), 80);
    // Claims two pairs but holds one. That pair is readable by itself, so gold staying at 12
    // instead of 99 shows that nothing is applied before the batch has been read to its end.
    auto cut = incoming(ST_SET_NVAL, [](korin::Packet& p) {
        p.writeUint(0);
        p.writeUbyte(2);
        p.writeUshort(KzAttrCode::GOLD);
        p.writeInt(99);
    });
    controller->on_set_nval(cut);
    EXPECT_EQ(own->get_gold(), 12) << "a short batch is dropped whole";
}

TEST_F(ValuesStagesTest, NpcFiguresTakeTheirModelFromTheirTownsRecord) {
    teleport_to(TOWN);
    // Two NPCs the town lists and one, 999, that it does not; all three must be drawn. 501 stands
    // on its own tile so that its position can be told from the default.
    auto list = npc_list({{500, 101}, {501, 105, 20, 12}, {502, 999, 25, 12}});
    controller->on_all_npc(list);
    ASSERT_EQ(map()->npcs_.size(), 3u);
    EXPECT_EQ(players->get_npc_model_by_id(101)->res_id_, 100007);
    EXPECT_EQ(players->get_npc_model_by_id(105)->res_id_, 100018);
    EXPECT_EQ(players->get_npc_model_by_id(101)->scene_id_, TOWN);
    // An NPC its town does not list (here: no NPC row at all) shows the default model.
    EXPECT_EQ(players->get_npc_model_by_id(999)->res_id_, DEFAULT_NPC_MODEL);
    // Looked up by the object id 501, not the NPC id 105. Column 20 gives x = 20 * 40 = 800.
    auto figure = std::dynamic_pointer_cast<KzNpc>(players->get_npc_by_objid(501)->get_figure_node());
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->get_point_position(), (LegacyPoint{800, 160}));
}

TEST_F(ValuesStagesTest, AStoredNpcRecordKeepsItsQuestsAndAReconnectClearsTheShownNpcs) {
    teleport_to(TOWN);
    auto stored = std::make_shared<KzNpcModel>();
    stored->id_ = 101;
    auto quest = std::make_shared<KzNpcQuest>();
    quest->id_ = 1;
    (*stored->quests_)[1] = quest;
    // Stored before the list arrives, as happens when quests are known earlier than the NPCs. The
    // list must find this record by its NPC id and go on using it.
    players->add_npc_model(stored);
    auto list = npc_list({{500, 101}, {501, 102}});
    controller->on_all_npc(list);
    // Compares the pointers: a fresh record with equal fields would have lost the quest.
    EXPECT_EQ(players->get_npc_model_by_id(101), stored);
    EXPECT_EQ(stored->quests_->size(), 1u);

    // A reconnection under way on the session's login road.
    KzSession::make_members({KzLoginController::MEMBER});
    // With the flag set, the next list first clears the figures and records of the previous one.
    // The same two NPCs are then built anew, which is why their number stays at 2 while record 101
    // is a different object.
    kz_login_controller()->set_reconnect_flag(true);
    auto again = npc_list({{500, 101}, {501, 102}});
    controller->on_all_npc(again);
    EXPECT_EQ(map()->npcs_.size(), 2u) << "none is drawn twice";
    EXPECT_EQ(map()->player_layer_->core()->getChildrenCount(), 2u + 1u + map()->exiters_.size() + 1u)
        << "two NPCs, the own figure, the portals and the entrance";
    EXPECT_NE(players->get_npc_model_by_id(101), stored) << "the reconnect forgot the records";
}

TEST_F(ValuesStagesTest, TheNpcListRunsTheMainQuestOnlyForLowLevelsInATown) {
    // A run of the main quest chooses the tracker's entry; a pending NPC walk is taken instead.
    auto quests = world_test::offer_quests({});
    // Each row after the first changes one condition: level 10 is already too high, a pending walk
    // goes first, and a stage runs no quest.
    struct Case {
        int level;
        bool pending;
        int scene;
        int runs;
    } cases[] = {{9, false, TOWN, 1}, {10, false, TOWN, 0}, {9, true, TOWN, 0}, {9, false, STAGE, 0}};
    for (const auto& c : cases) {
        // The stage row comes last, and the two checks after the loop depend on it: they look at
        // what the NPC list left behind in a battle.
        teleport_to(c.scene);
        own->level_ = c.level;
        if (c.pending)
            quests->findway_npc_id_ = 101;
        else
            quests->findway_npc_id_.reset();
        // Cleared for each case, or the run of the first row would still be counted in the later
        // ones.
        quests->auto_quest_.reset();
        auto list = npc_list({{500, 101}});
        controller->on_all_npc(list);
        EXPECT_EQ(quests->auto_quest_ ? 1 : 0, c.runs) << c.level << " " << c.pending << " " << c.scene;
        EXPECT_FALSE(quests->findway_npc_id_) << "a pending walk is taken";
    }
    // In a battle the record is kept without a figure.
    EXPECT_TRUE(players->get_npc_model_by_id(101));
    EXPECT_FALSE(players->get_npc_by_id(101));
}

TEST_F(ValuesStagesTest, TheLevelUpPlaysTheEffectOpensFeaturesAndReportsTheRole) {
    teleport_to(TOWN);
    // A town without a HUD keeps the features unlocking at the own level for the next HUD.
    KzSession::make_members({KzNewGuideController::MEMBER});
    auto guide = kz_new_guide();
    ASSERT_TRUE(guide);
    // The features to open are looked up by the own level, so it has to be set before the message
    // is handled.
    own->level_ = 20;
    blank_frame("levelup1", 40, 40);
    auto up = incoming(ST_LEVEL_UP, [](korin::Packet& p) { p.writeUint(13); });
    auto& figure = *map()->player_owner_;
    const size_t children = figure.core()->getChildrenCount();
    // Confirms that the feature is still closed, so that its opening below can only come from the
    // level-up.
    EXPECT_FALSE(guide->is_open_cache("rank"));
    controller->on_level_up(up);
    EXPECT_TRUE(guide->is_open_cache("rank"));
    EXPECT_EQ(figure.core()->getChildrenCount(), children + 1) << "the level-up effect";
}

TEST_F(ValuesStagesTest, TheTeamGate) {
    // The stage ids are taken from the stage table instead of being written down: the first row
    // whose CanTeam is 0 and the first whose CanTeam is 1. Rows without the field are passed over.
    int team_stage = 0, solo_stage = 0;
    for (const auto& [id, row] : propStage()) {
        if (row.CanTeam && *row.CanTeam == 0 && !solo_stage) solo_stage = static_cast<int>(id);
        if (row.CanTeam && *row.CanTeam == 1 && !team_stage) team_stage = static_cast<int>(id);
    }
    // Zero means that no such row was found, and the cases below would then ask about a stage that
    // does not exist.
    ASSERT_TRUE(team_stage && solo_stage);
    struct Case {
        bool team, leader;
        int stage;
        bool allowed;
        const char* message;
    } cases[] = {
        {false, false, solo_stage, true, nullptr},
        {true, true, solo_stage, false, "此副本不可组队战斗"},
        {true, true, team_stage, true, nullptr},
        {true, false, team_stage, false, "只有队长才可以进入战斗"},
    };
    for (const auto& c : cases) {
        // A new notify layer for each case, so that a message shown by an earlier one cannot
        // satisfy said().
        destroy_notify_layer();
        init_notify_layer();
        if (c.team)
            join_test_team(2, c.leader ? OWN_PLAYER : OWN_PLAYER + 1);
        else
            leave_test_team();
        EXPECT_EQ(controller->check_enter_stage(c.stage), c.allowed) << c.team << c.leader << c.stage;
        if (c.message) {
            EXPECT_TRUE(said(c.message));
        }
        const size_t before = capture.count(PT_ENTER_STAGE);
        // The leader flag also chooses the optional argument: 42 is sent as it is, and a missing
        // value goes out as 0. The first case covers the 0, the third the 42.
        controller->send_enter_stage(c.stage, c.leader ? std::optional<int>(42) : std::nullopt);
        if (!c.allowed) {
            flush();
            EXPECT_EQ(capture.count(PT_ENTER_STAGE), before);
        } else {
            ASSERT_TRUE(until([&] { return capture.count(PT_ENTER_STAGE) == before + 1; }));
            auto sent = capture.last(PT_ENTER_STAGE);
            EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(c.stage));
            EXPECT_EQ(sent->readUint(), c.leader ? 42u : 0u);
        }
    }
}

TEST_F(ValuesStagesTest, LeavingAStageAsksTheServerAndQueuesTheTownReturn) {
    teleport_to(TOWN);
    teleport_to(STAGE);
    KzSession::make_members({KzLoginController::MEMBER});
    auto login = kz_login_controller();
    ASSERT_TRUE(login);
    // References, not copies: the checks below see the queue and the flag as the scene changes and
    // exits leave them.
    auto& queued = login->reconnect_func_;
    bool& stage_reconnect = login->onstagereconnect_;

    controller->send_exit_stage();
    ASSERT_TRUE(until([&] { return capture.count(PT_EXIT_STAGE) == 1; }));
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), STAGE) << "the server's answer brings the town";
    // The exit request alone does not change the scene. The queued function is the way back should
    // the connection break before the answer comes.
    ASSERT_EQ(queued.size(), 1u);
    // A reconnection completing now runs the queued return (a copy: the scene change it makes
    // drops the queue).
    stage_reconnect = true;
    auto back_to_town = queued.front();
    back_to_town();
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN);
    // The return uses the flag up; left set, it would make the next exit skip the server as well.
    EXPECT_FALSE(stage_reconnect);

    // After a reconnection inside the stage the exit skips the server.
    teleport_to(STAGE);
    stage_reconnect = true;
    const size_t before = queued.size();
    controller->send_exit_stage();
    flush();
    // Still the one request of the first exit. This time the town comes at once, without waiting
    // for an answer.
    EXPECT_EQ(capture.count(PT_EXIT_STAGE), 1u);
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN);
    EXPECT_FALSE(stage_reconnect);
    EXPECT_EQ(queued.size(), before) << "nothing queued";

    // A refused exit goes back too.
    teleport_to(STAGE);
    // The error handler itself makes the scene change, so a refusal does not leave the player
    // stuck in the stage.
    controller->on_stage_exit_err();
    EXPECT_EQ(mng->get_current_scene()->get_scene_id(), TOWN);
}

// The list is sorted by stage id, and one locked record is added for the largest id plus one if
// the stage table has that stage. For 10101 and 10103 this gives 10104; the missing 10102 is not
// filled in.
TEST_F(ValuesStagesTest, StageListsAreSortedWithTheNextStageLocked) {
    struct Case {
        std::vector<uint32_t> reply;
        std::vector<uint32_t> ids;  // the list's stage ids, the locked one last when present
        bool locked;
    } cases[] = {
        {{10103, 10101, 10102}, {10101, 10102, 10103, 10104}, true},
        {{10101, 10103}, {10101, 10103, 10104}, true},  // gaps: the largest id decides
        {{10118}, {10118}, false},                      // propStage has no 10119
        {{}, {}, false},
        {{10102, 10101, 10102}, {10101, 10102, 10102, 10103}, true},
    };
    // The third case depends on this gap in the table: with a row 10119, the list would end in a
    // locked record and the case would be wrong.
    ASSERT_FALSE(propStage().has(10119));
    for (const auto& c : cases) {
        auto p = stage_reply(ST_ELITE_STAGE_LIST, c.reply);
        auto list = read_stage_list(p);
        ASSERT_TRUE(list);
        std::vector<uint32_t> ids;
        for (const auto& r : *list) ids.push_back(r.stage_id_);
        EXPECT_EQ(ids, c.ids);
        // A record is open unless it is the last one of a list that ends in a locked stage. The
        // empty reply has no records, so its list is checked by the ids alone.
        for (size_t i = 0; i < list->size(); ++i)
            EXPECT_EQ((*list)[i].open_flag_, !(c.locked && i + 1 == list->size())) << i;
    }
    // Equal ids keep their packet order (the rank tells them apart), and the locked record is zeros.
    auto p = stage_reply(ST_ELITE_STAGE_LIST, {10102, 10101, 10102});
    auto list = *read_stage_list(p);
    // The packet gives 10102 rank 1, 10101 rank 2 and 10102 rank 3. Sorted, 10101 comes first,
    // followed by the two 10102 records with ranks 1 and 3; an unstable sort could swap them.
    EXPECT_EQ(list[1].rank_, 1u);
    EXPECT_EQ(list[2].rank_, 3u);
    EXPECT_EQ(list[3], (KzStageRecord{10103, 0, 0, 0, 0, false}));
    // A count the reply cannot hold is refused.
    auto lying = incoming(ST_ELITE_STAGE_LIST, [](korin::Packet& q) {
        // Announces a million stages with a single uint behind it. The result is no list at all,
        // which differs from the empty list that a count of 0 gives.
        q.writeUint(1000000);
        q.writeUint(10101);
    });
    EXPECT_FALSE(read_stage_list(lying));
}

TEST_F(ValuesStagesTest, EachChooserGetsItsKindsListUntilTheSceneChanges) {
    teleport_to(TOWN);
    controller->open_stage_list(TOWN);
    controller->open_elite_stage_view();
    controller->open_mw_stage_view();
    controller->open_bf_stage_view();
    controller->open_tangsheng_stage_view();
    controller->open_qishier_stage_view();
    // The choosers made, in the order opened.
    std::vector<std::shared_ptr<KzCopyChooser>> made;
    // This order fixes the indexes used below: 0 normal, 1 elite, 2 MW, 3 BF, 4 Tangsheng, 5
    // Qishier.
    for (auto kind : {KzStageKind::NORMAL, KzStageKind::ELITE, KzStageKind::MW, KzStageKind::BF,
                      KzStageKind::TANGSHENG, KzStageKind::QISHIER}) {
        made.push_back(std::dynamic_pointer_cast<KzCopyChooser>(controller->stage_view_of(kind)));
        ASSERT_TRUE(made.back());
    }
    auto town_chooser = std::dynamic_pointer_cast<KzBattleCopyView>(made[0]);
    ASSERT_TRUE(town_chooser && town_chooser->title_);
    EXPECT_EQ(town_chooser->title_->get_string(), prop_scene_overview().get(TOWN)->name)
        << "titled with the town";
    std::vector<int> types;
    // Starts at 1 because the normal chooser is recognised by its class and title instead of a
    // type number.
    for (size_t i = 1; i < made.size(); ++i) types.push_back(made[i]->copy_view_type_);
    EXPECT_EQ(types, (std::vector<int>{2, 3, 12, 13, 14}));
    for (const auto& m : made) EXPECT_TRUE(m->get_parent()) << "shown";
    // Waits for the requests of the first and the last chooser opened. The four between them were
    // made earlier than the last, so they can be counted right after.
    ASSERT_TRUE(until([&] {
        return capture.count(PT_STAGE_LIST_BY_RESID) == 1 && capture.count(PT_QISHIER_STAGE_LIST) == 1;
    }));
    EXPECT_EQ(capture.first(PT_STAGE_LIST_BY_RESID)->readUint(), static_cast<uint32_t>(TOWN));
    for (uint16_t t :
         {PT_ELITE_STAGE_LIST, PT_MW_STAGE_LIST, PT_BATTLEFIELD_STAGE_LIST, PT_TANGSHENG_STAGE_LIST})
        EXPECT_EQ(capture.count(t), 1u) << t;

    // Three of the six kinds get an answer. chooser is the index into made, so each reply is
    // checked against the one chooser that should receive it.
    struct Reply {
        uint16_t type;
        KzStageKind kind;
        size_t chooser;
    } replies[] = {{ST_STAGE_LIST_BY_RESID, KzStageKind::NORMAL, 0},
                   {ST_MW_STAGE_LIST, KzStageKind::MW, 2},
                   {ST_QISHIER_STAGE_LIST, KzStageKind::QISHIER, 5}};
    for (const auto& r : replies) {
        // Through the handler table, as the connection delivers it.
        g_func_map().at(r.type)(std::make_shared<korin::Packet>(stage_reply(r.type, {10101})));
        EXPECT_EQ(made[r.chooser]->stage_list_, controller->stage_list_of(r.kind)) << r.type;
        // One stage was sent and two are stored: 10101 and the locked 10102 behind it.
        EXPECT_EQ(controller->stage_list_of(r.kind).size(), 2u);
    }
    // The elite, BF and Tangsheng choosers got no reply and must stay empty; a list handed to the
    // wrong kind would show here.
    for (size_t i : {1u, 3u, 4u}) EXPECT_TRUE(made[i]->stage_list_.empty()) << i;

    // A scene change forgets every list and chooser; a late reply only stores its list.
    teleport_to(TOWN);
    EXPECT_TRUE(controller->stage_list_of(KzStageKind::MW).empty());
    EXPECT_FALSE(controller->mw_stage_view_);
    EXPECT_FALSE(controller->normal_copy_view_);
    g_func_map().at(ST_MW_STAGE_LIST)(
        std::make_shared<korin::Packet>(stage_reply(ST_MW_STAGE_LIST, {30101})));
    // made still holds the old chooser, so its list can be read after the controller has let go of
    // it. The stage ids 10101 and 30101 tell the old list from the late one.
    ASSERT_FALSE(made[2]->stage_list_.empty());
    EXPECT_EQ(made[2]->stage_list_.front().stage_id_, 10101u) << "the forgotten chooser keeps its list";
    EXPECT_EQ(controller->stage_list_of(KzStageKind::MW).front().stage_id_, 30101u);
}

}  // namespace
