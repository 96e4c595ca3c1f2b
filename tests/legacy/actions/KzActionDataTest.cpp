// The model action data: every model file loads and validates, broken copies are refused
// naming file and field, the given rows hold their values, and the sprite-sheet index,
// the repeating-skill registry and the eager list agree with the model files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/actions/KzActionAssets.hpp"
#include "src/legacy/Data/actions/KzActionCatalogue.hpp"
#include "src/legacy/Data/actions/KzActionModelMng.hpp"
#include "src/legacy/Data/actions/KzSkillClassRegistry.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

using nlohmann::json;

// Reads the model text past KzActionModelMng's cache and parses it anew on each call, so a case
// may damage its document without the next case seeing it. The presence check is an EXPECT because
// googletest's fatal ASSERT macros only work in functions that return void.
json real_file(int kind) {
    auto text = engine::FileUtils::instance().readText(KzActionModelMng::file_name(kind));
    EXPECT_TRUE(text.has_value());
    return json::parse(*text);
}

// Parses a damaged copy and answers the field the refusal names ("" when accepted).
std::string refused_field(const json& doc) {
    // Only KzDataError counts as a refusal. Any other exception leaves this function and fails the
    // test, so a JSON type error thrown while parsing cannot pass for a named field.
    try {
        // The path is a label, not a file that gets opened: parse works on the document in hand,
        // and the same path must come back from the error's file().
        KzActionModel::parse("legacy/Data/actions/action_x.json", doc);
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/actions/action_x.json");
        return e.field();
    }
    return "";
}

// Drops the order of the symbols list, for membership checks and for comparing with other sets.
// The two iterators come from separate calls, so properties() has to answer the same object each
// time.
std::set<int> symbols_of(const KzActionModel& m) {
    return {m.properties().symbols.begin(), m.properties().symbols.end()};
}

}  // namespace

// Walks the whole catalogue with read(), so a model that does not load stops the run with its id
// in the trace. The total of 111 is fixed here: adding or removing a model means changing it.
TEST(KzActionModel, EveryCatalogueFileLoadsAndHoldsWhatItsReadersNeed) {
    ASSERT_EQ(KzActionCatalogue::model_ids().size(), 111u);
    for (int kind : KzActionCatalogue::model_ids()) {
        SCOPED_TRACE(kind);
        KzActionModelPtr m = KzActionModelMng::read(kind);
        ASSERT_TRUE(m);
        // Every model carries the common hit spark, which no symbols list names.
        const KzActionClip* spark = m->clip(KzBattleSymbol::EFFECT);
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark->frameRate, 19);
        // Fatal on purpose, since the next check indexes frames[2] and would run past a shorter
        // list.
        ASSERT_EQ(spark->frames.size(), 3u);
        EXPECT_EQ(spark->frames[2].name, "hit_efftect_0002");
        EXPECT_FALSE(symbols_of(*m).count(109));
        EXPECT_TRUE(m->clip(KzBattleSymbol::IDLE));
        // Every attack or skill clip carries a config; every key frame has its shapes.
        for (const auto& [symbol, c] : m->clips()) {
            // Symbols below 200, such as idle 100 or jump 105, may go without a config; 210 or 310
            // may not.
            if (symbol >= 200) {
                EXPECT_TRUE(c.config) << symbol;
            }
            for (const auto& f : c.frames) {
                // Frames without a key are passed over. Where there is one, the eight numbers are
                // four x, y corners and the bounds take four more numbers.
                if (f.key) {
                    EXPECT_EQ(f.key->attackPoints.size(), 8u);
                    EXPECT_EQ(f.key->attackBounds.size(), 4u);
                }
            }
        }
        // audios is exactly the distinct sounds of the frames.
        std::set<std::string> sounds;
        // A sound played by several frames enters the set once. The comparison then works both
        // ways: a listed sound that no frame plays fails just as a played sound missing from the
        // list does.
        for (const auto& [symbol, c] : m->clips())
            for (const auto& f : c.frames)
                if (f.audio) sounds.insert(*f.audio);
        EXPECT_EQ(sounds, std::set<std::string>(m->audios().begin(), m->audios().end()));
    }
}

