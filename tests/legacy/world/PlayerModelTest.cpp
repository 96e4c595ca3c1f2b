/*
 * Checks the attribute code table against its names and locale texts, then how KzPlayerModel
 * stores values by code and which callbacks a change runs. set_val writes the field the code
 * stands for and then runs the callbacks of the own character, of a partner, or none, depending on
 * the record. Direct setters write the same fields without running callbacks. Tests that need a
 * dispatcher, a registry or a stage use WorldFixture; the last one shows that a record also works
 * without them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "tests/legacy/world/WorldFixture.hpp"

using namespace KzAttrCode;

TEST(KzAttrCode, SeventyEightDistinctNamedCodes) {
    ASSERT_EQ(all().size(), 78u);
    // The sets expose duplicates: a repeated code or name would leave one of them smaller than 78.
    std::set<uint16_t> numbers;
    std::set<std::string_view> names;
    for (const Entry& e : all()) {
        numbers.insert(e.code);
        names.insert(e.name);
        EXPECT_EQ(name_of(e.code), e.name);
        EXPECT_EQ(code_of(e.name), e.code);
    }
    EXPECT_EQ(numbers.size(), 78u);
    EXPECT_EQ(names.size(), 78u);
    EXPECT_EQ(all().front().name, "LV");
    EXPECT_EQ(all().back().name, "ACTIVITY_ID");
    // Unknown numbers and names give an empty optional, not a default entry.
    EXPECT_FALSE(name_of(0));
    EXPECT_FALSE(name_of(79));
    EXPECT_FALSE(code_of("NO_CODE"));
}

TEST(KzAttrCode, EveryLocaleAttributeNameIsKeyedByACode) {
    for (const auto& [key, text] : KzStr::ATTR_SEND_FLAG_STR()) EXPECT_TRUE(code_of(key)) << key;
    EXPECT_EQ(display_name(MAX_HP), "生命上限");
    // Having a code does not mean having a display text: PY_DEX is a known code without one and
    // gives the same empty string as the unknown 500.
    EXPECT_EQ(display_name(PY_DEX), "");
    EXPECT_EQ(display_name(500), "");
}

TEST(KzPlayerModel, NewRecordDefaults) {
    KzPlayerModel m;
    for (uint16_t code :
         {GOLD, BIND_GOLD, PAY_GOLD, SILVER, BIND_SILVER, XIUWEI, ZHANYI, JINGJIE, XINFA, MELEE_ATK})
        EXPECT_EQ(m.get_val(code), 0) << *name_of(code);
    EXPECT_EQ(m.get_mp(), 200);
    EXPECT_EQ(m.get_max_mp(), 200);
    EXPECT_EQ(m.get_team_id(), 1);
    EXPECT_EQ(m.get_density(), 2.56);
    EXPECT_EQ(m.x_, 0);
    EXPECT_EQ(m.y_, 0);
    EXPECT_EQ(m.get_power(), 0);
    EXPECT_TRUE(m.get_skill_level_list().empty());
    EXPECT_EQ(m.get_skill_num(), 0);
    // These start empty rather than zero, so a reader can tell a value that was never stored from
    // a stored 0.
    EXPECT_FALSE(m.get_level());
    EXPECT_FALSE(m.get_val(WEAPON));
    EXPECT_FALSE(m.get_player_id());
    EXPECT_EQ(m.get_is_role(), 0);
    EXPECT_FALSE(m.is_partner_);
    EXPECT_FALSE(m.is_new_create());
}

TEST(KzPlayerModel, EveryCodeHasItsOwnField) {
    // Give each code a different value; each must read back its own, so no two codes share a
    // field and none is missing from the code table.
    KzPlayerModel m;
    engine::LogCapture log;
    // All writes come before the first read. If two codes shared a field, the later write would
    // replace the earlier value and the read-back would show it. EXP, for example, is code 7 and
    // must still read 1007.
    for (const Entry& e : all()) m.set_val(e.code, 1000 + e.code);
    for (const Entry& e : all()) EXPECT_EQ(m.get_val(e.code), 1000 + e.code) << e.name;
    // An empty log shows that no code of the table was treated as unknown.
    EXPECT_TRUE(log.lines().empty());
}

TEST(KzPlayerModel, CodesReachTheNamedFields) {
    // Writing and reading by code would still agree if two codes were swapped in both directions,
    // so each row reads through the named field or getter instead. Names such as hit_lvel_ and
    // get_achieve_titile are spelled as the model declares them.
    struct Row {
        uint16_t code;
        std::function<std::optional<int>(const KzPlayerModel&)> read;
    };
    const Row rows[] = {
        {LV, [](const KzPlayerModel& m) { return m.level_; }},
        {PTN_LOCATE, [](const KzPlayerModel& m) { return m.get_pin_locate(); }},
        {PY_OVER_EXP, [](const KzPlayerModel& m) { return m.get_over_exp(); }},
        {PTN_STATE, [](const KzPlayerModel& m) { return m.pin_state_; }},
        {HIT_LEVEL, [](const KzPlayerModel& m) { return m.hit_lvel_; }},
        {CRITICAL, [](const KzPlayerModel& m) { return m.get_critical(); }},
        {CRITICAL_ATK, [](const KzPlayerModel& m) { return m.critcal_atk_; }},
        {CRITICAL_DEF, [](const KzPlayerModel& m) { return m.get_critical_def(); }},
        {MOMENTUM, [](const KzPlayerModel& m) { return m.momentum_; }},
        {PY_HORSE_EXP, [](const KzPlayerModel& m) { return m.horse_exp_; }},
        {ACHIEVE_TITLE, [](const KzPlayerModel& m) { return m.get_achieve_titile(); }},
        {INT, [](const KzPlayerModel& m) { return m.int_; }},
        {POWER, [](const KzPlayerModel& m) { return m.power_; }},
        {MAX_MP, [](const KzPlayerModel& m) { return m.get_max_mp(); }},
        {LEVEL_UP_EXP, [](const KzPlayerModel& m) { return m.level_up_exp_; }},
    };
    for (const Row& r : rows) {
        // A new record for each row, so the 350 can't be left over from an earlier code.
        KzPlayerModel m;
        m.set_val(r.code, 350);
        EXPECT_EQ(r.read(m), 350) << *name_of(r.code);
    }
    // A direct setter stores the same field.
    KzPlayerModel m;
    m.set_weapon(11);
    m.set_critcal(12);
    EXPECT_EQ(m.get_val(WEAPON), 11);
    EXPECT_EQ(m.get_val(CRITICAL), 12);
}

TEST(KzPlayerModel, UnknownCodes) {
    KzPlayerModel m;
    // A full copy from before the call, to show that an unknown code changes no field.
    const KzPlayerModel before = m;
    engine::LogCapture log;
    m.set_val(500, 9);
    EXPECT_TRUE(log.contains("[KzPlayerModel] set_val, there is not this index: 500"));
    EXPECT_EQ(m.get_silver(), before.get_silver());
    for (const Entry& e : all()) EXPECT_EQ(m.get_val(e.code), before.get_val(e.code)) << e.name;
    log.clear();
    // An unset field reads back empty too, so the log line is checked as well.
    EXPECT_FALSE(m.get_val(0));
    EXPECT_TRUE(log.contains("[KzPlayerModel] get_val, there is not this index: 0"));
}

class KzPlayerModelWorld : public WorldFixture {};

TEST_F(KzPlayerModelWorld, PowerFeedsThePushRecordAndPixelsUseTheSceneOnScreen) {
    KzPlayerModel m;
    m.set_val(POWER, 30);
    m.set_power(40);
    // Both ways of setting the power reach the stage, although the direct setter runs no callbacks
    // and this record is not the own character.
    EXPECT_EQ(stage->power_records, (std::vector<int>{30, 40}));
    EXPECT_EQ(m.get_power(), 40);

    // Pixel x is 40 times the column and pixel y is the absolute value of the scene height minus
    // 40 times the row. Row 13 gives 640 - 520 = 120 and row 17 gives |640 - 680| = 40. The height
    // is asked for at each call, so after the change to 800 the same row 17 gives 120.
    EXPECT_EQ(m.get_pixel_position(), (LegacyPoint{0, 640}));
    m.set_position(10, 13);
    EXPECT_EQ(m.get_pixel_position(), (LegacyPoint{400, 120}));
    m.set_position(10, 17);
    EXPECT_EQ(m.get_pixel_position(), (LegacyPoint{400, 40}));
    stage->height = 800;
    EXPECT_EQ(m.get_pixel_position(), (LegacyPoint{400, 120}));
}

TEST_F(KzPlayerModelWorld, SetValRunsTheCallbacksOfTheRightRecord) {
    std::vector<std::string> calls;
    auto note = [&](std::string what) {
        // The label is captured by copy because the parameter is gone by the time the callback
        // runs.
        return [&calls, what](int v) { calls.push_back(what + std::to_string(v)); };
    };
    dispacher->registe_dispacher(SILVER, note("own1:"));
    dispacher->registe_dispacher(SILVER, note("own2:"));
    dispacher->registe_dispacher(GOLD, note("gold:"));
    dispacher->registe_partner_dispacher(21, SILVER, note("p21:"));
    dispacher->registe_partner_dispacher(22, SILVER, note("p22:"));
    dispacher->registe_all_partner_dispacher([&](int pid, uint16_t code, int v) {
        calls.push_back("all:" + std::to_string(pid) + "/" + std::to_string(code) + "/" + std::to_string(v));
    });

    auto own = std::make_shared<KzPlayerModel>();
    own->player_id_ = 7;
    own->is_role_ = 1;
    auto partner = std::make_shared<KzPlayerModel>();
    // The partner flag and partner id must decide which callbacks run; the shared player id 7 must
    // not lead to the own character's lists.
    partner->is_partner_ = true;
    partner->partner_id_ = 21;
    partner->player_id_ = 7;  // partners carry the own player id
    auto other = std::make_shared<KzPlayerModel>();
    other->player_id_ = 8;

    // Before the world is entered no record is the own character.
    own->set_val(SILVER, 1);
    EXPECT_TRUE(calls.empty());

    players->set_player_owner_model(own);
    own->set_val(SILVER, 2);
    EXPECT_EQ(own->get_silver(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"own1:2", "own2:2"}));

    calls.clear();
    partner->set_val(SILVER, 3);
    // The partner's own list runs first, then the all-partner list; partner 22 and the own
    // character's callbacks stay silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"p21:3", "all:21/" + std::to_string(SILVER) + "/3"}));

    calls.clear();
    // This record has a foreign player id and the next one has none; neither is the own character
    // or a partner, so both only store.
    other->set_val(SILVER, 4);
    auto display = std::make_shared<KzPlayerModel>();
    display->set_val(SILVER, 5);
    own->set_silver(6);  // a direct setter runs nothing
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(own->get_silver(), 6);

    // An unknown code stores nothing but still runs what is registered under its number.
    dispacher->registe_dispacher(500, note("n500:"));
    own->set_val(500, 9);
    EXPECT_EQ(calls, (std::vector<std::string>{"n500:9"}));

    // After the scene change nothing is registered any more.
    calls.clear();
    dispacher->release();
    own->set_val(SILVER, 10);
    partner->set_val(SILVER, 11);
    EXPECT_TRUE(calls.empty());
    // Storing does not depend on anything being registered.
    EXPECT_EQ(own->get_silver(), 10);
}

TEST(KzPlayerModelNoSession, SetValWithoutASessionOnlyStores) {
    KzSession::clear();
    // Installs a null stage for the length of this test, so neither a session member nor a stage
    // is there to be called.
    KzUpcall<KzWorldStage>::Scoped no_stage{nullptr};
    KzPlayerModel m;
    m.set_val(LV, 3);
    m.set_power(5);
    EXPECT_EQ(m.get_level(), 3);
    EXPECT_EQ(m.get_power(), 5);
    // Without a stage there is no scene height, and the result is (0, 0) instead of the (0, 640)
    // that the same tile gives in a scene 640 high.
    EXPECT_EQ(m.get_pixel_position(), (LegacyPoint{0, 0}));
}
