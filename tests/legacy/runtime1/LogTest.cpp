/*
 * Drives the battle log, the tagged trace loggers and the built-in text tables, and compares what
 * they produce with exact strings. The battle log is state shared by the whole process, so its
 * fixture closes it around each case and points the engine's writable path at a private temporary
 * folder. A case opens the log by account name, writes through several calls and then reads the
 * finished file back from disk. The trace case captures log lines in memory instead, and the text
 * case only queries tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace fs = std::filesystem;

namespace {

class BattleLogTest : public ::testing::Test {
protected:
    // The old writable path is read before it is replaced, because TearDown has to put it back.
    // Closing the log and unloading the legacy layer first drops whatever an earlier test in this
    // process left behind.
    void SetUp() override {
        // The process id keeps two runs on one machine apart; the removal below covers a folder
        // left over from a run that had the same id.
        root = fs::temp_directory_path() / ("kz_runtime1_" + std::to_string(::getpid()));
        fs::remove_all(root);
        storage = root / "store";
        fs::create_directories(storage);
        previous = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(storage.string() + "/");
        Log::close();
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
    }
    // The log is closed before its folder is deleted, so no stream stays open on a removed file.
    void TearDown() override {
        Log::close();
        LegacyCompat::unload();
        engine::FileUtils::instance().setWritablePath(previous);
        fs::remove_all(root);
    }
    // A file that cannot be opened reads as an empty string, so it shows up as a failed comparison
    // and not as an error here.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    engine::TestDriver driver;
    fs::path root, storage;
    std::string previous;
};

TEST_F(BattleLogTest, NamedAfterTheAccountAndKeptForTheRun) {
    Log::writelinef("before %d", 1);  // not open yet: nothing, no error
    EXPECT_FALSE(Log::is_open());

    KzPlayerMng players;
    auto owner = std::make_shared<KzPlayerModel>();
    owner->player_account_ = "hero";
    players.set_player_owner_model(owner);
    Log::init_with_account(players.get_player_owner_account());
    ASSERT_TRUE(Log::is_open());
    EXPECT_EQ(Log::path(), platform().get_storage_path() + "kz_hero.log");

    const std::string hashes(80, '#'), dashes(80, '-');
    Log::writeline(hashes);
    Log::writeline(hashes);
    Log::writelinef("Start new battle: %s", "1001");
    // Neither write nor writef ends the line, and write puts nothing between its arguments. The
    // text therefore runs on as "a1b" followed by "execute: time=   42", where %5d pads 42 with
    // three spaces, until the empty writeline ends the line.
    Log::write("a", 1, "b");
    Log::writef("execute: time=%5d", 42);
    Log::writeline();
    Log::writelinef("calculate_melee_hurt normal: %f, %f", 10.0, 2.5);

    // The same model object changes its account, so the second init really receives "other"; only
    // the already open log makes it keep the first file.
    owner->player_account_ = "other";
    Log::init_with_account(players.get_player_owner_account());  // a later login keeps the first file
    EXPECT_EQ(Log::path(), platform().get_storage_path() + "kz_hero.log");
    // Written after the second init, so finding it at the end of the first file proves that the
    // file was neither reopened empty nor swapped.
    Log::writelinef("Complete new battle: %s", "1001");

    // The log is still open here, so the writes must already have reached the file without a
    // close.
    EXPECT_EQ(read(storage / "kz_hero.log"), hashes + "\n" + hashes +
                                                 "\nStart new battle: 1001\na1bexecute: time=   42\n"
                                                 "calculate_melee_hurt normal: 10.000000, 2.500000\n"
                                                 "Complete new battle: 1001\n");
    EXPECT_FALSE(fs::exists(storage / "kz_other.log"));
}

// Dots, slashes, backslashes and newlines each become one underscore, while other characters such
// as Chinese ones stay. For "../../x" the six leading characters give six underscores after the
// "kz_" prefix.
TEST_F(BattleLogTest, HostileAccountNamesStayInsideTheStorageFolder) {
    struct Row {
        std::string account;
        std::string file;
    };
    for (const Row& r : {Row{"../../x", "kz_______x.log"}, Row{"a/b", "kz_a_b.log"}, Row{"..", "kz___.log"},
                         Row{"c\\d\ne", "kz_c_d_e.log"}, Row{"名字", "kz_名字.log"}}) {
        // An open log ignores a new account, so without this close every row after the first would
        // still see the first row's file name.
        Log::close();
        Log::init_with_account(r.account);
        ASSERT_TRUE(Log::is_open()) << r.account;
        EXPECT_EQ(fs::path(Log::path()).parent_path(), fs::path(platform().get_storage_path()).parent_path());
        EXPECT_EQ(fs::path(Log::path()).filename().string(), r.file);
    }
    EXPECT_FALSE(fs::exists(root / "x.log"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "x.log"));
}

TEST(TraceTest, TaggedLoggers) {
    engine::LogCapture logs;
    // The tracef form fills in its format, while the trace form below prints its text as it is, so
    // "100% done %s" keeps its percent signs.
    utility::wrap_tracef("[KzTaskFlow]")("start %s %d", "t", 3);
    utility::wrap_trace("[KzTask]")("100% done %s");
    tracef("%d-%d", 1, 2);
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"[KzTaskFlow] start t 3", "[KzTask] 100% done %s", "1-2"}));

    // Loading the extensions a second time says so.
    auto& reg = ModuleRegistry::instance();
    // Makes sure the module is loaded once, so that the reload is a second load; clearing the
    // capture in between leaves only the lines of that reload.
    reg.require("legacy.Core.KzExtensions");
    logs.clear();
    reg.reload("legacy.Core.KzExtensions");
    EXPECT_TRUE(logs.contains("[KzExtensions] utility table exist, it will cause collision."));
}

TEST(KzStrTest, TextsAndFragments) {
    EXPECT_EQ(KzStr::get("ALERT_OK"), "确定");
    // A missing text answers nullopt, but a missing attribute name answers an empty string, so
    // callers have to test the two differently.
    EXPECT_EQ(KzStr::get("NO_SUCH_KEY"), std::nullopt);
    EXPECT_EQ(KzStr::attr_name("MAX_HP"), "生命上限");
    EXPECT_EQ(KzStr::attr_name("NO_CODE"), "");
    for (const char* key :
         {"ALERT_OK", "ALERT_CANCEL", "LOGIN_NAME_TXT", "LOGIN_RECONNECT", "FIGURE_ATTR_BTN",
          "FIGURE_BAG_BTN", "GS", "ATTR_MP_STR", "ATTR_SUNDER_ARMOR_STR"})
        EXPECT_TRUE(KzStr::get(key)) << key;
    EXPECT_EQ(KzStr::en_US().size(), 12u);
    EXPECT_EQ(KzStr::zh_HK().size(), 12u);
    // Equal sizes together with every English key being found in the other table mean that both
    // hold exactly the same keys.
    for (const auto& [key, text] : KzStr::en_US()) EXPECT_EQ(KzStr::zh_HK().count(key), 1u) << key;
    EXPECT_EQ(KzStr::en_US().at("LOGIN_LOGIN_BTN"), "Sign in");
    EXPECT_EQ(KzStr::zh_HK().at("LOGIN_NAME_TXT"), "點擊輸入用戶名");
}

}  // namespace