// Pins chosen values of single models, one or more for each kind of field, so a loader that drops,
// reorders or rounds a value shows up here. Editing the data of a model named below means editing
// its row too.
TEST(KzActionModel, GivenRowsHoldTheirValues) {
    KzActionModelPtr m1 = KzActionModelMng::read(1);
    const auto& p = m1->properties();
    // Compared as a vector, so the order of the symbols counts as well as their presence.
    EXPECT_EQ(p.symbols, (std::vector<int>{100, 101, 102, 103, 105, 106, 107, 108, 210, 220, 230, 310, 320,
                                           330, 340, 341, 342}));
    EXPECT_EQ(p.bodyPoints, (std::vector<double>{-73, -8,  -73, 86, -73, 180, 41, -8, 41, 38, 41, 133,
                                                 41,  180, -35, 38, -35, 133, 2,  -8, 2,  86, 2,  180}));
    EXPECT_DOUBLE_EQ(p.headerOffset.x, -12.25);
    EXPECT_DOUBLE_EQ(p.headerOffset.y, 199.95);
    EXPECT_DOUBLE_EQ(p.walkVel, 350);
    EXPECT_DOUBLE_EQ(p.zScale, 0.6);
    EXPECT_DOUBLE_EQ(p.laytime, 0.8);
    EXPECT_EQ(p.portrait, "icon_portrait_L1");
    const KzActionClip* lay = m1->clip(103);
    EXPECT_DOUBLE_EQ(lay->frames[0].rotation, -30);
    EXPECT_DOUBLE_EQ(lay->frames[0].x, -85.55);
    const KzActionClip* jump = m1->clip(105);
    EXPECT_EQ(jump->frames[0].audio, "audios/skill/tiao-yue.mp3");
    EXPECT_FALSE(jump->frames[0].audioOnce);
    EXPECT_TRUE(jump->frames[0].has_script());
    EXPECT_FALSE(m1->clip(100)->frames[0].has_script());

    // Model 100, clip 210: three key frames on frames 2 to 4, three victim entries.
    KzActionModelPtr m100 = KzActionModelMng::read(100);
    const KzActionClip* a = m100->clip(210);
    // 4/7 has no exact double, so a small tolerance lets the duration be computed by another order
    // of operations.
    EXPECT_NEAR(a->duration(), 4.0 / 7.0, 1e-12);
    EXPECT_EQ(a->key_frame_count(), 3);
    // Frame numbers in the comment above count from 1 and the index from 0: frames[3] is frame 4,
    // the last of the three key frames.
    EXPECT_EQ(a->frames[3].key->attackBounds, (std::vector<double>{-95, 27, 311, 379}));
    ASSERT_TRUE(a->lastShot);
    EXPECT_EQ(a->lastShot->keyFrameIndex, 3);
    const KzSkillConfig& c = *a->config;
    EXPECT_EQ(c.rangeX, 282);
    EXPECT_TRUE(c.victimAgravic);
    EXPECT_DOUBLE_EQ(c.lastShotVelY, 1000);
    EXPECT_DOUBLE_EQ(c.animationDamp, 0.6);
    // 60 here against 50 in the next check shows that the two numbers pick different entries. With
    // three entries, 4 lies past the end of the list and still has to get an answer.
    EXPECT_DOUBLE_EQ(c.victim_for(2).offsetY, 60);
    EXPECT_DOUBLE_EQ(c.victim_for(4).offsetY, 50);  // the list repeats from the first entry
    const KzSkillConfig& c310 = *m100->config(310);
    // End condition 3 is one that needs a count: the broken-copy case that strips endCount from
    // this same clip expects a refusal.
    EXPECT_EQ(c310.endCondition, 3);
    EXPECT_EQ(c310.endCount, 2);
    EXPECT_EQ(m100->audios(),
              (std::vector<std::string>{"audios/monster/youmingshi.mp3", "audios/shiyong/1010101.mp3"}));

    // Model 90: the key frame whose rotation was a bare NaN is shown unrotated.
    KzActionModelPtr m90 = KzActionModelMng::read(90);
    EXPECT_DOUBLE_EQ(m90->clip(210)->frames[4].rotation, 0);
    // The frame before keeps its 20 degrees, so the zero belongs to that one frame and not to the
    // whole clip.
    EXPECT_DOUBLE_EQ(m90->clip(210)->frames[3].rotation, 20);
    EXPECT_NEAR(m90->clip(210)->duration(), 5.0 / 6.0, 1e-12);
    EXPECT_EQ(KzActionModelMng::read(96)->clip(101)->frames[0].name, "act_96_walk0000");
    EXPECT_EQ(KzActionModelMng::read(139)->clip(101)->frames[3].name, "act_139_walk0003");

    // The skill parts of 109 and 117: free, type 2, launched by their cast.
    KzActionModelPtr m109 = KzActionModelMng::read(109);
    EXPECT_EQ(m109->config(310)->subskills, std::vector<int>{311});
    const KzSkillConfig& part = *m109->config(311);
    EXPECT_EQ(part.type, 2);
    EXPECT_FALSE(part.binding);
    EXPECT_DOUBLE_EQ(part.repeats[0].timestamp, 0.5);
    EXPECT_DOUBLE_EQ(part.repeats[0].x, 80);
    EXPECT_TRUE(m109->clip(311)->frames[0].audioOnce);
    EXPECT_EQ(m109->clip(210)->frames[1].key->attackBounds[2], 99);  // box 1 px inside the quad
    EXPECT_DOUBLE_EQ(KzActionModelMng::read(117)->config(311)->endTime, 1.6);

    // Models 6 and the static objects: attack clips without frames last 0 s.
    EXPECT_DOUBLE_EQ(KzActionModelMng::read(10010)->clip(210)->duration(), 0);
    // The two static objects differ in this flag, so it has to come from each model's own file and
    // not from a rule for the group.
    EXPECT_TRUE(KzActionModelMng::read(10010)->properties().alwaysOnGround);
    EXPECT_FALSE(KzActionModelMng::read(10015)->properties().alwaysOnGround);
    EXPECT_EQ(KzActionModelMng::read(10013)->clip(210)->key_frame_count(), 4);
    EXPECT_EQ(KzActionModelMng::read(6)->clip(230)->key_frame_count(), 0);
    // Body points are x, y pairs in one flat list: 122 numbers are 61 points, and the 28 of model
    // 168 are 14.
    EXPECT_EQ(KzActionModelMng::read(999999)->properties().bodyPoints.size(), 122u);
    EXPECT_EQ(KzActionModelMng::read(168)->properties().bodyPoints.size(), 28u);

    // NPCs: idle only, loops of 0.8 s except 100005 and 100013.
    struct Npc {
        int kind;
        double loop;
        double hx, hy;
    };
    // The first row stands for the common 0.8 s loop, the other two are the exceptions. Each row
    // also gives the header offset, which may be negative, as the -16 of 100013.
    for (Npc n : {Npc{100001, 0.8, 5, 204}, Npc{100005, 4.0 / 6.0, 1, 242}, Npc{100013, 0.5, -16, 224}}) {
        KzActionModelPtr m = KzActionModelMng::read(n.kind);
        EXPECT_EQ(m->properties().symbols, std::vector<int>{100});
        // An empty list is valid body data: what the parser refuses is an odd count, and zero is
        // even.
        EXPECT_TRUE(m->properties().bodyPoints.empty());
        EXPECT_NEAR(m->clip(100)->duration(), n.loop, 1e-12);
        EXPECT_DOUBLE_EQ(m->properties().headerOffset.x, n.hx);
        EXPECT_DOUBLE_EQ(m->properties().headerOffset.y, n.hy);
    }
}

