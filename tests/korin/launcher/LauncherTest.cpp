/*
 * Runs the launcher's update flow from launch() to its end against a local HTTP server and checks
 * what reached the recorded screen, the content folder, the key-value store and the log. A test
 * sets the web root and, where it matters, the installed version before launch(), then steps
 * frames until settled() reports a relaunch request, a hand-over or a failure text. Runtime and
 * Settings are process-wide, so they carry state between launches until the fixture resets it. The
 * plan tests need no server: they give version lists straight to CheckDownload and look at the
 * steps it returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/PatchInstaller.hpp"
#include "src/system/login/CheckDownload.hpp"
#include "src/system/login/Download.hpp"
#include "tests/korin/launcher/LauncherFixture.hpp"
#include "tests/native/TestHttpServer.hpp"
#include "tests/native/ZipBuilder.hpp"
#include "tools/webservice/WebService.hpp"

namespace {

namespace fs = std::filesystem;
using korin::UpdateMediator;
using nlohmann::json;

// Served and read in place; the test that takes an archive away works on a copy, so the source
// tree keeps its files.
const fs::path kShippedData = fs::path(KZ_SOURCE_DIR) / "tools/webservice/data";

// Opened in binary so the bytes compare exactly. A file that cannot be opened reads as an empty
// string, so a comparison with the expected text fails instead of throwing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string key(const char* name) {
    return engine::UserDefault::instance().getStringForKey(name);
}

// Shares such as 80 / 3 have no exact binary form, so the sum depends on the order of the
// additions; == could fail on the last bit.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// The shipped web-service data: versions "3", 1 and 2; the player has version 1 installed.
class LauncherRoad : public ::testing::Test, public kztest::LauncherFixture {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no launch runs against a service
    // that did not start. With version 1 installed, versions 2 and 3 of the shipped list count as
    // newer.
    void SetUp() override {
        ASSERT_GT(service.start(0), 0);
        setRoot(service.rootUrl());
        korin::Runtime::instance().setVersion(1);
    }
    void TearDown() override { service.stop(); }
    // As a member of the derived class it is built after LauncherFixture and destroyed before it,
    // so TearDown stops it while the mediator still exists.
    tools::WebService service{kShippedData};
};

TEST_F(LauncherRoad, DownloadsNewerPatchesInOrderThenRelaunchesAndHandsOverNextRun) {
    // Capturing starts before launch(), since the checks below look for the very first steps of
    // the flow.
    engine::LogCapture log;
    launch();
    // launch() alone puts the bar at 0; no frame has been stepped yet.
    EXPECT_EQ(screen->bar.front(), 0);
    // settled() also holds on a failure, so a broken run ends here at once instead of using up the
    // time limit, and the next assertion prints the failure text.
    ASSERT_TRUE(runUntil([&] { return settled(); }));
    ASSERT_TRUE(relaunched()) << screen->failure;

    EXPECT_TRUE(log.contains("version.php?version=1&platform=android"));
    // The check owns the first 20 percent of the bar, and the downloads share the other 80.
    EXPECT_EQ(screen->moves.front(), (std::pair<double, double>{20, 0.2}));
    // Version 2 first (from 20 + 1/3 x 80), then version 3, ending at 100.
    const double start2 = 20 + 1.0 / 3 * 80;
    // The list has three entries, so a share is 80 / 3 = 26.67. Version 1 is installed but still
    // takes the share from 20 to 46.67, which puts version 2 at 46.67 and version 3 at 73.33. The
    // search skips whatever the check drew before that.
    auto at = std::find_if(screen->bar.begin(), screen->bar.end(), [&](double v) { return near(v, start2); });
    ASSERT_NE(at, screen->bar.end());
    // From the first download on, the bar must not step back, also not where one archive ends and
    // the next begins.
    EXPECT_TRUE(std::is_sorted(at, screen->bar.end()));
    EXPECT_TRUE(near(screen->bar.back(), 100));
    std::vector<std::string> started;
    for (const auto& line : log.lines())
        if (line.rfind("=> launcher start:  ", 0) == 0) started.push_back(line.substr(20));
    // The prefix cut off above is 20 characters long, so a line leaves just the task's name. The
    // service lists version "3" first; the downloads still run by rising version.
    EXPECT_EQ(started, (std::vector<std::string>{"checkUpdate", "checkDownload", "download content_2.zip",
                                                 "download content_3.zip"}));
    EXPECT_TRUE(screen->hasText("正在下载中...("));

    EXPECT_EQ(korin::Runtime::instance().getVersion(), 3);
    // Both keys are set while a download is under way and must be empty again once its archive is
    // installed; the failure cases below check the opposite.
    EXPECT_EQ(key(korin::Download::KEY_FILENAME), "");
    EXPECT_EQ(key(korin::Download::KEY_VERSION), "");
    const fs::path content = writable.content();
    EXPECT_EQ(readFile(content / "patch_notes/content_2.txt"), "content patch 2\n");
    EXPECT_EQ(readFile(content / "patch_notes/content_3.txt"), "content patch 3\n");
    EXPECT_EQ(readFile(content / "res/data/content_version.txt"), "3\n");
    // Version 1 was already installed, so its archive must not be fetched or unpacked again.
    EXPECT_FALSE(fs::exists(content / "patch_notes/content_1.txt"));

    // The flow never reaches the hand-over after a relaunch, whatever frames follow.
    driver.steps(5);
    EXPECT_EQ(handOvers, 0);
    EXPECT_FALSE(log.contains("start:  signIn"));

    // The relaunched start-up: nothing is newer, so the launcher hands over.
    korin::Runtime::instance().takeLaunchRequest();
    // The request is taken before this launch because it outlives the mediator: left standing, it
    // would make relaunched() true below. The new check now starts from version 3, which the first
    // run stored.
    launch();
    ASSERT_TRUE(runUntil([&] { return handOvers > 0 || !screen->failure.empty(); }));
    EXPECT_EQ(handOvers, 1);
    EXPECT_FALSE(relaunched());
    EXPECT_EQ(screen->texts.back(), "正在加载数据...");
    EXPECT_EQ(screen->progress, 100);
    EXPECT_GE(screen->stops, 1);
    // The per-frame re-fit of the loading row ends at the hand-over.
    const int refits = screen->refits;
    driver.steps(3);
    EXPECT_EQ(screen->refits, refits);
}

// Failures on the way: the failure shows with its two choices, nothing is installed, and the
// player can go on with the installed content.
struct FailureCase {
    const char* what;
    std::function<void(kztest::TestHttpServer&)> serve;  // puts the version list and archives
    const char* text;
    // When true, the file name and version keys must still hold "c2.zip" and "2" after the
    // failure; when false, both must be empty because the flow stopped at the version list.
    bool keysKept;  // a download had started
};

// A list of the one entry c2.zip, version 2; without a digest when md5 is nothing.
std::string versionList(kztest::TestHttpServer& server, const std::optional<std::string>& md5) {
    json entry{{"name", "c2.zip"}, {"version", 2}};
    // Without a digest the key is left out altogether. An empty "md5" would mean something else to
    // CheckDownload: it blocks the entry, while a missing one leaves the decision to the archive's
    // own checks.
    if (md5) entry["md5"] = *md5;
    return json{{"path", server.url("/p/")}, {"arr", {entry}}}.dump();
}

const std::string kArchive = kztest::buildZip({{"patch_notes/c2.txt", "two"}});

// kArchive with one byte of its member's content changed: only the member's checksum tells.
std::string withBadChecksum() {
    std::string bytes = kArchive;
    // Works as long as the member's text stands uncompressed in the archive: "two" becomes "Two"
    // while the size and the stored checksum stay as they were. If the text is not found, the
    // archive comes back unchanged, which the case using it rules out first.
    const auto at = bytes.find("two");
    if (at != std::string::npos) bytes[at] = 'T';
    return bytes;
}

class LauncherFailure : public ::testing::TestWithParam<FailureCase>, public kztest::LauncherFixture {};

TEST_P(LauncherFailure, ShowsTheFailureInstallsNothingAndLetsThePlayerGoOn) {
    const FailureCase& c = GetParam();
    kztest::TestHttpServer server;
    c.serve(server);
    setRoot(server.root());
    korin::Runtime::instance().setVersion(1);

    launch();
    ASSERT_TRUE(runUntil([&] { return settled(); })) << c.what;
    EXPECT_EQ(screen->failure, c.text) << c.what;
    EXPECT_FALSE(relaunched());
    EXPECT_EQ(handOvers, 0);
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 1);
    EXPECT_FALSE(fs::exists(fs::path(writable.content()) / "patch_notes/c2.txt"));
    // The keys tell the two kinds of failure apart: a download that broke off leaves its name and
    // version behind, a bad list never got that far.
    EXPECT_EQ(key(korin::Download::KEY_FILENAME), c.keysKept ? "c2.zip" : "");
    EXPECT_EQ(key(korin::Download::KEY_VERSION), c.keysKept ? "2" : "");
    // Nothing moves on by itself.
    driver.steps(10);
    EXPECT_EQ(handOvers, 0);

    // Calling an empty std::function throws, so its presence is asserted first. Going on must
    // clear the failure and reach the hand-over with version 1 still installed.
    ASSERT_TRUE(screen->goOn);
    screen->goOn();
    EXPECT_TRUE(screen->failure.empty());
    ASSERT_TRUE(runUntil([&] { return handOvers > 0; }));
    EXPECT_EQ(screen->texts.back(), "正在加载数据...");
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherFailure,
    ::testing::Values(
        FailureCase{"version request fails", [](kztest::TestHttpServer&) {},
                    UpdateMediator::TEXT_CHECK_FAILED, false},
        FailureCase{"body not JSON",
                    [](kztest::TestHttpServer& s) { s.put("/version.php", "<html>oops</html>"); },
                    UpdateMediator::TEXT_BAD_LIST, false},
        FailureCase{"body a list", [](kztest::TestHttpServer& s) { s.put("/version.php", "[1, 2]"); },
                    UpdateMediator::TEXT_BAD_LIST, false},
        FailureCase{"no arr", [](kztest::TestHttpServer& s) { s.put("/version.php", R"({"path": "x"})"); },
                    UpdateMediator::TEXT_BAD_LIST, false},
        FailureCase{"wrong md5",
                    [](kztest::TestHttpServer& s) {
                        // The archive itself is whole; its digest is taken from other bytes, so
                        // the digest comparison alone has to refuse it.
                        s.put("/p/c2.zip", kArchive);
                        s.put("/version.php", versionList(s, korin::strmd5("something else")));
                    },
                    UpdateMediator::TEXT_DOWNLOAD_FAILED, true},
        FailureCase{"truncated archive",
                    [](kztest::TestHttpServer& s) {
                        // The digest is made from the cut bytes and therefore matches. The
                        // download passes that comparison, and the refusal must come from reading
                        // the archive.
                        const std::string cut = kArchive.substr(0, kArchive.size() / 2);
                        s.put("/p/c2.zip", cut);
                        s.put("/version.php", versionList(s, korin::strmd5(cut)));
                    },
                    UpdateMediator::TEXT_DOWNLOAD_FAILED, true},
        FailureCase{"no digest and a truncated archive",
                    [](kztest::TestHttpServer& s) {
                        // The same half archive, now with no digest to compare, so nothing but the
                        // archive's structure can give it away.
                        s.put("/p/c2.zip", kArchive.substr(0, kArchive.size() / 2));
                        s.put("/version.php", versionList(s, std::nullopt));
                    },
                    UpdateMediator::TEXT_DOWNLOAD_FAILED, true},
        FailureCase{"no digest and a member whose checksum fails",
                    [](kztest::TestHttpServer& s) {
                        // Makes sure the byte really changed; with an intact archive the case
                        // would test nothing.
                        ASSERT_NE(withBadChecksum(), kArchive);
                        s.put("/p/c2.zip", withBadChecksum());
                        s.put("/version.php", versionList(s, std::nullopt));
                    },
                    UpdateMediator::TEXT_DOWNLOAD_FAILED, true},
        FailureCase{"no digest and a member that leaves the content folder",
                    [](kztest::TestHttpServer& s) {
                        // The archive is well formed and its checksum is right, so the refusal
                        // rests on the member's path, which climbs out of the target folder.
                        s.put("/p/c2.zip", kztest::buildZip({{"../patch_notes/c2.txt", "two"}}));
                        s.put("/version.php", versionList(s, std::nullopt));
                    },
                    UpdateMediator::TEXT_DOWNLOAD_FAILED, true},
        FailureCase{
            "archive missing",
            [](kztest::TestHttpServer& s) { s.put("/version.php", versionList(s, korin::strmd5(kArchive))); },
            UpdateMediator::TEXT_DOWNLOAD_FAILED, true}),
    [](const auto& info) {
        // gtest accepts letters, digits and underscores in a test name and wants names to be
        // unique, so two cases must differ in more than punctuation: "no arr" becomes "no_arr".
        // The cast matters because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(LauncherRetry, RetryAfterAFailureRunsTheCheckAgain) {
    kztest::LauncherFixture f;
    kztest::TestHttpServer server;
    f.setRoot(server.root());
    korin::Runtime::instance().setVersion(1);
    f.launch();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    ASSERT_EQ(f.screen->failure, UpdateMediator::TEXT_CHECK_FAILED);

    // The server had nothing to offer during the first check. The list and archive appear only
    // now, so a relaunch proves that retry asked the server again.
    server.put("/p/c2.zip", kArchive);
    server.put("/version.php", versionList(server, korin::strmd5(kArchive)));
    f.screen->retry();
    // settled() looks at the failure text, so retry must have cleared it by now; otherwise this
    // would return on the old failure without stepping a frame.
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    EXPECT_TRUE(f.relaunched()) << f.screen->failure;
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 2);
    EXPECT_EQ(readFile(fs::path(f.writable.content()) / "patch_notes/c2.txt"), "two");
}

// A list in the plain reply form (no digests), versions "3", 1 and 2 and an old -1 entry,
// with 1 installed: 2 then 3 download, each on the archive's own checks, then the relaunch.
TEST(LauncherList, AListWithoutDigestsInstallsTheNewerPatchesInOrder) {
    kztest::LauncherFixture f;
    kztest::TestHttpServer server;
    f.setRoot(server.root());
    // Every archive writes the shared c.txt and one file of its own. The shared file shows which
    // archive was unpacked last, the own files show which were unpacked at all: version 2 gives
    // c.txt "patch 2" and c2.txt "here".
    for (int v : {1, 2, 3})
        server.put("/p/c" + std::to_string(v) + ".zip",
                   kztest::buildZip({{"patch_notes/c.txt", "patch " + std::to_string(v)},
                                     {"patch_notes/c" + std::to_string(v) + ".txt", "here"}}));
    // The server holds no old.zip, so an attempt to fetch the -1 entry would end in a failure
    // instead of the relaunch.
    server.put("/version.php", json{{"path", server.url("/p/")},
                                    {"arr",
                                     {{{"name", "c3.zip"}, {"version", "3"}},
                                      {{"name", "old.zip"}, {"version", -1}},
                                      {{"name", "c1.zip"}, {"version", 1}},
                                      {{"name", "c2.zip"}, {"version", 2}}}}}
                                   .dump());
    korin::Runtime::instance().setVersion(1);
    engine::LogCapture log;
    f.launch();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    ASSERT_TRUE(f.relaunched()) << f.screen->failure;
    std::vector<std::string> started;
    for (const auto& line : log.lines())
        if (line.rfind("=> launcher start:  download", 0) == 0) started.push_back(line.substr(20));
    EXPECT_EQ(started, (std::vector<std::string>{"download c2.zip", "download c3.zip"}));
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 3);
    const fs::path content = f.writable.content();
    EXPECT_EQ(readFile(content / "patch_notes/c.txt"), "patch 3");
    EXPECT_TRUE(fs::exists(content / "patch_notes/c2.txt"));
    EXPECT_FALSE(fs::exists(content / "patch_notes/c1.txt"));
    EXPECT_FALSE(log.contains("[ERR]"));
}

TEST(LauncherList, NothingNewerHandsOverWithoutRestart) {
    kztest::LauncherFixture f;
    kztest::TestHttpServer server;
    f.setRoot(server.root());
    // The text "2" equals the installed version and so is not newer. The digests have the right
    // form, so neither entry is passed over for a fault, and no archive is served because none may
    // be requested.
    server.put("/version.php", json{{"path", server.url("/p/")},
                                    {"arr",
                                     {{{"name", "a.zip"}, {"version", "2"}, {"md5", std::string(32, 'a')}},
                                      {{"name", "b.zip"}, {"version", 1}, {"md5", std::string(32, 'b')}}}}}
                                   .dump());
    korin::Runtime::instance().setVersion(2);
    engine::LogCapture log;
    f.launch();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    EXPECT_EQ(f.handOvers, 1);
    EXPECT_FALSE(f.relaunched());
    EXPECT_FALSE(log.contains("start:  download"));
}

// What a version list installs for the installed version 1: never past an entry that cannot
// be installed, and the bar's shares over every entry of the list.
struct PlanCase {
    const char* what;
    json list;  // a list of one entry is json::array({...}): {x} alone is x itself to some compilers
    // The base is where the entry's share of the bar begins, written with the stream's default six
    // digits: 46.666... reads as 46.6667.
    std::vector<std::string> downloads;  // "name@base"
    // Empty when nothing stopped the plan, otherwise the entry's name and the reason, as in
    // "c3.zip: no archive digest".
    std::string blockedBy;
};

// The digest has the right length but belongs to no archive; plan() sees only the list, so its
// form is what counts here.
json patch(const std::string& name, json version) {
    return {{"name", name}, {"version", std::move(version)}, {"md5", std::string(32, 'c')}};
}
json undigested(const std::string& name, json version) {
    return {{"name", name}, {"version", std::move(version)}};
}
// Takes the record by value, so the caller's stays whole. A key that is gone differs from one that
// is null or empty, and the cases below use all three.
json without(json record, const char* key) {
    record.erase(key);
    return record;
}

// gtest finds this overload through the argument's namespace and prints the case's description
// where it would otherwise dump the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.what;
}

class LauncherPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(LauncherPlan, InstallsInOrderAndStopsBeforeAnEntryItCannotInstall) {
    const PlanCase& c = GetParam();
    const auto plan = korin::CheckDownload::plan(c.list, 1);
    std::vector<std::string> got;
    for (const auto& step : plan.downloads) {
        std::ostringstream text;
        text << step.patch.name << "@" << step.base;
        got.push_back(text.str());
        // The share is taken over the whole list, skipped and blocked entries included: six
        // entries give 13.33 each even if two of them download.
        EXPECT_TRUE(near(step.weight, 80.0 / double(c.list.size()))) << c.what;
        // A version listed as text, such as "3", must have become a number in the record that is
        // handed on to the download.
        EXPECT_TRUE(step.patch.record["version"].is_number()) << c.what;
    }
    EXPECT_EQ(got, c.downloads) << c.what;
    EXPECT_EQ(plan.blockedBy, c.blockedBy) << c.what;
}

// Shares go by rising version, and entries not newer than 1 take theirs without a download. With
// versions 1, 2 and 3 the bases are 20, 46.67 and 73.33. In the case with negative versions four
// of six entries are old, so version 2 starts at 20 + 4 x 13.33 = 73.33 and version 3 at 86.67. A
// newer entry with a fault keeps the steps before it and drops those after it: 2, faulty 3, 4
// leaves c2.zip alone. A null digest counts as none given, an empty or short one as a fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherPlan,
    ::testing::Values(
        PlanCase{"texts and numbers, out of order",
                 {patch("c3.zip", "3"), patch("c1.zip", 1.0), patch("c2.zip", 2)},
                 {"c2.zip@46.6667", "c3.zip@73.3333"},
                 ""},
        PlanCase{"no digests: the archives' own checks decide",
                 {undigested("c3.zip", "3"), undigested("c1.zip", 1), undigested("c2.zip", 2)},
                 {"c2.zip@46.6667", "c3.zip@73.3333"},
                 ""},
        PlanCase{"digests on some entries only",
                 {patch("c3.zip", 3), undigested("c2.zip", 2),
                  json{{"name", "c4.zip"}, {"version", 4}, {"md5", nullptr}}},
                 {"c2.zip@20", "c3.zip@46.6667", "c4.zip@73.3333"},
                 ""},
        PlanCase{
            "a newer entry listed with an empty digest (archive missing) stops the ones after it",
            {patch("c2.zip", 2), json{{"name", "c3.zip"}, {"version", 3}, {"md5", ""}}, patch("c4.zip", 4)},
            {"c2.zip@20"},
            "c3.zip: no archive digest"},
        PlanCase{"a digest that is no text",
                 {patch("c2.zip", 2), json{{"name", "c3.zip"}, {"version", 3}, {"md5", 12345}}},
                 {"c2.zip@20"},
                 "c3.zip: no archive digest"},
        PlanCase{"a short digest",
                 {patch("c2.zip", 2), json{{"name", "c3.zip"}, {"version", 3}, {"md5", "abc"}}},
                 {"c2.zip@20"},
                 "c3.zip: no archive digest"},
        PlanCase{"the first newer entry unusable: nothing installs",
                 {json{{"name", "../evil.zip"}, {"version", 2}, {"md5", std::string(32, 'c')}},
                  patch("c3.zip", 3)},
                 {},
                 "../evil.zip: unsafe name"},
        PlanCase{"a folder in the name", json::array({patch("sub/x.zip", 5)}), {}, "sub/x.zip: unsafe name"},
        PlanCase{"a back slash in the name",
                 json::array({patch("back\\x.zip", 5)}),
                 {},
                 "back\\x.zip: unsafe name"},
        PlanCase{"no name", {patch("c2.zip", 2), patch("", 3)}, {"c2.zip@20"}, "(unnamed): no name"},
        PlanCase{
            "unusable entries at or below the installed version are ignored; they still count in the shares",
            {patch("../old.zip", 1), without(patch("c0.zip", 0), "md5"), patch("c2.zip", 2)},
            {"c2.zip@73.3333"},
            ""},
        // A version that cannot be read may be newer than any other: nothing installs.
        PlanCase{"a version with letters",
                 {patch("c2.zip", 2), patch("c3.zip", "3a")},
                 {},
                 "c3.zip: version is not a whole number"},
        PlanCase{"a fractional version",
                 {patch("c2.zip", 2), patch("c25.zip", 2.5)},
                 {},
                 "c25.zip: version is not a whole number"},
        // Any negative version is older than all content: skipped, also when faulty otherwise.
        PlanCase{"negative versions among valid entries",
                 {patch("c3.zip", 3), patch("n.zip", -1), undigested("t.zip", "-1"), patch("c2.zip", 2),
                  without(patch("f.zip", -2.5), "md5"), json{{"name", "../bad.zip"}, {"version", -7}}},
                 {"c2.zip@73.3333", "c3.zip@86.6667"},
                 ""},
        PlanCase{"no version",
                 json::array({without(patch("c2.zip", 2), "version")}),
                 {},
                 "c2.zip: version is not a whole number"},
        PlanCase{
            "an entry that is no object", {patch("c2.zip", 2), "c3.zip"}, {}, "(unnamed): not an object"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A version given as text reads as the number it spells; text that spells no number, or no
// whole one, stays unreadable.
TEST(LauncherPlan, AVersionTextReadsAsTheNumberItSpells) {
    // Negative versions come out as -1 whatever their size or fraction, since all of them are
    // older than any content, while "-0" is plain 0. The last entry is the largest value a 32-bit
    // int holds.
    const std::pair<const char*, int> numbers[] = {
        {"2", 2},    {"2.0", 2},
        {"+2", 2},   {" 2", 2},
        {"2 ", 2},   {"\t 3\r\n", 3},
        {"2.", 2},   {"20e-1", 2},
        {"1E1", 10}, {"007", 7},
        {"-3", -1},  {"-2.5", -1},
        {" -0 ", 0}, {"2147483647", 2147483647},
    };
    // "2147483648" is one past the int range and "1e999" is past that of a double. Hexadecimal,
    // "inf" and "-nan" are forms strtod would take, yet they are refused here, as are a digit from
    // another script and a decimal comma.
    const char* refused[] = {"2.5", "3a",  "",    "   ",  "+",   "1e999", "2147483648", ".",  "2 3",
                             "++2", "+-2", "- 2", "0x10", "inf", "-nan",  "٢",          "2,0"};
    for (const auto& [text, version] : numbers) {
        const auto entry = korin::CheckDownload::read(patch("c.zip", text));
        EXPECT_EQ(entry.version, version) << '"' << text << '"';
        // Fatal, because the record's version is worth reading only when the entry has no fault.
        ASSERT_EQ(entry.fault, "") << '"' << text << '"';
        EXPECT_EQ(entry.patch.record["version"], version) << '"' << text << '"';
    }
    for (const char* text : refused) {
        const auto entry = korin::CheckDownload::read(patch("c.zip", text));
        // No value at all, as opposed to -1: an unreadable version stops the whole plan, while a
        // negative one is merely skipped.
        EXPECT_EQ(entry.version, std::nullopt) << '"' << text << '"';
        EXPECT_EQ(entry.fault, "version is not a whole number") << '"' << text << '"';
    }
    // Such a version no longer stops the whole list.
    const auto plan = korin::CheckDownload::plan({patch("c3.zip", " 3"), patch("c2.zip", "2.0")}, 1);
    // Fatal, because the lines below index the two steps.
    ASSERT_EQ(plan.downloads.size(), 2u);
    EXPECT_EQ(plan.downloads[0].patch.name, "c2.zip");
    EXPECT_EQ(plan.downloads[1].patch.name, "c3.zip");
    EXPECT_EQ(plan.blockedBy, "");
}

// The shipped service with patch 2's archive gone: it lists the archive without a digest.
// Version 1 installs, then the failure shows; nothing relaunches. Once the archive is back,
// retry installs 2 and 3 and relaunches.
TEST(LauncherPlan, MissingArchiveStopsTheDownloadsUntilItIsBack) {
    // The process id keeps test processes running side by side out of each other's folder, and
    // removing it first clears what an interrupted run with the same id left behind.
    const fs::path data = fs::temp_directory_path() / ("kz_launcher_data_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(kShippedData, data, fs::copy_options::recursive);
    // Moved out of patches/ but kept, so that it can be put back unchanged for the retry.
    fs::rename(data / "patches/content_2.zip", data / "content_2.zip.away");
    tools::WebService service{data};
    ASSERT_GT(service.start(0), 0);
    kztest::LauncherFixture f;
    f.setRoot(service.rootUrl());
    engine::LogCapture log;
    // No version is set here: content_1 is expected to install too, so this launch has to begin
    // below version 1.
    f.launch();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    // The list is blamed, not a download: version 1 installed without trouble and the plan then
    // stopped at the entry for version 2.
    EXPECT_EQ(f.screen->failure, UpdateMediator::TEXT_BAD_LIST);
    EXPECT_FALSE(f.relaunched());
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 1);
    EXPECT_TRUE(log.contains("cannot install list entry content_2.zip: no archive digest"));
    EXPECT_TRUE(fs::exists(fs::path(f.writable.content()) / "patch_notes/content_1.txt"));
    // Version 3 is available, but installing it would skip version 2 for good, since the installed
    // version would then be past it.
    EXPECT_FALSE(fs::exists(fs::path(f.writable.content()) / "patch_notes/content_3.txt"));

    fs::rename(data / "content_2.zip.away", data / "patches/content_2.zip");
    // The retry starts from version 1, which the first pass installed and stored, so 2 and 3
    // remain.
    f.screen->retry();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    EXPECT_TRUE(f.relaunched()) << f.screen->failure;
    EXPECT_EQ(korin::Runtime::instance().getVersion(), 3);
    service.stop();
    fs::remove_all(data);
}

// The Windows target skips the check and the downloads: no request, straight to the hand-over.
TEST(LauncherTarget, WindowsMakesNoRequestAndHandsOver) {
    kztest::LauncherFixture f;
    kztest::TestHttpServer server;
    f.setRoot(server.root());
    // The list offers a newer patch, so the missing download can only be due to the target
    // platform, which has to be set before launch().
    server.put("/version.php", json{{"path", server.url("/p/")}, {"arr", {patch("c2.zip", 2)}}}.dump());
    f.driver.director().setTargetPlatform(engine::Director::TARGET_PLATFORM_WINDOWS);
    engine::LogCapture log;
    f.launch();
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    EXPECT_EQ(f.handOvers, 1);
    EXPECT_FALSE(log.contains("http request"));
    // Comparing the whole list of texts shows that no checking or downloading text came before the
    // loading one.
    EXPECT_EQ(f.screen->texts, std::vector<std::string>{"正在加载数据..."});
}

// The game layer prepares its first screen while the version list is on its way: once the
// frame loop waits after the request, and never again in that launch.
TEST(LauncherPrepare, TheGameLayerPreparesOnceTheLoopWaitsForTheVersionList) {
    kztest::LauncherFixture f;
    kztest::TestHttpServer server;
    f.setRoot(server.root());
    // An empty list has nothing newer, so the flow goes straight on to the hand-over once the
    // reply is in.
    server.put("/version.php", json{{"path", server.url("/p/")}, {"arr", json::array()}}.dump());
    int prepared = 0;
    korin::GameLayerStart::setPrepare([&] { ++prepared; });
    engine::LogCapture log;
    f.launch();
    f.driver.step(1.0 / 60);  // the flow starts: the request goes out
    ASSERT_TRUE(log.contains("http request")) << "the check is out";
    EXPECT_EQ(prepared, 0) << "nothing before the loop waits";
    // The wait is made by hand, so the count can be checked on both sides of it: 0 after the frame
    // that sent the request, 1 after the wait.
    engine::FramePollers::instance().idle(0.001);
    EXPECT_EQ(prepared, 1);
    ASSERT_TRUE(f.runUntil([&] { return f.settled(); }));
    EXPECT_EQ(f.handOvers, 1);
    EXPECT_EQ(prepared, 1);
    korin::GameLayerStart::setPrepare(nullptr);
}

// patch's start, and the text shows the kilobytes.
TEST(LauncherDownload, ProgressReportsMoveTheBarWithinTheShare) {
    kztest::LauncherFixture f;
    f.screen = std::make_shared<kztest::RecordingScreen>();
    // Set up by hand instead of through launch(), so no check runs alongside and the bar moves on
    // the reports below alone.
    UpdateMediator mediator;
    mediator.setScreen(f.screen);
    auto flow = std::make_shared<korin::TaskFlow>("launcher");
    // The flow holds a plain pointer, so the mediator is declared first and outlives it. The
    // download reaches the screen through this context.
    flow->context = &mediator;
    auto entry =
        korin::CheckDownload::entry({{"name", "x.zip"}, {"version", 5}, {"md5", std::string(32, 'd')}});
    ASSERT_TRUE(entry);
    // Base 40 and weight 30: this download may move the bar from 40 to 70.
    auto download = std::make_shared<korin::Download>(*entry, 40, 30);
    download->setRoot(flow.get());
    download->start();  // an updater to report for; its own download never gets polled here
    // A total of 0 means the size is not known yet. There is no fraction to take, so the bar stays
    // at the base while the text already counts.
    download->onUpdate(korin::Updater::PROGRESS, 5, 0);
    EXPECT_EQ(f.screen->progress, 40);
    EXPECT_EQ(f.screen->texts.back(), "正在下载中...(5/0K)");
    // 17 of 34 is half, and 40 + 30 x 0.5 = 55.
    download->onUpdate(korin::Updater::PROGRESS, 17, 34);
    EXPECT_EQ(f.screen->progress, 55);
    EXPECT_EQ(f.screen->texts.back(), "正在下载中...(17/34K)");
    // 90 of 34 would give 119; the fraction is capped at 1, so the bar stops at 70 and does not
    // run into the next patch's share.
    download->onUpdate(korin::Updater::PROGRESS, 90, 34);  // more than announced
    EXPECT_EQ(f.screen->progress, 70);
    download->stop();
}

// The shipped archives are what make_patches.sh makes from patch-src/.
TEST(PatchSources, ShippedArchivesHoldTheirSourceFiles) {
    const fs::path src = fs::path(KZ_SOURCE_DIR) / "tools/webservice/patch-src";
    int archives = 0;
    for (const auto& dir : fs::directory_iterator(src)) {
        ++archives;
        const std::string name = dir.path().filename().string();
        const fs::path zip = kShippedData / "patches" / (name + ".zip");
        ASSERT_TRUE(fs::exists(zip)) << name << ": run tools/webservice/make_patches.sh";
        // One folder serves for all archives in turn, so it is emptied before each install;
        // leftovers would show up as extra files.
        const fs::path out = fs::temp_directory_path() / ("kz_patch_check_" + std::to_string(::getpid()));
        fs::remove_all(out);
        ASSERT_EQ(korin::PatchInstaller::installArchive(zip.string(), out.string()), "") << name;
        // Every file becomes one text of relative path and content, so a missing, added, renamed
        // or changed file makes the two lists differ. Directories themselves are not compared.
        std::vector<std::string> expected, actual;
        for (const auto& f : fs::recursive_directory_iterator(dir.path()))
            if (f.is_regular_file())
                expected.push_back(fs::relative(f.path(), dir.path()).string() + "=" + readFile(f.path()));
        for (const auto& f : fs::recursive_directory_iterator(out))
            if (f.is_regular_file())
                actual.push_back(fs::relative(f.path(), out).string() + "=" + readFile(f.path()));
        // Directory iteration has no fixed order, so both lists are sorted before the comparison.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected) << name << ": run tools/webservice/make_patches.sh";
        fs::remove_all(out);
    }
    // Without this an empty source folder would pass, because the loop would have nothing to
    // check.
    EXPECT_GE(archives, 3);
}

}  // namespace
