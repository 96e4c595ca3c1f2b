/*
 * Checks the AI's data from table rows up to a built tree: row values, references between tables,
 * tree shapes, the refusal of damaged files, and the configuration and root priorities that come
 * out for unit 1. Tables and trees are reached through global accessors, so the damaged-file test
 * patches a module, triggers its load through the same accessor and reads the error. Expected
 * counts and values are pinned to the data files, so a deliberate data change has to be repeated
 * here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/AI/KzAIConfig.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/AI/KzAITree.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/prop_ai.hpp"
#include "src/legacy/Data/prop_ai_attack_rate.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_special_ai.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/ai/AITestSupport.hpp"
#include "tests/legacy/DataPatchFixture.hpp"

namespace fs = std::filesystem;

namespace {

class AIData : public DataPatchTest {};

}  // namespace

TEST_F(AIData, TablesHoldTheirRows) {
    ASSERT_EQ(propAi().size(), 10u);
    const KzPropAiRow* r3 = propAi().get(3);
    // A fatal check, because the lines after it dereference r3.
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(r3->UnderattackTime, 1000);
    EXPECT_EQ(r3->PreAttackTime, 300);
    EXPECT_EQ(r3->PostAttackTime, 2000);
    EXPECT_EQ(propAi().get(10)->RoundBackRate, 50);
    EXPECT_EQ(propAi().get(1)->AlertDistance, 2040);
    ASSERT_EQ(propAiAttackRate().size(), 10u);
    EXPECT_EQ(propAiAttackRate().get(3)->ChangeRateAfterAttack.rate, 60);
    EXPECT_EQ(propAiAttackRate().get(9)->ChangeRateAfterAttack.index, 1);
    EXPECT_EQ(propAiAttackRate().get(4)->FirstRandomMove, 0);
    ASSERT_EQ(propSpecialAi().size(), 4u);
    const KzPropSpecialAiRow* s1 = propSpecialAi().get(1);
    ASSERT_EQ(s1->Condition.size(), 1u);
    EXPECT_EQ(s1->Condition[0].kind, "hp");
    EXPECT_EQ(s1->Action[0].values, (std::vector<double>{11, 12}));
    EXPECT_TRUE(propSpecialAi().get(4)->Action.empty());
    // The data files name rows with a prefix; resolve turns such a name into the number the tables
    // use as key, so AI_ID_7 is row 7.
    EXPECT_EQ(KzIdConst::resolve("AI_ID_7"), 7);
    EXPECT_EQ(KzIdConst::resolve("BOSS_AI_ID_4"), 4);
}

TEST_F(AIData, EveryUnitNamesRowsAndATreeThatExist) {
    // Unit rows name trees by number, so the registered ids are collected first.
    std::set<int> trees;
    for (const auto& [id, tree] : KzAI::ai_tree()) trees.insert(id);
    for (const auto& [id, unit] : propMonPartner()) {
        EXPECT_TRUE(propAiAttackRate().has(unit.AiAttackRate)) << "unit " << id;
        EXPECT_TRUE(propAi().has(unit.AiId)) << "unit " << id;
        // A unit may have no partner-data row, and then there is no tree id to check.
        const KzPropPartnerDataRow* b = propPartnerData().get(id);
        if (b) {
            EXPECT_TRUE(trees.count(b->AITreeId)) << id;
        }
    }
}

TEST_F(AIData, TreeModulesLoadWithTheirShape) {
    struct Case {
        const char* module;
        size_t nodes;
        const char* root_kind;
    };
    // The node count covers nodes deep in the tree, so it catches a lost subtree that the root's
    // kind would not show.
    for (const Case& c : {Case{"prop_normal_ai_tree", 333, "KzAIPriorSelectNode"},
                          Case{"prop_boss_ai_tree2", 73, "KzAISelectNode"},
                          Case{"prop_world_boss_ai_tree1", 169, "KzAISelectNode"},
                          Case{"prop_world_boss_ai_tree2", 2, "KzAISequenceNode"}}) {
        const KzAITree& tree = KzAITree::require(c.module);
        EXPECT_EQ(tree.node_count(), c.nodes) << c.module;
        EXPECT_EQ(tree.root_.kind, c.root_kind) << c.module;
        EXPECT_EQ(tree.root_.label, std::optional<std::string>("root"));
    }
    // Seven children match the seven entries of a priority list, which names the root's children
    // by number.
    EXPECT_EQ(KzAITree::require("prop_normal_ai_tree").root_.children.size(), 7u);
    EXPECT_EQ(KzAITree::require("prop_world_boss_ai_tree1").root_.children[0].children.size(), 40u);
}

TEST_F(AIData, BrokenCopiesAreRefusedNamingFileAndField) {
    struct Case {
        const char* module;
        std::function<void(nlohmann::json&)> edit;
        std::function<void()> load;
        const char* field;
    };
    // The rows cover a missing key, text where a number belongs, a list one element short ({2}
    // becomes the array [2], an index without a rate), an unknown node name, a node without its
    // name or count, and a second child under a one-child node. The field text must appear in the
    // error; for a tree it can be a path to the node, such as children[1].children[2].node.
    const std::vector<Case> cases = {
        {"prop_ai", [](nlohmann::json& d) { d["AI_ID_2"].erase("PreAttackTime"); }, [] { propAi(); },
         "PreAttackTime"},
        {"prop_ai", [](nlohmann::json& d) { d["AI_ID_2"]["BroadwiseRate"] = "many"; }, [] { propAi(); },
         "BroadwiseRate"},
        {"prop_ai_attack_rate", [](nlohmann::json& d) { d["3"]["ChangeRateAfterAttack"] = {2}; },
         [] { propAiAttackRate(); }, "ChangeRateAfterAttack"},
        {"prop_special_ai", [](nlohmann::json& d) { d["BOSS_AI_ID_1"].erase("Interval"); },
         [] { propSpecialAi(); }, "Interval"},
        {"prop_boss_ai_tree2",
         [](nlohmann::json& d) { d["root"]["children"][1]["children"][2]["node"] = "KzFlyAway"; },
         [] { KzAITree::require("prop_boss_ai_tree2"); }, "children[1].children[2].node"},
        {"prop_world_boss_ai_tree2", [](nlohmann::json& d) { d["root"]["children"][0].erase("node"); },
         [] { KzAITree::require("prop_world_boss_ai_tree2"); }, "node"},
        {"prop_world_boss_ai_tree1", [](nlohmann::json& d) { d["root"]["children"][0].erase("count"); },
         [] { KzAITree::require("prop_world_boss_ai_tree1"); }, "count"},
        {"prop_normal_ai_tree",
         [](nlohmann::json& d) {
             // This has to be a reference: with a copy, the push below would leave the patched
             // document unchanged.
             auto& not_node = d["root"]["children"][0]["children"][0]["children"][0];
             not_node["children"].push_back({{"node", "KzIdel"}});
         },
         [] { KzAITree::require("prop_normal_ai_tree"); }, "children"},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so it is called by hand to begin each case from
        // the fixture's starting state.
        SetUp();
        patch(c.module, c.edit);
        try {
            c.load();
            // Reached when the load returns normally; without it, a loader that accepts the
            // damaged data would pass unnoticed.
            ADD_FAILURE() << c.module << " accepted a broken copy";
        } catch (const KzDataError& e) {
            // KzDataError is the one type accepted here. Another exception leaves the test body
            // and fails the test.
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string(c.module) + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

TEST_F(AIData, ConfigurationFromTheUnitRows) {
    KzAttackerModel model(nullptr, nullptr);
    // The config takes its path number from the model, so this is set before a config is built.
    model.attack_path_ = 2;
    {
        // Id 11 has no row among the ten, so the config logs that and uses the unit's own row 10,
        // whose RoundBackRate is 50. The braces end the log capture before the next config is
        // built.
        engine::LogCapture log;
        KzAIConfig fallback(1, &model, 11);
        EXPECT_TRUE(log.contains("ai id:11 not exist"));
        EXPECT_EQ(fallback.get_round_back_rate(), 50);
        EXPECT_EQ(fallback.get_underattack_time(), 0);
    }
    // An id that has a row wins over the unit's own AiId: 300 and 2000 are the values of row 3.
    KzAIConfig keyed(1, &model, 3);
    EXPECT_EQ(keyed.get_pre_attack_time(), 300);
    EXPECT_EQ(keyed.get_post_attack_time(), 2000);
    ASSERT_EQ(keyed.get_move_path().size(), 4u);
    EXPECT_EQ(keyed.get_move_path()[0].x1, 1600);
    EXPECT_EQ(keyed.get_move_path()[0].z1, 260);
    EXPECT_EQ(keyed.get_move_path()[3].x2, 160);
    // This compares addresses: both calls must return a reference to one and the same object.
    EXPECT_EQ(&keyed.get_change_rate_after_attack(), &keyed.get_change_rate_after_attack());
    // PI_1: AiId 10, AiAttackRate 6 (attack first).
    EXPECT_EQ(keyed.get_init_prior(), (KzAIConfig::PriorList{1, 2, 3, 4, 5, 6, 7}));
    // A path number without data and the number 0 both give an empty list, not an error.
    model.attack_path_ = 9;
    EXPECT_TRUE(KzAIConfig(1, &model).get_move_path().empty());
    model.attack_path_ = 0;
    EXPECT_TRUE(KzAIConfig(1, &model).get_move_path().empty());
}

TEST_F(AIData, NormalTreeStartsWithTheConfiguredPriorities) {
    aitest::Context context;
    aitest::RecordingSender sender(&context);
    auto role = std::make_shared<aitest::FakeRole>(7, 1, &sender);
    // Constructing the KzAI is enough to build its tree and tag the root; start is not needed.
    KzAI ai(role);
    auto* root = dynamic_cast<KzAIPriorSelectNode*>(ai.ai_root_.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ai.get_tag(KzAI::TAG_ATK_RM), root);
    ASSERT_EQ(root->prior_list.size(), 7u);
    // Positions count from 0 but the entries are child numbers from 1, so position 5 of the list 1
    // to 7 names child 6.
    EXPECT_EQ(root->prior_list[5].index, 6);
    EXPECT_EQ(root->children_[2]->name_, "序列节点");  // unlabelled: the class's name
    EXPECT_EQ(root->children_[1]->name_, "enter next room");
}