// Each case makes one change to a real model and expects the refusal to name the exact place. The
// checks must therefore run in an order that meets the intended fault before any side effect of
// the same change.
TEST(KzActionModel, BrokenCopiesAreRefusedNamingTheField) {
    // `what` labels the trace, `kind` picks the model file to copy and `field` is the path
    // expected from the error. `damage` is a plain function pointer, so the lambdas in the table
    // cannot capture anything.
    struct Case {
        const char* what;
        int kind;
        void (*damage)(json&);
        const char* field;
    };
    // Paths join keys with dots and give list positions from 0 in brackets:
    // 210.frames[1].attackPoints is the polygon of the second frame of clip 210. A missing entry
    // is reported under the path it should have had, and a broken reference under the place that
    // refers to it, as properties.symbols[6] for the erased clip 310.
    const Case cases[] = {
        {"missing property", 100, [](json& d) { d["properties"].erase("walkVel"); }, "properties.walkVel"},
        {"mistyped property", 100, [](json& d) { d["properties"]["gravity"] = "3000"; },
         "properties.gravity"},
        {"point without y", 1, [](json& d) { d["properties"]["headerOffset"].erase("y"); },
         "properties.headerOffset.y"},
        {"odd body points", 100, [](json& d) { d["properties"]["bodyPoints"].push_back(1); },
         "properties.bodyPoints"},
        {"no audios", 100, [](json& d) { d.erase("audios"); }, "audios"},
        {"zero frame rate", 100, [](json& d) { d["101"]["frameRate"] = 0; }, "101.frameRate"},
        {"key frame without shapes", 100, [](json& d) { d["210"]["frames"][1].erase("attackPoints"); },
         "210.frames[1].attackPoints"},
        {"short polygon", 100, [](json& d) { d["210"]["frames"][1]["attackPoints"].erase(0); },
         "210.frames[1].attackPoints"},
        {"key frames without config", 100, [](json& d) { d["210"].erase("config"); }, "210.config"},
        {"mistyped range", 100, [](json& d) { d["210"]["config"]["rangeX"] = 282.5; }, "210.config.rangeX"},
        {"empty victims", 100, [](json& d) { d["210"]["config"]["victims"] = json::array(); },
         "210.config.victims"},
        {"velocity entry without speed", 100,
         [](json& d) { d["310"]["config"]["attackers"][0].erase("velXZ"); }, "310.config.attackers[0].velXZ"},
        {"count end without count", 100, [](json& d) { d["310"]["config"].erase("endCount"); },
         "310.config.endCount"},
        {"end code out of range", 100, [](json& d) { d["210"]["config"]["endCondition"] = 9; },
         "210.config.endCondition"},
        {"key differs from symbol", 100, [](json& d) { d["210"]["symbol"] = 220; }, "210.symbol"},
        {"listed clip missing", 100, [](json& d) { d.erase("310"); }, "properties.symbols[6]"},
        {"part missing", 109,
         [](json& d) {
             // Removing clip 311 alone would trip the check that listed clips exist. Its symbol is
             // taken off the list too, so that the one thing left pointing at it is the subskills
             // entry of 310.
             d.erase("311");
             auto& s = d["properties"]["symbols"];
             // Works while 311 is the last symbol of model 109. If a symbol is added after it,
             // this has to look 311 up instead.
             s.erase(s.size() - 1);
         },
         "310.config.subskills[0]"},
        {"stray key", 100, [](json& d) { d["extra"] = 1; }, "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = real_file(c.kind);
        // The untouched copy must pass first; otherwise a refusal after the damage might come from
        // the real file and prove nothing.
        EXPECT_EQ(refused_field(doc), "");
        c.damage(doc);
        EXPECT_EQ(refused_field(doc), c.field);
    }
}

// Follows one record through get, purge, get again and preload, then does the same with an id that
// has no file. The steps build on each other, so their order matters.
TEST(KzActionModelMng, CachesPerIdUntilPurgeAndRefusesMissingFiles) {
    // The cache is shared by the tests of one process, so earlier reads are dropped before
    // counting on a first one.
    KzActionModelMng::purge();
    KzActionModelPtr a = KzActionModelMng::get(102);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind(), 102);
    // Compares pointers, not contents: the second get must hand out the very same record.
    EXPECT_EQ(KzActionModelMng::get(102), a);  // one read between purges
    KzActionModelMng::purge();
    EXPECT_FALSE(KzActionModelMng::is_cached(102));
    KzActionModelPtr b = KzActionModelMng::get(102);
    // `a` is still held, so its memory cannot be reused for the new record and the pointers are
    // bound to differ. Letting go of `a` earlier would make this check unreliable.
    EXPECT_NE(b, a);
    EXPECT_EQ(a->clip(100)->frames.size(), 4u);  // a record handed out outlives the purge

    engine::LogCapture log;
    // A missing file gives nullptr and an error line, not an exception, and the failure is not
    // kept as a cached entry.
    EXPECT_EQ(KzActionModelMng::get(8), nullptr);
    EXPECT_TRUE(log.contains("[ERR] [KzActionModelMng] legacy/Data/actions/action_8.json"));
    EXPECT_FALSE(KzActionModelMng::is_cached(8));
    // Empties the capture of get's error line, so the check after preload sees only what preload
    // logs: it answers false for a missing file without a word.
    log.clear();
    EXPECT_FALSE(KzActionModelMng::preload(8));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(KzActionModelMng::preload(102));
    EXPECT_NE(KzActionModelMng::get(102), b);  // preload replaced the record
    KzActionModelMng::purge();
}

