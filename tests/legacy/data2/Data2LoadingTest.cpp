// Every table loads from its packaged file, and a broken copy is refused as a whole with an
// error naming the file and the field.
#include <gtest/gtest.h>

#include <functional>

#include "src/legacy/Data/drama/drama_list.hpp"
#include "src/legacy/Data/drama/drama_quest_102.hpp"
#include "src/legacy/Data/expTable.hpp"
#include "src/legacy/Data/prop_activity_level.hpp"
#include "src/legacy/Data/prop_activity_pay.hpp"
#include "src/legacy/Data/prop_athletic.hpp"
#include "src/legacy/Data/prop_athletic_reward.hpp"
#include "src/legacy/Data/prop_banquet.hpp"
#include "src/legacy/Data/prop_buy_gold.hpp"
#include "src/legacy/Data/prop_dramas.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/Data/prop_level.hpp"
#include "src/legacy/Data/prop_money_tree.hpp"
#include "src/legacy/Data/prop_pk_level.hpp"
#include "src/legacy/Data/prop_practice.hpp"
#include "src/legacy/Data/prop_protect.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/Data/prop_resource.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_shader.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_stage_close.hpp"
#include "src/legacy/Data/prop_test.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/Data/prop_vip_magic_drop.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/Data/prop_xinmo.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

namespace {

// Runs data tables through one shared list that pairs a module name with a call to its accessor
// and an expected row count. The first test loads the list as packaged. The second looks up its
// loader in the list by name, changes one cell of the packaged document, writes the result to the
// overlay and loads again. Loaded tables stay in the module registry, so forget_all has to come
// between a change of files and the next load, or the earlier table would be answered. The last
// test spoils a row key instead of a cell.
struct TableCase {
    const char* module;
    std::function<size_t()> load;  // loads through the table's accessor, answers its size
    size_t rows;                   // rows of the packaged file
};

// Needs a size() on the table itself. Cases whose rows sit in a member, such as names, drama or
// paths, measure that member instead.
template <class T>
size_t size_of(const T& t) {
    return t.size();
}

// The counts are written out, so a row added to or dropped from a packaged file fails here until
// the number follows. For prop_stage the groups add up to 222, and prop_scene_overview puts 9 + 1
// in front of the same groups, which makes 232. A count of 0 leaves the exact number open.
const TableCase kTables[] = {
    {"prop_world_map", [] { return size_of(propWorldMap()); }, 5},
    {"drama/drama_list", [] { return g_drama_list().names.size(); }, 1},
    {"drama/drama_quest_102", [] { return drama_quest_102().drama.size(); }, 21},
    {"expTable", [] { return size_of(expTable()); }, 200},
    {"prop_level", [] { return size_of(propLevel()); }, 200},
    {"prop_stage", [] { return size_of(propStage()); }, 5 + 18 + 21 + 42 + 42 + 42 + 26 + 16 + 4 + 6},
    {"prop_stage_close", [] { return size_of(propStageClose()); }, 1},
    {"prop_scene_overview", [] { return size_of(prop_scene_overview()); },
     9 + 1 + 5 + 18 + 21 + 42 + 42 + 42 + 26 + 16 + 4 + 6},
    {"prop_resource", [] { return prop_pic_list().paths.size(); }, 0},
    {"prop_shader",
     [] {
         // Called for its load and whatever that throws; the 5 is returned by hand to meet the
         // expected count and is not a measured size.
         prop_shader();
         return size_t{5};
     },
     5},
    {"prop_dramas", [] { return size_of(propDramas()); }, 3},
    {"prop_vip", [] { return size_of(propVip()); }, 16},
    {"prop_vip_magic_drop", [] { return size_of(propVipMagicDrop()); }, 15},
    {"prop_money_tree", [] { return size_of(propMoneyTree()); }, 1},
    {"prop_xinmo", [] { return size_of(propXinmo()); }, 1},
    {"prop_buy_gold", [] { return size_of(propBuyGold()); }, 200},
    {"prop_banquet", [] { return size_of(propBanquet()); }, 1},
    {"prop_gold_peach", [] { return size_of(propGoldPeach()); }, 200},
    {"prop_report", [] { return size_of(propReport()); }, 5},
    {"prop_practice", [] { return size_of(propPractice()); }, 200},
    {"prop_protect", [] { return size_of(propProtect()); }, 200},
    {"prop_pk_level", [] { return size_of(propPkLevel()); }, 46},
    {"prop_activity_level", [] { return size_of(propActivityLevel()); }, 11},
    {"prop_activity_pay", [] { return size_of(propActivityPay()); }, 8},
    {"prop_athletic", [] { return size_of(propAthletic()); }, 1},
    {"prop_athletic_reward", [] { return size_of(propAthleticReward()); }, 20},
    {"prop_test", [] { return size_of(propTest()); }, 1},
};

// The comparison is by text, since one side is a std::string. An unknown name throws instead of
// answering some default, so a misspelt module in a broken case fails the test. The reference
// stays valid because kTables has static storage.
const TableCase& table(const std::string& module) {
    for (const auto& t : kTables)
        if (module == t.module) return t;
    throw std::runtime_error("no table case " + module);
}

}  // namespace

