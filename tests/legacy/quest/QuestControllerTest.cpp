// The quest controller in a logged-in town: the tracked quest, the quest packets both ways,
// running a quest (to its NPC, across towns, or to its stage's chooser), the NPC dialogue and
// the quest log. Branch quests come from a patched quest table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Quest/KzNpcView.hpp"
#include "src/legacy/Quest/KzQuestBtn.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;

constexpr int TOWN = 101;
// The quest table's NPCs of town 101 and their object ids in the NPC list below.
constexpr int NPC_A = 101, NPC_B = 102;
constexpr int OBJ_A = 500, OBJ_B = 501;
// Branch quests added to the table: 901 .. 906 at NPC A, 907 at NPC B.
constexpr int BRANCH = 901;

class Tracker : public KzQuestTracker {
public:
    void set_current_quest(const KzQuestRecordPtr& entry) override { shown.push_back(entry); }
    std::vector<KzQuestRecordPtr> shown;
};

class QuestTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("kz_quest_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine::FileUtils::instance().setWritablePath(dir_.string() + "/");
        ModuleRegistry::instance().forget_results();
        patch_quests();
        WorldTest::SetUp();
        // The windows centre on the screen.
        saved_center_ = g_pos_center;
        g_pos_center = {480, 320};
        KzSession::make_members({KzQuestController::MEMBER});
        quests = kz_quest_controller();
        ASSERT_TRUE(quests);
        tracker = std::make_shared<Tracker>();
        quests->set_qustui(tracker);
        install_test_shaders();
        blank_frame("frameui_normalbutton", 120, 48);
        blank_frame("frameui_close", 64, 64);
        blank_frame("frameui_questview_bg", 300, 60);
    }
    void TearDown() override {
        engine::ShaderCache::instance().reset();
        g_pos_center = saved_center_;
        WorldTest::TearDown();
        ModuleRegistry::instance().forget_results();
        std::filesystem::remove_all(dir_);
    }
    // Branch rows beside the main line: two talk pages to accept, one to hand in.
    void patch_quests() {
        nlohmann::json doc = KzDataModule::load("prop_quest");
        for (int id = BRANCH; id < BRANCH + 7; ++id) {
            nlohmann::json row = doc["1"];
            row["SN"] = id;
            row["Type"] = QUEST_TYPE_BRANCH;
            row["Name"] = "支线" + std::to_string(id);
            row["StartNPC"] = row["EndNPC"] = id == BRANCH + 6 ? NPC_B : NPC_A;
            row["CompleteTalk"] = nlohmann::json::array({nlohmann::json::array({"多谢！"})});
            row["RunData"] = nlohmann::json::array({10101, 3});
            row["RewardItem"] = nlohmann::json::array();
            doc[std::to_string(id)] = row;
        }
        const auto path = dir_ / "content" / KzDataModule::file_of("prop_quest");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << doc.dump();
        engine::FileUtils::instance().noteFilesChanged();
    }

    // Town 101 with NPCs A and B beside the own character (tile 10, 12).
    void enter_town() {
        teleport_to(TOWN);
        auto list = incoming(ST_ALL_NPC, [](korin::Packet& p) {
            p.writeUbyte(2);
            for (auto [objid, id, x] : {std::tuple{OBJ_A, NPC_A, 11}, std::tuple{OBJ_B, NPC_B, 20}}) {
                p.writeUint(objid);
                p.writeUint(id);
                p.writeString("");
                p.writeString("");
                p.writeUbyte(1);
                p.writeString(id == NPC_A ? "紫霞" : "贪狼");
                p.writeString("");
                p.writeUbyte(1);
                p.writeUbyte(0);
                p.writeUint(x);
                p.writeUint(12);
            }
        });
        controller->on_all_npc(list);
        settle();
        // The scene change forgot the old town's tracker.
        EXPECT_TRUE(quests->questui_.expired());
        quests->set_qustui(tracker);
    }
    void deliver(uint16_t type, const std::function<void(korin::Packet&)>& write) {
        g_func_map().at(type)(std::make_shared<korin::Packet>(incoming(type, write)));
    }
    void quest_list(std::vector<std::tuple<int, int, std::vector<uint32_t>>> current,
                    std::vector<int> valid) {
        deliver(ST_QUEST_LIST, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(current.size()));
            for (const auto& [id, state, data] : current) {
                p.writeUint(id);
                p.writeUbyte(state);
                p.writeUbyte(static_cast<uint8_t>(data.size()));
                for (uint32_t d : data) p.writeUint(d);
            }
            p.writeUbyte(static_cast<uint8_t>(valid.size()));
            for (int id : valid) p.writeUint(id);
            p.writeUbyte(0);
            p.writeUint(1);
        });
    }
    static std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
        return label ? label->get_string().value_or("") : "";
    }
    // Taps the centre of a widget through the engine's touch dispatch (the world point of a
    // node is its anchor's).
    void tap(KzNode& node) {
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        const LegacyPoint anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
        settle(5);
    }

    std::filesystem::path dir_;
    LegacyPoint saved_center_;
    std::shared_ptr<KzQuestController> quests;
    std::shared_ptr<Tracker> tracker;
};