TEST(KzActionModelMng, ModelFilesAreModulesAndTheEagerListLoadsItsModels) {
    // Forgets earlier results so that the loaded and not-loaded checks below speak of this test's
    // requests alone.
    ModuleRegistry::instance().forget_results();
    // The any_cast throws unless the module's result is exactly a KzActionModelPtr, so this also
    // pins the type a model module gives.
    auto m = std::any_cast<KzActionModelPtr>(require_ex("Data/actions/action_100001"));
    EXPECT_EQ(m->kind(), 100001);
    const std::vector<int> eager = KzActionCatalogue::eager_list();
    EXPECT_EQ(eager.size(), 92u);
    engine::LogCapture log;
    const std::vector<int> loaded = KzActionCatalogue::load_eager_list();
    // 92 ids less the three without a file, 8, 9 and 10, leave 89. A missing model is logged and
    // skipped, and the rest of the list still loads.
    EXPECT_EQ(loaded.size(), 89u);
    for (int missing : {8, 9, 10})
        EXPECT_TRUE(log.contains("no model file for id " + std::to_string(missing)));
    // Models 6, 168 and 10010 do have files, which other tests here read, so the load has to
    // follow the list and not the folder.
    for (int absent : {6, 11, 37, 168, 10010, 100011, 100018})
        EXPECT_FALSE(ModuleRegistry::instance().is_loaded(KzActionModelMng::module_name(absent))) << absent;
    EXPECT_TRUE(ModuleRegistry::instance().is_loaded("legacy.Data.actions.action_999999"));
    ModuleRegistry::instance().forget_results();
}

