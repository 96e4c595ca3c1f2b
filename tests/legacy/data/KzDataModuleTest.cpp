/*
 * Loads the game's JSON data tables through their accessors and checks how loading behaves and
 * what the data says. The first tests write edited copies under dir_/content and expect a
 * KzDataError that names the place; others compare constants, rows and layouts with given values
 * or follow ids from one table to another. The tests share process-wide state: the results held by
 * ModuleRegistry and the names held by KzIdConst. A table that has loaded stays in use, so a
 * changed copy is seen only after forget_results() or reload(), and leftover copies must be
 * removed before a case that needs the real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzDefineModules.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/actions/KzActionCatalogue.hpp"
#include "src/legacy/Data/actions/KzActionModelMng.hpp"
#include "src/legacy/Data/define_battle.hpp"
#include "src/legacy/Data/define_stove.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "src/legacy/Data/prop_action_overview.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_first_battle.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_skill.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_stone_cost.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Data/prop_stove_engrave.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Model/KzSkillModel.hpp"
#include "tests/legacy/DataPatchFixture.hpp"

namespace fs = std::filesystem;

namespace {

class DataTables : public DataPatchTest {};

// One table for the broken-copy test. The row and field must exist in the JSON file: writing
// through doc[row][field] would otherwise create them, and the test would no longer be breaking a
// real cell.
struct TableCase {
    const char* module;
    std::function<size_t()> load;  // answers the row count
    const char* row;               // a row key to break
    const char* field;             // a field of it to break
};

// Row keys are written as in the files: a constant name such as "MI_10000_1_1" or a number as text
// such as "1310000". The lambdas call the accessor only when load() runs, so building this array
// loads no table.
const TableCase kTables[] = {
    {"prop_mon_partner", [] { return propMonPartner().size(); }, "PI_10000_1", "ResId"},
    {"prop_partner_data", [] { return propPartnerData().size(); }, "PI_1", "SkillCostEnabled"},
    {"prop_first_battle", [] { return propFirstBattle().size(); }, "PI_10000_3", "Hp"},
    {"prop_monster", [] { return propMonster().size(); }, "MI_10000_1_1", "MonList"},
    {"prop_skill", [] { return propSkill().size(); }, "1310000", "Ratio"},
    {"prop_action_overview", [] { return prop_action_overview().size(); }, "1", "portrait"},
    {"prop_brother", [] { return propBrother().size(); }, "111", "CostGold"},
    {"prop_item", [] { return propItem().size(); }, "II_YELLOWSTONE01", "DestParam1"},
    {"prop_strengthen", [] { return propStrengthen().size(); }, "II_EQUIP_WEAPON_QINGFENG_01", "RANGE"},
    {"prop_stone_cost", [] { return propStoneCost().size(); }, "1", "Silver"},
    {"prop_stove_engrave", [] { return propStoveEngrave().size(); }, "11", "Effect"},
    {"prop_store", [] { return propStore().size(); }, "1", "Exchange"},
    {"prop_destiny", [] { return propDestiny().size(); }, "II_DI_01", "DestParam"},
    {"prop_npc", [] { return propNpc().size(); }, "101", "SceneId"},
    {"prop_quest", [] { return propQuest().size(); }, "1", "AcceptTalk"},
    {"prop_daily_task", [] { return propDailyTask().size(); }, "50", "Silver"},
    {"prop_open", [] { return propOpen().size(); }, "SYS_FATE", "OpenType"},
};

}  // namespace

// For each table the order is: a good load, a copy with a mistyped field, then a copy without the
// field. Both bad copies use the same row and field.
TEST_F(DataTables, EveryTableLoadsAndABrokenCopyIsRefusedNamingFileAndField) {
    for (const auto& c : kTables) {
        SCOPED_TRACE(c.module);
        // An earlier load of this table would otherwise answer the next call, and the file would
        // not be read.
        ModuleRegistry::instance().forget_results();
        EXPECT_GT(c.load(), 0u);
        // A mistyped field: an object where every table expects a number, text or list.
        patch(c.module, [&](nlohmann::json& doc) { doc[c.row][c.field] = nlohmann::json::object(); });
        // The good load above is still registered; without forgetting it, load() would return that
        // table and never meet the edited copy.
        ModuleRegistry::instance().forget_results();
        // A try block instead of EXPECT_THROW, because the exception's file and field are
        // examined. ADD_FAILURE runs only when nothing was thrown.
        try {
            c.load();
            ADD_FAILURE() << "broken copy accepted";
        } catch (const KzDataError& e) {
            EXPECT_EQ(e.file(), KzDataModule::file_of(c.module));
            // The expected path is row, dot, field, for example "PI_10000_1.ResId". A substring
            // search lets the reported field carry further detail around it.
            EXPECT_NE(e.field().find(std::string(c.row) + "." + c.field), std::string::npos) << e.what();
        }
        // A refused table must not count as loaded. The next load relies on this too: it reads the
        // second bad copy without another forget_results().
        EXPECT_FALSE(ModuleRegistry::instance().is_loaded(KzDataModule::module_name(c.module)));
        // A missing field.
        patch(c.module, [&](nlohmann::json& doc) { doc[c.row].erase(c.field); });
        EXPECT_THROW(c.load(), KzDataError);
        // The copies go before the next round, whose first load must succeed on unedited files.
        fs::remove_all(dir_ / "content");
    }
}

// Three kinds of fault in turn: an undefined row key, an undefined constant in a cell, and
// malformed JSON. The first part needs prop_monster not to be loaded yet, as it forgets no results
// itself.
TEST_F(DataTables, KeysAndCellsMustNameDefinedConstantsAndSyntaxFaultsGiveTheirPlace) {
    // A key naming no constant refuses the table.
    patch("prop_monster", [](nlohmann::json& doc) { doc["MI_NOT_DEFINED"] = doc["MI_10000_1_1"]; });
    // The added row is a copy of a valid one, so its key is the only thing that can be refused.
    try {
        propMonster();
        ADD_FAILURE() << "undefined key accepted";
    } catch (const KzDataError& e) {
        EXPECT_NE(std::string(e.what()).find("MI_NOT_DEFINED"), std::string::npos);
    }
    // So does a cell naming no constant: a misspelt id must not read as 0 unnoticed.
    fs::remove_all(dir_ / "content");
    ModuleRegistry::instance().forget_results();
    patch("prop_monster", [](nlohmann::json& doc) { doc["MI_10000_1_1"]["MainMonID"] = "PI_NOT_DEFINED"; });
    try {
        propMonster();
        ADD_FAILURE() << "undefined cell constant accepted";
    } catch (const KzDataError& e) {
        // The field is compared whole here: the row key as written in the file, a dot, then the
        // column.
        EXPECT_EQ(e.field(), "MI_10000_1_1.MainMonID");
        EXPECT_NE(std::string(e.what()).find("'PI_NOT_DEFINED' is not a defined constant"),
                  std::string::npos);
    }
    // A syntax fault names its line and column.
    fs::remove_all(dir_ / "content");
    ModuleRegistry::instance().forget_results();
    const fs::path file = dir_ / "content" / KzDataModule::file_of("prop_test");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{\n  \"1\": {\n    \"Enable\": 1,,\n  }\n}\n";
    // This file is written directly and not through patch(), so the file utility is told of the
    // change here, before load() looks for the file.
    engine::FileUtils::instance().noteFilesChanged();
    try {
        KzDataModule::load("prop_test");
        ADD_FAILURE() << "malformed JSON accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/prop_test.json");
        EXPECT_NE(std::string(e.what()).find("line 3, column 17"), std::string::npos) << e.what();
    }
}

// KzDataModule::load() answers the bare JSON document, without the constants that propMonster()
// has in place when it parses the same file. The test holds only while no earlier step has defined
// those names.
TEST_F(DataTables, TableParsedWithoutItsDefineModuleFails) {
    const nlohmann::json doc = KzDataModule::load("prop_monster");
    const KzDataRecord rec(KzDataModule::file_of("prop_monster"), doc);
    // The row callback ignores its record and returns a default row, so no cell read in it can
    // cause the exception.
    EXPECT_THROW(KzPropMonster::parse(rec, [](const KzDataRecord&, int64_t) { return KzPropMonsterRow{}; }),
                 KzDataError);
}

TEST_F(DataTables, LoadingTwiceKeepsTheFirstResultUntilReload) {
    // Comparing addresses shows that the second call returns the same object and not an equal
    // table parsed again.
    const KzPropItem* first = &propItem();
    EXPECT_EQ(first, &propItem());
    patch("prop_item", [](nlohmann::json& doc) { doc["II_YELLOWSTONE01"]["Name"] = "改"; });
    // The copy on disk already holds the new name, yet the accessor still answers from the loaded
    // table. 11001 is the value of II_YELLOWSTONE01.
    EXPECT_EQ(propItem().get(11001)->Name, "1级黄宝石");
    EXPECT_EQ(KzDataModule::reload<KzPropItem>("prop_item").get(11001)->Name, "改");
    // A failed reload keeps the table that was loaded.
    patch("prop_item", [](nlohmann::json& doc) { doc["II_YELLOWSTONE01"].erase("Name"); });
    EXPECT_THROW(KzDataModule::reload<KzPropItem>("prop_item"), KzDataError);
    // The surviving table is the one from the last successful reload, so the name is the patched
    // one and not the one first loaded.
    EXPECT_EQ(propItem().get(11001)->Name, "改");
}

TEST_F(DataTables, IdConstantsHoldTheirGivenValues) {
    // Every define module is loaded first, so each name below can resolve whichever module defines
    // it.
    for (const auto& name : KzDefineModules::names()) KzDefineModules::require(name);
    // Values can't be worked out from the names: PI_10003_80 is 79 above PI_10003_1, but
    // PI_50106_4 is 50106006. Two names may also share a value, as IK2_TREASURE_MAP and
    // IK2_PRACTICE_SOUL do with 46; only a second value for the same name is a clash.
    const std::pair<const char*, int64_t> cases[] = {
        {"PI_10000_1", 10000000},
        {"PI_10000_3", 10000002},
        {"PI_10003_1", 101000000},
        {"PI_10003_80", 101000079},
        {"PI_50106_4", 50106006},
        {"MI_10000_1_3", 10000001},
        {"MI_10208_1_9", 10208006},
        {"MI_50106_2_2", 10535003},
        {"IK1_DESTINY", 15},
        {"IK2_TREASURE", 17},
        {"IK2_TREASURE_MAP", 46},
        {"IK2_PRACTICE_SOUL", 46},
        {"II_YELLOWSTONE20", 11020},
        {"II_BLACKSTONE07", 15007},
        {"II_DI_57", 57},
        {"S_DAILY", 20},
        {"SYS_TANGSHENG", 31},
        {"SYS_STRENTHEN", 6},
        {"MAX_CUR_QUEST_COUNT", 20},
        {"QROT_STAGE", 2},
        {"DI_52", 52},
        {"WLC_NPC11", 917},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(KzIdConst::resolve(name), value) << name;
    EXPECT_EQ(KzIdConst::group("SYS_").size(), 31u);
    EXPECT_EQ(KzIdConst::group("IK1_").size(), 16u);
    EXPECT_EQ(KzDefineModules::require("define_npc").size(), 79u);
    // A clashing redefinition is refused and changes nothing.
    EXPECT_FALSE(KzIdConst::define("S_EQUIP", 7));
    // define() answered false for 7, and the first value still stands.
    EXPECT_EQ(KzIdConst::resolve("S_EQUIP"), 1);
}

// Thousands of names of every length up to 24 (so past every eight-byte step), sharing long
// prefixes as the game's names do: each resolves to its own value, names never defined
// (one byte more, or less, or another last byte) do not, and after clear() none does.
TEST_F(DataTables, ManyIdConstantsOfEveryLengthResolveAfterTheIndexGrows) {
    // Names left by define modules would be counted by group("") below, so the test starts from
    // none.
    KzIdConst::clear();
    std::vector<std::string> names;
    // The stem has i % 25 characters, 0 to 24, and i is appended to it. For i = 30, "PI_30" keeps
    // its five characters, its last becomes 'E' (30 % 26 = 4), and the name is "PI_3E30". For i =
    // 7 the stem is padded to "PI_7___" and the name is "PI_7__H7".
    for (int i = 0; i < 3000; ++i) {
        std::string name = "PI_" + std::to_string(i);
        name.resize(size_t(i % 25), '_');
        // A letter before the appended number keeps the names distinct: the digits at the end are
        // then exactly i. An empty stem has no last character to replace, and its name is the
        // number alone.
        if (!name.empty()) name.back() = char('A' + i % 26);
        names.push_back(name + std::to_string(i));
    }
    // ASSERT, because the checks below are meaningless unless all 3000 definitions were accepted.
    for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(KzIdConst::define(names[i], int64_t(i) * 7));
    // The empty prefix matches every name, so this is the whole set. The pairs compare by name
    // first, so the sorted check below is about name order.
    const auto all = KzIdConst::group("");
    ASSERT_EQ(all.size(), names.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        EXPECT_EQ(KzIdConst::resolve(name), int64_t(i) * 7) << name;
        // Each generated name ends in a digit and none contains '#', so neither this longer name
        // nor the changed one on the next line can be another entry of the list.
        EXPECT_FALSE(KzIdConst::resolve(name + "x")) << name;
        EXPECT_FALSE(KzIdConst::resolve(name.substr(0, name.size() - 1) + "#")) << name;
        EXPECT_TRUE(KzIdConst::define(name, int64_t(i) * 7)) << name;  // the same value again
        // A different value is refused even when it is only one higher; repeating the same value,
        // as above, is accepted.
        EXPECT_FALSE(KzIdConst::define(name, int64_t(i) * 7 + 1)) << name;
    }
    EXPECT_FALSE(KzIdConst::resolve(""));
    KzIdConst::clear();
    for (const auto& name : names) EXPECT_FALSE(KzIdConst::resolve(name)) << name;
    EXPECT_TRUE(KzIdConst::group("").empty());
}

TEST_F(DataTables, BattleAndForgeConstants) {
    const auto& b = define_battle();
    EXPECT_EQ(b.BORNAREA_DEFAULE, 1);
    EXPECT_EQ(b.KzSOLDER_DEAD_FORCE, 10);
    EXPECT_EQ(b.PROTECT_WARRIOR_SPEED_Y, -20);
    EXPECT_DOUBLE_EQ(b.KzSOLDER_DENSITY, 2.56);
    EXPECT_EQ(KzIdConst::resolve("SKILL_USED_ON_THE_GROUND"), 1);
    const auto& s = define_stove();
    // Positions count from 0, so 5 is the sixth entry. The equipment test below uses this list to
    // name the positions of a strengthening row's AddList.
    EXPECT_EQ(s.STOVE_STRENGTHEN_ATTR_INDEX.at(5), "SUNDER_ARMOR");
    EXPECT_EQ(s.STOVE_STRENGTHEN_ATTR_DESC.at("MAGIC_ATK"), "技能攻击");
    EXPECT_EQ(s.STOVE_INLAY_CANNOT_UPGRADE, 4);
}

// The skill symbols name the skill table's rows: every job and costume model has a row for
// each normal attack and special skill, the jump attack none; a skill record takes its MP
// cost and cooldown from the row and keeps the level it was asked for.
TEST_F(DataTables, SkillSymbolsNameTheSkillRowsAndASkillRecordReadsItsRow) {
    const auto& symbols = KzDefineModules::require("define_skill");
    EXPECT_EQ(symbols.size(), 8u);
    EXPECT_EQ(KzIdConst::resolve("SKILL_SPECIAL_1"), 310);
    // Models 1 to 4 and 11 to 14 are each tried with all eight symbols.
    for (int64_t model : {1, 2, 3, 4, 11, 12, 13, 14})
        for (const auto& [name, symbol] : symbols) {
            SCOPED_TRACE(name + " of model " + std::to_string(model));
            // Compared as an equality, so the check works both ways: a missing attack row fails,
            // and so does an unexpected row for the jump attack.
            EXPECT_EQ(KzSkillModel::from_table(model, symbol, 3).has_value(), name != "SKILL_JUMP_ATTACK");
        }
    // Level 7 is passed in and must come back unchanged, while name, MP cost and cooldown come
    // from the row.
    const auto skill = KzSkillModel::from_table(1, symbols.at("SKILL_SPECIAL_1"), 7);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->name_, "亢龙有悔");
    EXPECT_EQ(skill->level_, 7);
    EXPECT_DOUBLE_EQ(skill->cost_mp_, 30);
    EXPECT_DOUBLE_EQ(skill->cooldown_, 5);
    EXPECT_DOUBLE_EQ(skill->cooldown_end_, 0);
}

// Every class fights with its own weapon and its skills carry names of their own: no skill
// name of one class appears in another, a costume model (11 to 14) shows its class's names,
// and every class's rows keep model 1's mechanics (ratio, MP, cool-down), whose named rows
// stay as the design gives them.
TEST_F(DataTables, EachClassNamesItsSkillsForItsOwnWeapon) {
    const int64_t symbols[] = {210, 220, 230, 310, 320, 330, 340};
    const std::pair<int64_t, const char*> given[] = {{210, "枪术专精"}, {220, "枪术专精"}, {230, "枪术专精"},
                                                     {310, "亢龙有悔"}, {320, "飞龙在天"}, {330, "神龙摆尾"}};
    for (const auto& [symbol, name] : given)
        EXPECT_EQ(propSkill().get(prop_skill_key(1, symbol))->SkillName, name);
    // Maps each skill name to the class that first used it.
    std::map<std::string, int64_t> class_of_name;
    // The last digit gives the class, so 11 counts as class 1 and 14 as class 4. Class 7 has no
    // costume model in this list.
    for (int64_t model : {1, 2, 3, 4, 7, 11, 12, 13, 14}) {
        const int64_t job = model % 10;
        for (int64_t symbol : symbols) {
            SCOPED_TRACE("model " + std::to_string(model) + " skill " + std::to_string(symbol));
            const KzPropSkillRow* row = propSkill().get(prop_skill_key(model, symbol));
            // Model 1's row is the yardstick for ratio, MP and cooldown; for model 1 itself the
            // comparison is with its own row.
            const KzPropSkillRow* spear = propSkill().get(prop_skill_key(1, symbol));
            ASSERT_TRUE(row && spear);
            EXPECT_EQ(row->Ratio, spear->Ratio);
            EXPECT_EQ(row->Mp, spear->Mp);
            EXPECT_EQ(row->CD, spear->CD);
            // emplace() leaves an existing entry alone and returns it, so at->second is the class
            // that used the name first. A repeat within the class passes, as with the mastery name
            // shared by 210, 220 and 230; a repeat in another class fails.
            const auto [at, added] = class_of_name.emplace(row->SkillName, job);
            EXPECT_EQ(at->second, job) << row->SkillName << " is also a skill of class " << at->second;
            if (model > 10) {
                EXPECT_EQ(row->SkillName, propSkill().get(prop_skill_key(job, symbol))->SkillName);
                EXPECT_EQ(row->Desc, propSkill().get(prop_skill_key(job, symbol))->Desc);
            }
        }
    }
    // The classes are 1, 2, 3, 4 and 7. Each gives one name for 210 to 230 together and one each
    // for 310, 320, 330 and 340, and costume models add none, which makes 25.
    EXPECT_EQ(class_of_name.size(), 5u * 5u) << "a mastery and four skills for each of five classes";
}

TEST_F(DataTables, GivenRowsByValue) {
    // Dereferences the result unchecked, so the constant must already be defined. In an expression
    // like propMonster().get(id(...)) the table accessor runs before the argument is evaluated, so
    // the table's constants are in place by then.
    auto id = [](const char* n) { return *KzIdConst::resolve(n); };
    // Opening stage waves: 6 then 5 spawn rows.
    const auto* w1 = propMonster().get(id("MI_10000_1_1"));
    ASSERT_NE(w1, nullptr);
    // ASSERT guards the fixed indexes below; a shorter list would be read past its end.
    ASSERT_EQ(w1->MonList.size(), 6u);
    EXPECT_EQ(w1->MonList[1].combatant, id("PI_10000_2"));
    EXPECT_EQ(w1->MonList[1].column, 29);
    EXPECT_EQ(w1->MonList[5].drama_index, 4);
    EXPECT_EQ(propMonster().get(id("MI_10000_1_3"))->MonList.size(), 5u);
    EXPECT_EQ(propMonster().get(id("MI_10001_1_1"))->MonList.size(), 9u);
    // Combatants.
    const auto* boss = propMonPartner().get(id("PI_10000_3"));
    EXPECT_EQ(boss->ResId, 125);
    EXPECT_EQ(boss->Type, 2);
    ASSERT_EQ(boss->SelectSkillList.size(), 3u);
    EXPECT_EQ(boss->SelectSkillList[1].distance, 500);
    EXPECT_EQ(boss->SelectSkillList[1].choices[2].percent, 80);
    EXPECT_EQ(propMonPartner().get(id("PI_11"))->SelectSkillList[1].distance, 300);
    EXPECT_NE(propMonPartner().get(10), nullptr);
    EXPECT_EQ(propPartnerData().get(id("PI_4"))->BornResource, 2);
    EXPECT_EQ(propFirstBattle().size(), 12u);
    EXPECT_EQ(propFirstBattle().get(id("PI_10000_2"))->MAGIC_ATK, 82);
    // Skills: a seven-digit and an eight-digit key.
    const auto* s = propSkill().get(prop_skill_key(1, 310));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SkillName, "亢龙有悔");
    EXPECT_DOUBLE_EQ(s->Ratio[1], 0.018);
    EXPECT_EQ(s->Mp, 30);
    EXPECT_NE(propSkill().get(11310000), nullptr);
    EXPECT_EQ(*prop_action_overview().get(33)->icon(330), "icon_skill_3_4");
    // Companions: twenty rows.
    EXPECT_EQ(propBrother().size(), 20u);
    EXPECT_EQ(propBrother().get(96)->Name, "东海龙王");
    EXPECT_EQ(propBrother().get(96)->MonPartner, id("PI_10209_4"));
    // Items.
    const auto* gem = propItem().get(11003);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->Name, "3级黄宝石");
    EXPECT_EQ(gem->GoldPrice, 9);
    EXPECT_EQ(gem->ItemKind2, id("IK2_EQUIP_WEAPON"));
    ASSERT_EQ(gem->DestParam1.size(), 1u);
    EXPECT_EQ(gem->DestParam1[0].attr, KzAttrCode::MELEE_ATK);
    EXPECT_EQ(gem->DestParam1[0].amount, 225);
    EXPECT_EQ(propItem().get(11021), nullptr);  // the highest level has no next row
    EXPECT_TRUE(gem->can_wear_job(3));
    EXPECT_FALSE(propItem().get(id("II_GIFT_FIRST_01"))->contents.empty());
    // Forge.
    const auto* str = propStrengthen().get(id("II_EQUIP_WEAPON_QINGFENG_05"));
    EXPECT_EQ(str->AddList[0], 100);
    EXPECT_EQ(str->MAX_HP, 1600);
    EXPECT_EQ(str->RANGE[1], 20);
    // The next tier of a piece is 1000 higher in id. This tier's range ends at 20, so the next
    // begins at 21.
    EXPECT_EQ(propStrengthen().get(str->ID + 1000)->RANGE[0], 21);
    EXPECT_EQ(propStoneCost().get(20)->Silver, 10000000);
    // Row 20 is the last, and a key past it answers null instead of throwing.
    EXPECT_EQ(propStoneCost().get(21), nullptr);
    EXPECT_DOUBLE_EQ(propStoveEngrave().get(11)->Effect, 62.5);
    EXPECT_EQ(propStoveEngrave().get(50)->Exp, 3040);
    EXPECT_DOUBLE_EQ(propStoveEngrave().get(50)->Effect, 505);
    // Shop, orbs, NPCs, quests, unlocks.
    EXPECT_EQ(propStore().get(7)->ItemID, id("II_EQUIP_WEAPON_QINGFENG_01"));
    EXPECT_FALSE(propStore().get(1)->Exchange.has_value());
    EXPECT_EQ(propDestiny().get(id("II_DI_02"))->DestParam[9].amount, 500);
    EXPECT_EQ(propNpc().size(), 26u);
    EXPECT_EQ(propNpc().get(405)->NpcHeadRes, "qisha.png");
    EXPECT_EQ(propQuest().get(3)->RewardExp, 750);
    EXPECT_EQ(propQuest().get(2)->RunData[0], 10102);
    EXPECT_EQ(propDailyTask().get(60)->Silver[9], 21000 + 1000 + 9000);
    EXPECT_EQ(propDailyTask().get(55)->Experience[0], 40950);
    const auto* fate = propOpen().get(id("SYS_FATE"));
    // Each system here opens by one of the two arguments alone. SYS_FATE needs 50 in the first,
    // and 999 in the second doesn't make up for 49; SYS_STRENTHEN needs 4 in the second, whatever
    // the first is.
    EXPECT_TRUE(fate->is_open(50, 0));
    EXPECT_FALSE(fate->is_open(49, 999));
    EXPECT_TRUE(propOpen().get(id("SYS_STRENTHEN"))->is_open(1, 4));
    EXPECT_FALSE(propOpen().get(id("SYS_STRENTHEN"))->is_open(99, 3));
}

// Follows ids from table to table, so a row that is renamed or removed fails here under the key of
// the row that still refers to it.
TEST_F(DataTables, CrossTableReferencesHold) {
    for (const auto& [key, m] : propMonster()) {
        EXPECT_NE(propMonPartner().get(m.MainMonID), nullptr) << key;
        for (const auto& s : m.MonList) {
            EXPECT_NE(propMonPartner().get(s.combatant), nullptr) << key;
            EXPECT_NE(propPartnerData().get(s.combatant), nullptr) << key;
        }
    }
    // A combatant's model has a model file with a clip for every skill the combatant uses, and
    // every skill row belongs to a model that has the row's clip.
    auto clips_of = [](int64_t model) {
        // The pointer is used without a check, so callers first assert has_model() for the model.
        const auto m = KzActionModelMng::read(static_cast<int>(model));
        return std::set<int64_t>(m->properties().symbols.begin(), m->properties().symbols.end());
    };
    for (const auto& [key, mp] : propMonPartner()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(KzActionCatalogue::has_model(static_cast<int>(mp.ResId))) << "model " << mp.ResId;
        const std::set<int64_t> clips = clips_of(mp.ResId);
        for (int64_t sym : mp.Skill) EXPECT_TRUE(clips.count(sym)) << sym;
        for (const auto& band : mp.SelectSkillList)
            for (const auto& c : band.choices) EXPECT_TRUE(clips.count(c.symbol)) << c.symbol;
        for (const auto& c : mp.LieDownSkill) EXPECT_TRUE(clips.count(c.symbol)) << c.symbol;
    }
    for (const auto& [key, s] : propSkill()) {
        // Integer division takes the model back out of the skill key: 1310000 gives 1 and 11310000
        // gives 11.
        const int64_t model = key / 1000000;
        ASSERT_TRUE(KzActionCatalogue::has_model(static_cast<int>(model))) << key;
        EXPECT_TRUE(clips_of(model).count(s.Type)) << key;
    }
    for (const auto& [key, mp] : propMonPartner()) {
        // Combatant 10 is the one exception: it has a combatant row but needs no partner data.
        if (key != 10) {
            EXPECT_NE(propPartnerData().get(key), nullptr) << key;
        }
        for (int64_t sym : mp.Skill) {
            // Symbol 107 needs no skill row, but the loop above still demands a clip for it.
            if (sym != 107) {
                EXPECT_NE(propSkill().get(prop_skill_key(mp.ResId, sym)), nullptr) << key << " " << sym;
            }
        }
    }
    // The opening battle's fighters all have fixed values.
    for (const char* g : {"MI_10000_1_1", "MI_10000_1_3"})
        for (const auto& s : propMonster().get(*KzIdConst::resolve(g))->MonList)
            EXPECT_NE(propFirstBattle().get(s.combatant), nullptr);
    EXPECT_TRUE(KzIdConst::is_defined("PI_10006_01_10"));
    for (const auto& [key, b] : propBrother()) EXPECT_NE(propMonPartner().get(b.MonPartner), nullptr) << key;
    auto item = [](int64_t id) { return propItem().get(id) != nullptr; };
    for (const auto& [key, s] : propStrengthen()) EXPECT_TRUE(item(key)) << key;
    for (const auto& [key, g] : propStore()) {
        EXPECT_TRUE(item(g.ItemID)) << key;
        // Exchange is optional; only rows that have one name a second item to look up.
        if (g.Exchange) {
            EXPECT_TRUE(item(g.Exchange->id)) << key;
        }
    }
    for (const auto& [key, o] : propDestiny()) EXPECT_TRUE(item(key)) << key;
    // The main quests form one chain of consecutive ids; each clears a stage of the town its NPC
    // stands in, and needs no lower level than the stage lets in.
    const auto quests = static_cast<int64_t>(propQuest().size());
    // The table has exactly this many rows, so finding every id from 1 up to the count also proves
    // that there are no gaps and no ids beyond it.
    for (int64_t id = 1; id <= quests; ++id) EXPECT_NE(propQuest().get(id), nullptr) << id;
    for (const auto& [key, q] : propQuest()) {
        SCOPED_TRACE(key);
        // The first quest therefore has 0 as its predecessor, an id that no quest has.
        EXPECT_EQ(q.PreQuest, key - 1);
        const auto* giver = propNpc().get(q.StartNPC);
        ASSERT_NE(giver, nullptr);
        EXPECT_NE(propNpc().get(q.EndNPC), nullptr);
        for (const auto& r : q.RewardItem) EXPECT_TRUE(item(r.id));
        // RunData[0] is the id of the stage to clear, for example 10102 in quest 2.
        const auto* stage = propStage().get(q.RunData[0]);
        ASSERT_NE(stage, nullptr) << "stage " << q.RunData[0];
        EXPECT_EQ(stage->SceneID, giver->SceneId);
        EXPECT_GE(q.Level[0], stage->Lv);
        EXPECT_GE(q.RunData[1], 1);
    }
    for (const auto& [key, it] : propItem())
        for (const auto& c : it.contents) EXPECT_TRUE(item(c.id)) << key;
    // Every II_ constant has an item row.
    KzDefineModules::require("define_item");
    // Without the define module loaded, this group could be empty and the loop would pass with
    // nothing checked.
    for (const auto& [name, value] : KzIdConst::group("II_")) EXPECT_TRUE(item(value)) << name;
}

// The quest chain asks for levels that never fall, and the daily quests reward every level
// from the first daily level to the highest level.
TEST_F(DataTables, QuestLevelsRiseAlongTheChainAndDailyRewardsCoverEveryLevel) {
    // Each quest is compared with the one visited before it, so the check relies on the table
    // being walked in ascending id. Equal levels are allowed.
    int64_t last = 0;
    for (const auto& [key, q] : propQuest()) {
        EXPECT_GE(q.Level[0], last) << "quest " << key;
        last = q.Level[0];
    }
    const auto& daily = propDailyTask();
    // begin() is dereferenced next, which an empty table doesn't allow.
    ASSERT_FALSE(daily.empty());
    const int64_t first = daily.begin()->first;
    for (int64_t level = first; level <= 200; ++level) {
        const auto* row = daily.get(level);
        ASSERT_NE(row, nullptr) << "level " << level;
        EXPECT_GT(row->Experience[0], 0) << "level " << level;
        EXPECT_GT(row->Silver[9], row->Silver[0]) << "level " << level;
    }
}

// The tips show an equipment piece's bonus list with the amounts of its strengthening row, so
// the list names exactly the attributes that row raises, and each tier continues the last.
TEST_F(DataTables, EquipmentBonusesAreWhatTheirStrengtheningRowsRaise) {
    const auto& items = propItem();
    // If the constant were undefined, -1 would stand in for it; the final count of 66 would then
    // expose a run that matched no items.
    const int64_t equip = KzIdConst::resolve("IK1_EQUIP").value_or(-1);
    const auto columns = define_stove().STOVE_STRENGTHEN_ATTR_INDEX;
    int pieces = 0;
    for (const auto& [key, it] : items) {
        if (it.ItemKind1 != equip) continue;
        SCOPED_TRACE(it.IDString);
        ++pieces;
        const auto* row = propStrengthen().get(key);
        ASSERT_NE(row, nullptr);
        std::set<std::string> raised, listed;
        // A positive amount in AddList means that the row raises the attribute at that position;
        // zero leaves it out of the set.
        for (size_t i = 0; i < 6; ++i)
            if (row->AddList[i] > 0) raised.insert(columns[i]);
        for (const auto& b : it.DestParam1) {
            // An attribute code without a name becomes "?", which then fails the comparison with
            // the raised set instead of being dropped.
            const std::string name(KzAttrCode::name_of(b.attr).value_or("?"));
            listed.insert(name);
            EXPECT_EQ(row->base(name), b.amount) << name;
        }
        // Two empty sets would compare equal, so a row that raises nothing has to be caught
        // separately.
        EXPECT_FALSE(raised.empty());
        EXPECT_EQ(listed, raised);
        // The highest tier has no row 1000 above it, and the continuation check is skipped there.
        if (const auto* next = propStrengthen().get(key + 1000)) {
            EXPECT_EQ(next->RANGE[0], row->RANGE[1] + 1);
            EXPECT_EQ(next->AddList, row->AddList);
        }
    }
    // Guards against the filter silently skipping equipment: the checks above mean nothing for
    // pieces that were never visited.
    EXPECT_EQ(pieces, 66);
}

TEST_F(DataTables, LayoutRecordsBySymbol) {
    const auto& l = layouts();
    // ASSERT, because front() and back() need a list that isn't empty.
    ASSERT_EQ(l.symbols().size(), 6u);
    EXPECT_EQ(l.symbols().front(), "test");
    EXPECT_EQ(l.symbols().back(), "battle_scene");
    const nlohmann::json* scene = l.get("battle_scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ((*scene)["children"][0]["class"], "KzBattleMap");
    EXPECT_EQ((*scene)["children"][0]["children"][2]["capacity"], 10);
    // An unknown symbol answers null and doesn't throw, unlike a malformed record.
    EXPECT_EQ(l.get("nothing"), nullptr);
    EXPECT_EQ(layout_custom_classes().size(), 10u);
    // A record whose class key is missing, or a UIFile without its symbol, refuses the module.
    ModuleRegistry::instance().forget_results();
    patch("layouts/layout_gamepad", [](nlohmann::json& d) { d["root"]["children"][1].erase("symbol"); });
    try {
        layouts();
        ADD_FAILURE() << "UIFile without symbol accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/layouts/layout_gamepad.json");
        // The path counts children from 0, so it points at the second child, the one edited above.
        EXPECT_EQ(e.field(), "root.children[1].symbol");
    }
}

TEST_F(DataTables, LayoutIncludesNeverLeadBackToThemselves) {
    // The gamepad includes the skill button through children[1].
    struct Case {
        const char* what;
        const char* module;
        std::function<void(nlohmann::json&)> edit;
        // The file to be blamed is the one holding the include that closes the circle, not the one
        // where the chain begins.
        const char* file;
        const char* fragment;
    };
    const auto include = [](const char* symbol) {
        // Braced pairs whose first parts are strings become a JSON object, here a complete UIFile
        // record, so nothing but the circle can be refused.
        return nlohmann::json{{"class", "UIFile"}, {"customClass", "UILayer"}, {"symbol", symbol}};
    };
    const std::vector<Case> cases = {
        {"itself", "layouts/layout_gamepad",
         [](nlohmann::json& d) { d["root"]["children"][1]["symbol"] = "gamepad"; }, "layout_gamepad.json",
         "includes itself: gamepad -> gamepad"},
        {"back through another", "layouts/layout_gamepad_skill_button",
         [&](nlohmann::json& d) { d["root"]["children"].push_back(include("gamepad")); },
         "layout_gamepad_skill_button.json", "includes itself: gamepad -> gamepad_skill_button -> gamepad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleRegistry::instance().forget_results();
        // The first case's edited gamepad must go: left in place, it would still include itself
        // and no longer reach the skill button.
        std::filesystem::remove_all(dir_ / "content");
        patch(c.module, c.edit);
        try {
            layouts();
            ADD_FAILURE() << "accepted";
        } catch (const KzDataError& e) {
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(DataGenerator, GeneratedFilesAreCurrent) {
    const std::string cmd = std::string("python3 ") + KZ_SOURCE_DIR + "/tools/datagen/datagen.py --check";
    // Python's absence is tested first and skips the test; otherwise the failed command below
    // would look like outdated generated files.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/datagen/datagen.py";
}