TEST_F(QuestTest, TheTrackerShowsTheQuestOfHighestRank) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, std::vector<uint32_t>>> current;
        std::vector<int> valid;
        int max_finished;
        int type;
        int id;
        std::string name;
        int need_lev;
    };
    const auto& q1 = *propQuest().get(1);
    const std::vector<Case> cases{
        {"an acceptable main beats an accepted branch",
         {{BRANCH, QUEST_STATE_ROLL, {}}},
         {1},
         0,
         QUEST_TYPE_MAIN,
         1,
         "",
         -1},
        {"an accepted main beats an acceptable one",
         {{2, QUEST_STATE_ROLL, {}}},
         {1},
         0,
         QUEST_TYPE_MAIN,
         2,
         "",
         -1},
        {"a branch when no main", {{BRANCH, QUEST_STATE_ROLL, {}}}, {}, 0, QUEST_TYPE_BRANCH, BRANCH, "", -1},
        {"nothing: the next main quest and its level",
         {},
         {},
         0,
         QUEST_TYPE_NOT,
         0,
         q1.Name,
         static_cast<int>(q1.Level[0])},
        {"past the end of the line", {}, {}, 100000, QUEST_TYPE_NOT, 0, "任务完成", -1},
    };
    for (const auto& c : cases) {
        quests->destroy();
        quests->set_qustui(tracker);
        own->max_finish_main_task_id_ = c.max_finished;
        quest_list(c.current, c.valid);
        quests->refresh_auto_quest();
        ASSERT_FALSE(tracker->shown.empty()) << c.what;
        const auto& entry = tracker->shown.back();
        EXPECT_EQ(entry->type_, c.type) << c.what;
        if (c.type == QUEST_TYPE_NOT) {
            EXPECT_EQ(entry->name_, c.name) << c.what;
            EXPECT_EQ(entry->need_lev_, c.need_lev) << c.what;
        } else {
            EXPECT_EQ(entry->id_, c.id) << c.what;
            EXPECT_TRUE(entry->prop_) << c.what;
        }
        EXPECT_EQ(quests->get_auto_quest(), entry) << c.what;
    }
}

TEST_F(QuestTest, AcceptHandInAndGiveUpMoveTheQuestBetweenTheLists) {
    enter_town();
    quest_list({}, {1});
    // The request names the NPC and the quest and waits for its answer.
    quests->send_accept_quest(OBJ_A, 1);
    ASSERT_TRUE(until([&] { return capture.count(PT_ACCEPT_QUEST) == 1; }));
    auto sent = capture.last(PT_ACCEPT_QUEST);
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(OBJ_A));
    EXPECT_EQ(sent->readUint(), 1u);

    deliver(ST_ACCEPT_QUEST, [](korin::Packet& p) {
        p.writeUint(1);
        p.writeUbyte(QUEST_STATE_ROLL);
    });
    EXPECT_FALSE(quests->valid_quest_list_.count(1));
    ASSERT_TRUE(quests->cur_quest_list_.count(1));
    EXPECT_EQ(quests->cur_quest_list_.at(1)->state_, QUEST_STATE_ROLL);
    // NPC A's marker follows, and the accepted quest runs at once: its stage is pending for the
    // chooser the world map opens at the stage's town.
    auto npc = std::dynamic_pointer_cast<KzNpc>(players->get_npc_by_id(NPC_A)->get_figure_node());
    EXPECT_EQ(npc->get_cur_quest()->state_, QUEST_STATE_ROLL);
    EXPECT_EQ(quests->get_find_stage_id(), propQuest().get(1)->RunData[0]);
    ASSERT_FALSE(tracker->shown.empty());
    EXPECT_EQ(tracker->shown.back()->id_, 1);

    // Given up, it is acceptable again.
    deliver(ST_CANCEL_QUEST, [](korin::Packet& p) { p.writeUint(1); });
    EXPECT_FALSE(quests->cur_quest_list_.count(1));
    EXPECT_EQ(quests->valid_quest_list_.at(1)->state_, QUEST_STATE_ACCEPT);

    // Handed in, it leaves the lists and the own model learns the highest finished main quest.
    quest_list({{1, QUEST_STATE_COMPLETE, {10101, 1}}}, {});
    deliver(ST_COMPLETE_QUEST, [](korin::Packet& p) {
        p.writeUint(1);
        p.writeUint(1);
    });
    EXPECT_FALSE(quests->cur_quest_list_.count(1));
    EXPECT_EQ(own->max_finish_main_task_id_, 1);

    // A short answer changes nothing.
    quest_list({}, {2});
    auto cut = incoming(ST_ACCEPT_QUEST, [](korin::Packet& p) { p.writeUint(2); });
    quests->on_accept_quest(cut);
    EXPECT_TRUE(quests->valid_quest_list_.count(2));
    EXPECT_FALSE(quests->cur_quest_list_.count(2));
}