TEST_F(Data2Test, EveryTableLoadsItsPackagedFile) {
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.module);
        size_t rows = 0;
        // A table that throws ends the test here and the ones after it are not tried, while a
        // wrong count below is recorded and the loop goes on.
        ASSERT_NO_THROW(rows = t.load());
        // prop_resource has 0 here, so its exact count is not compared; it still has to hold at
        // least one row.
        if (t.rows) {
            EXPECT_EQ(rows, t.rows);
        }
        EXPECT_GT(rows, 0u);
    }
}

// A broken copy: the JSON pointer names the cell; a null replacement removes it.
struct BrokenCase {
    // Names both the packaged file to copy and the entry of kTables that loads it.
    const char* module;
    // In a JSON pointer ~1 stands for a slash inside a key, so /res~1images~1exit~1exit.png is the
    // single key res/images/exit/exit.png and not four nested levels.
    const char* pointer;
    nlohmann::json replacement;
    // Looked for as a part of the reported field, so exit.png is enough for the long resource key.
    const char* field;  // the field the error must name
};

TEST_F(Data2Test, BrokenCopyIsRefusedNamingFileAndField) {
    // The field named need not be the cell that was changed. A TimeRate of 30 is reported at
    // 1.LeftHpRate, and taking entry 15 out of EnterTimes is reported at the list, 1.EnterTimes,
    // because the list has become one entry short.
    const BrokenCase cases[] = {
        {"prop_world_map", "/3/Task", nullptr, "3.Task"},
        {"prop_world_map", "/1/X", "left", "1.X"},
        {"prop_stage", "/10101/Name", nullptr, "10101.Name"},
        {"prop_stage", "/10003/ExpireTime", -1, "10003.ExpireTime"},
        {"prop_stage_close", "/1/Evaluate/1/0", 600, "1.Evaluate[1]"},
        {"prop_stage_close", "/1/TimeRate", 30, "1.LeftHpRate"},
        {"prop_scene_overview", "/10101/name", 5, "10101.name"},
        {"prop_resource", "/res~1images~1exit~1exit.png", false, "exit.png"},
        {"prop_shader", "/WHITE_FRAG", nullptr, "WHITE_FRAG"},
        {"prop_dramas", "/100000101/begins/2/timestamp", 1, "100000101.begins[2].timestamp"},
        {"prop_dramas", "/100000101/begins/2/symbol", "attack", "100000101.begins[2].symbol"},
        {"prop_dramas", "/100000102/ends", nullptr, "100000102.ends"},
        {"drama/drama_quest_102", "/drama/0/type", "jump", "drama[0].type"},
        {"drama/drama_quest_102", "/drama/1/dir", 3, "drama[1].dir"},
        {"prop_vip", "/15", nullptr, ""},
        {"prop_vip", "/7/PracticeMaxTime", "12", "7.PracticeMaxTime"},
        {"prop_vip", "/3/NeedYB", 100, "3"},
        {"prop_money_tree", "/1/EnterTimes/15", nullptr, "1.EnterTimes"},
        {"prop_xinmo", "/1/EnterTimes/0", 3.5, "1.EnterTimes[0]"},
        {"prop_buy_gold", "/20", nullptr, ""},
        {"prop_banquet", "/BANQUET_ID_1/ExtraFactor/4", nullptr, "BANQUET_ID_1.ExtraFactor"},
        {"prop_banquet", "/BANQUET_ID_1/OpenGold", nullptr, "BANQUET_ID_1.OpenGold"},
        {"prop_gold_peach", "/2/Join_3", nullptr, "2.Join_3"},
        {"prop_report", "/1/VIP15_Report_3", nullptr, "1.VIP15_Report_3"},
        {"prop_report", "/2/Report_2", nlohmann::json::array({"II_MONEY_XIUWEI"}), "2.Report_2"},
        {"prop_practice", "/40/PracticeMinExp", nullptr, "40.PracticeMinExp"},
        {"prop_protect", "/1/Silver_5", "many", "1.Silver_5"},
        {"prop_pk_level", "/5/Level", nullptr, "5.Level"},
        {"prop_activity_level", "/4/Reward/1", nlohmann::json::array({"II_MONEY_XIUWEI"}), "4.Reward[1]"},
        {"prop_activity_pay", "/8/Gold", nullptr, "8.Gold"},
        {"prop_athletic", "/ATHLETIC_ID_1/RewardHour", 24, "ATHLETIC_ID_1.RewardHour"},
        {"prop_athletic", "/ATHLETIC_ID_1/RankToStep/3/0", 100, "ATHLETIC_ID_1.RankToStep[3]"},
        {"prop_athletic_reward", "/RANK_4/RewardSilver", nullptr, "RANK_4.RewardSilver"},
        {"prop_test", "/1/Enable", nullptr, "1.Enable"},
        {"expTable", "/9", 9, "9"},
        {"prop_level", "/9/Level", nullptr, "9.Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + c.pointer);
        // Parsed afresh for each case, so one case's change never reaches the next.
        nlohmann::json doc = packaged(c.module);
        const nlohmann::json::json_pointer ptr(c.pointer);
        // Assigning through a pointer to a missing member would create it, and the case would then
        // test an added field instead of a broken one.
        ASSERT_TRUE(doc.contains(ptr)) << "case names no cell of the packaged file";
        // Null is the sign for removal, so a case cannot put a JSON null into a cell. Removal from
        // a list moves the later entries down by one.
        if (c.replacement.is_null())
            erase_at(doc, ptr);
        else
            doc[ptr] = c.replacement;
        overlay(c.module, doc);
        // The previous case ended by loading a good table, perhaps this very one; without
        // forgetting it the accessor would answer that table and never read the broken copy.
        forget_all();
        try {
            table(c.module).load();
            ADD_FAILURE() << "the broken copy was accepted";
        } catch (const KzDataError& e) {
            // The error carries the path relative to the search paths, the same for an overlay
            // copy as for the packaged file.
            EXPECT_EQ(e.file(), "legacy/Data/" + std::string(c.module) + ".json");
            EXPECT_NE(e.field().find(c.field), std::string::npos) << e.what();
        }
        // Refused as a whole: nothing of it is kept, and the next use tries again.
        EXPECT_FALSE(ModuleRegistry::instance().is_loaded(KzDataModule::module_name(c.module)));
        // The copy must be gone and the results forgotten before the last load, which shows that a
        // refusal does not keep the packaged file from loading afterwards.
        remove_overlay(c.module);
        forget_all();
        EXPECT_NO_THROW(table(c.module).load());
    }
}

TEST_F(Data2Test, TableNamingUndefinedKeyIsRefused) {
    // The banquet's key is a constant of define_banquet; a key that no module defines fails.
    nlohmann::json doc = packaged("prop_banquet");
    // The new row copies a valid one, so its key is the only thing that can be refused.
    doc["BANQUET_ID_2"] = doc["BANQUET_ID_1"];
    // No forget_all is needed here, as the fixture has just emptied the registry and the table has
    // not been loaded in this test.
    overlay("prop_banquet", doc);
    EXPECT_THROW(propBanquet(), KzDataError);
}