TEST(KzActionAssets, IndexAnswersTheGivenSheets) {
    // KzAssetMng keeps its index in shared state, so it is cleared here and again at the end.
    KzAssetMng::clear();
    // The module itself registers under platform().resources_path, which is "res/".
    const KzActionAssets::Index index = KzActionAssets::read();
    EXPECT_EQ(KzActionAssets::register_all(index, "res/").size(), 104u);
    EXPECT_EQ(index.lists.size(), 208u);
    EXPECT_EQ(index.entries.size(), 104u);

    using Set = KzAssetMng::AssetSet;
    const std::string u1 = "res/images/actions/act_1_union_01.plist";
    const std::string u2 = "res/images/actions/act_1_union_02.plist";
    EXPECT_EQ(KzAssetMng::get_action_asset(1, 100, 101), (Set{u1}));
    // Answers are sets of sheets: one symbol may need two, and symbols that share a sheet name it
    // once, as 100 and 101 do with u1 above.
    EXPECT_EQ(KzAssetMng::get_action_asset(1, 102), (Set{u1, u2}));
    EXPECT_EQ(KzAssetMng::get_action_asset(1, 100, 102), (Set{u1, u2}));
    EXPECT_EQ(KzAssetMng::get_action_asset(11, 340),
              (Set{"res/images/actions/act_11_union_03.plist", "res/images/actions/act_0_common1.plist"}));
    EXPECT_EQ(KzAssetMng::get_action_asset(168, 101), KzAssetMng::get_action_asset(999999, 101));
    // Without a symbol the answer covers more than the listed actions: the sheet of the common hit
    // spark is in it.
    Set all = KzAssetMng::get_action_asset(1);
    EXPECT_TRUE(all.count("res/images/battle/hit_efftect.plist"));
    EXPECT_EQ(KzAssetMng::get_action_asset(100001, 100),
              (Set{"res/images/actions/act_100001_fightbreath.plist"}));
    engine::LogCapture log;
    // A symbol the index does not know gives an empty set and a log line with the model and
    // symbol, so a caller needs no error handling of its own.
    EXPECT_TRUE(KzAssetMng::get_action_asset(100001, 101).empty());
    EXPECT_TRUE(log.contains("[KzAssetMng] kid:100001 symbol:101"));
    EXPECT_TRUE(KzAssetMng::get_action_asset(1, 311).empty());
    EXPECT_TRUE(log.contains("[KzAssetMng] kid:1 symbol:311"));
    // Model 109 shows model 110's idle pictures, so its sheets include 110's.
    EXPECT_TRUE(KzAssetMng::get_action_asset(109, 100).count("res/images/actions/act_110_union_01.plist"));
    for (const auto& [kind, symbols] : index.entries) EXPECT_FALSE(symbols.count(104)) << kind;
    KzAssetMng::clear();
}