TEST_F(QuestTest, HandingInTheFifthMainQuestUnlocksTheWorldMap) {
    KzSession::make_members({"KzNewGuideController"});
    auto guide = kz_new_guide();
    ASSERT_TRUE(guide);
    enter_town();
    quest_list({{5, QUEST_STATE_COMPLETE, {}}}, {});
    deliver(ST_COMPLETE_QUEST, [](korin::Packet& p) {
        p.writeUint(5);
        p.writeUint(5);
    });
    // The unlock window opens in the town (or, without a HUD to open it on, waits for the next).
    EXPECT_TRUE(guide->sysopenview_ || guide->is_open_cache("worldmap"));
    // Handing in another quest unlocks nothing more.
    guide->sysopenview_.reset();
    deliver(ST_COMPLETE_QUEST, [](korin::Packet& p) {
        p.writeUint(6);
        p.writeUint(6);
    });
    EXPECT_FALSE(guide->sysopenview_);
}

TEST_F(QuestTest, RunningAQuestWalksToItsNpcOrAsksForItsTown) {
    enter_town();
    // An NPC in another town: the teleport is asked for and the NPC waits for that town.
    own->max_finish_main_task_id_ = 23;
    quest_list({}, {24});
    quests->do_quest(quests->valid_quest_list_.at(24));
    EXPECT_EQ(quests->findway_npc_id_, propQuest().get(24)->StartNPC);
    // An NPC of this town standing next to the character: the dialogue opens at once.
    quests->destroy();
    quest_list({}, {1});
    quests->do_quest(quests->valid_quest_list_.at(1));
    ASSERT_TRUE(quests->npcview_);
    EXPECT_EQ(quests->npcview_->npc_objid_, OBJ_A);
    // NPC B stands 10 tiles away: the character walks there.
    quests->close_npcview();
    quest_list({}, {BRANCH + 6});
    quests->do_quest(quests->valid_quest_list_.at(BRANCH + 6));
    EXPECT_FALSE(quests->npcview_);
    EXPECT_EQ(map()->player_owner_->get_status(), PLAYER_STATUS_MOVE);
    // A quest neither list holds does nothing.
    auto stranger = std::make_shared<KzQuestRecord>();
    stranger->id_ = 77;
    quests->check_doing_quest();
    quests->do_quest(stranger);
    EXPECT_FALSE(quests->get_doing_quest());
}

TEST_F(QuestTest, TheDialogueOffersOneQuestByPriority) {
    struct Case {
        const char* what;
        std::map<int, KzNpcQuest> quests;
        std::optional<int> offered;
    };
    const std::vector<Case> cases{
        {"no quest business", {}, std::nullopt},
        {"a completed branch beats an acceptable main",
         {{1, {1, QUEST_STATE_ACCEPT}}, {BRANCH, {BRANCH, QUEST_STATE_COMPLETE}}},
         BRANCH},
        {"an acceptable branch beats a main under way",
         {{2, {2, QUEST_STATE_ROLL}}, {BRANCH, {BRANCH, QUEST_STATE_ACCEPT}}},
         BRANCH},
        {"a main under way beats a branch under way",
         {{2, {2, QUEST_STATE_ROLL}}, {BRANCH, {BRANCH, QUEST_STATE_ROLL}}},
         2},
    };
    for (const auto& c : cases) {
        const auto chosen = KzNpcView::choose_quest(c.quests);
        EXPECT_EQ(chosen ? std::optional<int>(chosen->id_) : std::nullopt, c.offered) << c.what;
    }
}