TEST(KzActionAssets, IndexAndRegistryAgreeWithTheModelFiles) {
    const KzActionAssets::Index index = KzActionAssets::read();
    // These models have no entry in the index. That fits the totals pinned in the other tests: 111
    // catalogue ids less these seven are the 104 entries.
    for (int kind : {6, 37, 10010, 10012, 10013, 10014, 10015})
        EXPECT_FALSE(index.entries.count(kind)) << kind;
    for (const auto& [kind, symbols] : index.entries) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(KzActionCatalogue::has_model(kind));
        KzActionModelPtr m = KzActionModelMng::read(kind);
        std::set<int> expected;
        // Keeps everything below 300 and, above that, the main clips that end in 0: 230 and 310
        // stay, while 311, 341 and 342 drop out because 311 % 10 is 1 and so on.
        for (int s : m->properties().symbols)
            if (s < 300 || s % 10 == 0) expected.insert(s);  // no entry for second and third parts
        // The hit spark is added by hand, since each entry has it and no symbols list does.
        expected.insert(109);
        std::set<int> got;
        for (const auto& [s, list] : symbols) got.insert(s);
        EXPECT_EQ(got, expected);
    }

    KzSkillClassRegistry::clear();
    EXPECT_EQ(KzSkillClassRegistry::load(), 46);
    int pairs = 0;
    for (const auto& [kind, symbols] : KzSkillClassRegistry::registrations()) {
        KzActionModelPtr m = KzActionModelMng::read(kind);
        for (const auto& [symbol, cls] : symbols) {
            // Packs both ids into one number for the trace: model 3 with symbol 341 reads 3341.
            SCOPED_TRACE(kind * 1000 + symbol);
            ++pairs;
            EXPECT_EQ(cls, KzSkillClassRegistry::REPEAT_SKILL);
            EXPECT_TRUE(symbols_of(*m).count(symbol));
            // A registered part is reached from its main clip and releases several copies.
            const KzSkillConfig* main = m->config(symbol / 10 * 10);
            ASSERT_TRUE(main);
            EXPECT_NE(std::find(main->subskills.begin(), main->subskills.end(), symbol),
                      main->subskills.end());
            EXPECT_GT(m->config(symbol)->repeats.size(), 1u);
        }
    }
    // The pairs found by walking the registry must match the count load() answered.
    EXPECT_EQ(pairs, 46);
    EXPECT_EQ(KzSkillClassRegistry::class_for(3, 341), "KzBattleRepeatSkill");
    EXPECT_EQ(KzSkillClassRegistry::class_for(7, 341), "KzBattleRepeatSkill");
    // Pairs nobody registered fall back to KzBattleSkill, whether the model is a fighter or an NPC
    // such as 100001.
    EXPECT_EQ(KzSkillClassRegistry::class_for(37, 341), "KzBattleSkill");
    EXPECT_EQ(KzSkillClassRegistry::class_for(1, 341), "KzBattleSkill");
    EXPECT_EQ(KzSkillClassRegistry::class_for(100001, 100), "KzBattleSkill");
    KzSkillClassRegistry::register_class(1, 341, "KzBattleRepeatSkill");
    KzSkillClassRegistry::register_class(1, 341, "KzBattleSkill");  // the later class wins
    EXPECT_EQ(KzSkillClassRegistry::class_for(1, 341), "KzBattleSkill");
    // Taking a registration away brings the fallback back, where the same pair answered
    // KzBattleRepeatSkill a few lines up.
    KzSkillClassRegistry::unregister_class(3, 341);
    EXPECT_EQ(KzSkillClassRegistry::class_for(3, 341), "KzBattleSkill");
    KzSkillClassRegistry::clear();
}

// Puts a broken file in a folder of its own ahead of the real data, and expects the reader to
// refuse it whole. The checks inside are all non-fatal, because a fatal one would return before
// the search paths are restored and the folder removed.
TEST(KzActionAssets, BrokenIndexOrRegistryIsRefusedWhole) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KZ_BINARY_DIR) / "test_legacy_actions_patch";
    fs::create_directories(dir / "legacy/Data");
    auto& files = engine::FileUtils::instance();
    // Search paths are shared by the whole process, so the list is kept to be put back at the end.
    const auto saved = files.searchPaths();
    files.addSearchPath(dir.string() + "/", true);
    struct Case {
        const char* file;
        const char* text;
        const char* field;
    };
    // The first index names list 3 where a single list exists; the second has a number where a
    // sheet name belongs. The third puts a sound row before the bad one, so a loader that
    // registers as it reads would leave model 2 behind and fail the emptiness check.
    const Case cases[] = {
        {"action_assets.json", R"({"lists": [["a.plist"]], "entries": [{"kind": 1, "symbols": {"100": 3}}]})",
         "entries[0].symbols.100"},
        {"action_assets.json", R"({"lists": [["a.plist", 2]], "entries": []})", "lists[0][1]"},
        {"action_skill_class.json",
         R"({"registrations": [{"kind": 2, "symbol": 331, "class": "KzBattleRepeatSkill"},
            {"kind": 3, "symbol": "341", "class": "KzBattleRepeatSkill"}]})",
         "registrations[1].symbol"},
        {"action_skill_class.json",
         R"({"registrations": [{"kind": 2, "symbol": 331, "class": "KzNoSuchSkill"}]})",
         "registrations[0].class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the reader opens the file.
        std::ofstream(dir / "legacy/Data" / c.file) << c.text;
        // Starts from an empty registry, so anything found in it after the refusal was put there
        // by this load.
        KzSkillClassRegistry::clear();
        try {
            if (std::string(c.file) == "action_assets.json")
                KzActionAssets::read();
            else
                KzSkillClassRegistry::load();
            // Reached only when nothing was thrown; it records a failure and lets the cleanup go
            // on.
            ADD_FAILURE() << "accepted";
        } catch (const KzDataError& e) {
            // The error names the file by its path inside the content, not by the patch folder it
            // was found in.
            EXPECT_EQ(e.file(), std::string("legacy/Data/") + c.file);
            EXPECT_EQ(e.field(), c.field);
        }
        EXPECT_TRUE(KzSkillClassRegistry::registrations().empty());  // nothing half-registered
        // Removed before the next case, so that each case has just its own broken file in front of
        // the real data.
        fs::remove(dir / "legacy/Data" / c.file);
    }
    files.setSearchPaths(saved);
    fs::remove_all(dir);
}

TEST(KzActionData, GeneratedFilesAreCurrent) {
    // A machine without python3 skips the check instead of failing it. The output is thrown away,
    // as only the exit status matters.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string cmd = std::string("python3 ") + KZ_SOURCE_DIR + "/tools/actiongen/actiongen.py --check";
    // A zero status from the generator's check mode is the pass; the message tells whoever sees
    // the failure which script to run.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/actiongen/actiongen.py";
}