TEST_F(QuestTest, TheAcceptTalkLeadsPageByPageToTheRequest) {
    enter_town();
    quest_list({}, {1});
    quests->send_npc_dialog(OBJ_A);
    auto view = quests->npcview_;
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->get_parent());
    ASSERT_TRUE(view->core_ && view->core_->getParent());
    EXPECT_TRUE(view->get_is_visible().value_or(false));
    const auto& row = *propQuest().get(1);
    // Page 1: the NPC's line and the player's reply.
    EXPECT_EQ(text_of(view->npc_line_), row.AcceptTalk[0][0]);
    EXPECT_EQ(text_of(view->player_line_), row.AcceptTalk[0][1]);
    EXPECT_TRUE(view->me_say_->get_is_visible().value_or(false));
    EXPECT_EQ(view->ok_btn_->get_string(), "接受任务");
    // OK: page 2, the NPC's line alone.
    tap(*view->ok_btn_);
    EXPECT_EQ(text_of(view->npc_line_), row.AcceptTalk[1][0]);
    EXPECT_FALSE(view->me_say_->get_is_visible().value_or(true));
    EXPECT_EQ(view->status_, NPC_DLG_ACCEPT);
    // OK again: the request goes out and the dialogue closes.
    tap(*view->ok_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_ACCEPT_QUEST) == 1; }));
    EXPECT_FALSE(quests->npcview_);
    EXPECT_FALSE(view->get_parent());
    // (The answer would end the request's wait, which holds every touch meanwhile.)
    remove_wait_overlay();

    // A completed quest of one page is handed in with one OK.
    quest_list({{BRANCH, QUEST_STATE_COMPLETE, {10101, 3}}}, {});
    quests->send_npc_dialog(OBJ_A);
    ASSERT_TRUE(quests->npcview_);
    EXPECT_EQ(quests->npcview_->ok_btn_->get_string(), "提交任务");
    tap(*quests->npcview_->ok_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_COMPLETE_QUEST) == 1; }));
    auto sent = capture.last(PT_COMPLETE_QUEST);
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(OBJ_A));
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(BRANCH));
    remove_wait_overlay();

    // An NPC with no quest business: greeting and the close button only.
    quests->destroy();
    quests->send_npc_dialog(OBJ_B);
    ASSERT_TRUE(quests->npcview_);
    EXPECT_FALSE(quests->npcview_->ok_btn_);
    EXPECT_FALSE(quests->npcview_->quest_btn_);
    tap(*quests->npcview_->close_btn_);
    EXPECT_FALSE(quests->npcview_);
}

TEST_F(QuestTest, TheLogListsTheTrackedMainQuestAndThreeOthers) {
    enter_town();
    // The main quest, five accepted branches (one under way with counters) and one acceptable.
    quest_list({{BRANCH, QUEST_STATE_ROLL, {10101, 2}},
                {BRANCH + 1, QUEST_STATE_COMPLETE, {}},
                {BRANCH + 2, QUEST_STATE_ROLL, {}},
                {BRANCH + 3, QUEST_STATE_ROLL, {}},
                {BRANCH + 4, QUEST_STATE_ROLL, {}}},
               {1, BRANCH + 5});
    quests->open_quest_view();
    auto log = quests->quest_view_;
    ASSERT_TRUE(log);
    ASSERT_EQ(log->quest_array_.size(), 4u);
    EXPECT_EQ(log->quest_array_[0]->id_, 1);
    EXPECT_EQ(log->quest_array_[1]->id_, BRANCH);
    EXPECT_EQ(log->quest_array_[3]->id_, BRANCH + 2);
    EXPECT_EQ(KzQuestBtn::state_text(QUEST_STATE_ACCEPT), "(可接受)");
    EXPECT_EQ(KzQuestBtn::state_text(QUEST_STATE_COMPLETE), "(已完成)");
    EXPECT_EQ(KzQuestBtn::state_text(QUEST_STATE_ROLL), "(未完成)");
    // The acceptable main quest: no give-up button.
    EXPECT_FALSE(log->giveup_btn_);
    // A tap on the branch under way shows its progress and the give-up button.
    tap(*log->questbtn_arry_[1]);
    ASSERT_TRUE(log->giveup_btn_);
    bool progress = false;
    for (const auto& [raw, child] : log->quest_desc_layer_->children())
        if (auto label = std::dynamic_pointer_cast<KzLabelTTF>(child))
            progress |= text_of(label).ends_with("(2/3)");
    EXPECT_TRUE(progress);
    tap(*log->giveup_btn_);
    ASSERT_TRUE(until([&] { return capture.count(PT_CANCEL_QUEST) == 1; }));
    EXPECT_FALSE(log->giveup_btn_->get_enable());
    // The answer rebuilds the list.
    deliver(ST_CANCEL_QUEST, [](korin::Packet& p) { p.writeUint(BRANCH); });
    EXPECT_EQ(quests->valid_quest_list_.at(BRANCH)->state_, QUEST_STATE_ACCEPT);
    EXPECT_EQ(log->quest_array_[1]->id_, BRANCH + 1);
    // Closed through its button, the controller forgets it.
    tap(*log->close_button_);
    EXPECT_FALSE(quests->quest_view_);
    EXPECT_FALSE(log->get_parent());
}

}  // namespace
