/*
 * Runs patch archives through a download from a loopback server, the digest check and the
 * installation into a temporary content folder, then checks the reports, installed files, stored
 * keys and leftovers. The base fixture owns the folder and the server, and its `run` drives one
 * updater by pumping frames until a report other than progress arrives. Work is asynchronous: a
 * call starts it, and the test must pump before it looks at results. The bridge tests also set
 * callbacks on a process-wide object, which their fixture resets after the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/native/HostEntries.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Md5.hpp"
#include "platform/native/PatchInstaller.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/Settings.hpp"
#include "platform/native/Updater.hpp"
#include "tests/native/Pump.hpp"
#include "tests/native/TempWritable.hpp"
#include "tests/native/TestHttpServer.hpp"
#include "tests/native/ZipBuilder.hpp"

namespace fs = std::filesystem;
using korin::Updater;

namespace {

// A missing file gives an empty string instead of an error, so comparing with non-empty expected
// content fails for it too.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One call of the updater's handler. The sizes are in KiB, rounded up.
struct Report {
    int type, current, total;
};

class UpdaterTest : public ::testing::Test {
protected:
    // Downloads `name` from under /patch/ and returns the reports in the order they came. If the
    // wait times out, the result holds what arrived so far, perhaps nothing, so check for empty
    // before calling back().
    std::vector<Report> run(const std::string& name, const std::string& md5 = "") {
        std::vector<Report> reports;
        auto updater = Updater::create(server.url("/patch/" + name), true);
        updater->setMd5(md5);
        bool done = false;
        // Success and failure both end the wait, since whatever is not PROGRESS counts as final.
        // The lambda writes to locals by reference, so it must not be called once this function
        // has returned.
        updater->setHandler([&](int type, int current, int total) {
            reports.push_back({type, current, total});
            if (type != Updater::PROGRESS) done = true;
        });
        updater->start();
        EXPECT_TRUE(reports.empty()) << "reports arrive on later frames";
        // EXPECT, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(kztest::pumpUntil([&] { return done; }));
        return reports;
    }
    // A content folder that was never created counts as empty. The exists() test comes first
    // because is_empty() throws on a missing path.
    bool installedNothing() const { return !fs::exists(temp.content()) || fs::is_empty(temp.content()); }

    // Declared before the server, so it is destroyed after it: the server thread has been joined
    // by the time the folder is deleted and the key-value store cleared.
    kztest::TempWritable temp;
    kztest::TestHttpServer server;
};

}  // namespace

TEST_F(UpdaterTest, GoodPatchInstallsThenReportsComplete) {
    std::string big(200 * 1024, 'd');
    const std::string zip = kztest::buildZip({{"res/images/new.png", "PNG"},
                                              {"src/legacy/Data/prop_item.json", "{\"1\":{}}"},
                                              {"res/big.bin", big}});
    server.put("/patch/p2.zip", zip);
    const auto reports = run("p2.zip", korin::strmd5(zip));

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().type, Updater::COMPLETE);
    // Rounds up to whole KiB of the archive as downloaded, not of its unpacked files: 1024 bytes
    // give 1, 1025 give 2.
    const int totalKb = static_cast<int>((zip.size() + 1023) / 1024);
    // Covers all reports but the last, which is checked above. Writing i + 1 < size() avoids the
    // wrap-around that size() - 1 has on an empty vector.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(reports[i].type, Updater::PROGRESS);
        EXPECT_EQ(reports[i].total, totalKb);
        EXPECT_LE(reports[i].current, totalKb);
    }
    EXPECT_EQ(readFile(fs::path(temp.content()) / "res/images/new.png"), "PNG");
    EXPECT_EQ(readFile(fs::path(temp.content()) / "src/legacy/Data/prop_item.json"), "{\"1\":{}}");
    EXPECT_EQ(readFile(fs::path(temp.content()) / "res/big.bin"), big);
    EXPECT_EQ(temp.leftovers(), 0u) << "the archive and the staging folder are removed";
}

// The cases share one content folder, so a file wrongly installed by one case makes the later ones
// fail as well.
TEST_F(UpdaterTest, BadPatchesInstallNothingAndReportError) {
    const std::string good = kztest::buildZip({{"res/a.txt", "a"}, {"res/b.txt", "b"}});
    struct Case {
        const char* name;
        std::string body;  // "" : not served at all
        std::string md5;
    };
    // Only the first case passes a digest; the others pass an empty one. In the first climbing
    // case a harmless entry precedes the bad one, which shows that nothing is kept from an archive
    // refused for a later entry. The path res/../../evil.txt goes down one folder and up two, so
    // it equals ../evil.txt.
    const std::vector<Case> cases = {
        {"wrong md5", good, korin::strmd5("something else")},
        {"truncated archive", good.substr(0, good.size() / 2), ""},
        {"entry climbing out with ../", kztest::buildZip({{"res/ok.txt", "ok"}, {"../evil.txt", "x"}}), ""},
        {"entry climbing out in the middle", kztest::buildZip({{"res/../../evil.txt", "x"}}), ""},
        {"absolute entry", kztest::buildZip({{"/tmp/kz_evil.txt", "x"}}), ""},
        {"link entry", kztest::buildZip({{"res/link", "/etc/passwd", true}}), ""},
        {"not an archive", "<html>404</html>", ""},
        {"missing on the server", "", ""},
    };
    // Gives each case its own path: bad0.zip, bad1.zip and so on. The server keeps the bodies put
    // earlier, so with a shared name the case that serves nothing would receive the previous
    // case's body.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "bad" + std::to_string(n++) + ".zip";
        if (!c.body.empty()) server.put("/patch/" + name, c.body);
        // Made anew for each case, so that an error logged for an earlier one cannot satisfy the
        // check below.
        engine::LogCapture log;
        const auto reports = run(name, c.md5);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().type, Updater::ERROR);
        for (const auto& r : reports) EXPECT_NE(r.type, Updater::COMPLETE);
        EXPECT_TRUE(installedNothing());
        // installedNothing() looks only inside the content folder, so the places the climbing and
        // absolute entries aim at are checked separately.
        EXPECT_FALSE(fs::exists(temp.root() / "evil.txt"));
        EXPECT_FALSE(fs::exists("/tmp/kz_evil.txt"));
        EXPECT_EQ(temp.leftovers(), 0u);
        EXPECT_TRUE(log.contains("[ERR]"));
    }
}

TEST_F(UpdaterTest, ArchivesThatLieOrCollideWithTheContentInstallNothing) {
    // The content holds a file and a folder; the limit is 1 MiB of unpacked bytes.
    const fs::path content = temp.content();
    fs::create_directories(content / "res/images");
    std::ofstream(content / "res/images/a.png") << "A";
    std::ofstream(content / "res/old.txt") << "old";
    // 1 << 20 is 1048576, the number the second case expects in its message.
    korin::Settings::instance().set("patch_max_unpacked_bytes", std::to_string(1 << 20));
    const std::string bomb(4 << 20, 'z');  // deflates to a few kilobytes
    struct Case {
        const char* name;
        std::string zip;
        const char* why;
    };
    // `why` is a part of the expected error, so a case passes only when refused for its own
    // reason. The first archive declares 1024 bytes, below the limit, so the declared size alone
    // does not give it away. The NUL is patched in after building because buildZip passes names as
    // C strings, which would end at it.
    const std::vector<Case> cases = {
        {"sizes that claim 1 KiB for 4 MiB",
         kztest::editEntryHeaders(kztest::buildZip({{"res/big.bin", bomb}}), "res/big.bin", 1024),
         "more than the 1024 bytes it declares"},
        {"honest sizes above the limit", kztest::buildZip({{"res/big.bin", std::string(2 << 20, 'z')}}),
         "more than 1048576 bytes"},
        {"a file in place of a folder", kztest::buildZip({{"res/new.txt", "n"}, {"res/images", "x"}}),
         "would replace a folder"},
        {"a file below a file", kztest::buildZip({{"res/old.txt/x", "x"}}), "lies below a file"},
        {"a NUL in a name",
         kztest::editEntryHeaders(kztest::buildZip({{"res/aXb.txt", "x"}}), "res/aXb.txt", std::nullopt, 'X',
                                  '\0'),
         "NUL"},
    };
    // Kept outside tmp/, where leftovers() would count it.
    const fs::path zipFile = temp.root() / "lying.zip";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is closed at the end of this statement, so the archive is fully on
        // disk before the installer opens it.
        std::ofstream(zipFile, std::ios::binary | std::ios::trunc) << c.zip;
        const std::string error = korin::PatchInstaller::installArchive(zipFile.string(), content.string());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(content))
            files.push_back(fs::relative(e.path(), content).string());
        // Directory iteration has no defined order, so the names are sorted before comparing.
        std::sort(files.begin(), files.end());
        // Exactly the two folders and two files made at the start. An entry such as res/new.txt,
        // which comes before the refused one, would show up here.
        EXPECT_EQ(files, (std::vector<std::string>{"res", "res/images", "res/images/a.png", "res/old.txt"}));
        EXPECT_EQ(readFile(content / "res/old.txt"), "old");
        EXPECT_EQ(temp.leftovers(), 0u) << "the staging folder is gone";
    }
    // The settings are shared by the whole process, so the small limit would carry over into later
    // tests. The checks in the loop are EXPECT, so a failed one still reaches this line.
    korin::Settings::instance().resetToDefaults();
}

TEST_F(UpdaterTest, UpperCaseDigestIsAccepted) {
    const std::string zip = kztest::buildZip({{"res/a.txt", "a"}});
    server.put("/patch/u.zip", zip);
    std::string digest = korin::strmd5(zip);
    // toupper() is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(run("u.zip", digest).back().type, Updater::COMPLETE);
}

class HttpBridgeTest : public UpdaterTest {
protected:
    // The callbacks capture locals of the test body by reference, and these are gone by now.
    // Assigning a fresh object drops the callbacks before a later test pumps again.
    void TearDown() override {
        auto& e = korin::HostEntries::instance();
        e = korin::HostEntries();
    }
};

TEST_F(HttpBridgeTest, ResourcePatchInstallsRecordsLevelAndCallsBack) {
    const std::string zip = kztest::buildZip({{"res/images/lv20.png", std::string(50000, 'p')}});
    server.put("/res/lv20.zip", zip);
    auto& entries = korin::HostEntries::instance();
    int completes = 0;
    std::vector<int> percents;
    entries.resource_down_complete = [&] { ++completes; };
    entries.resouces_down_progress = [&](const std::string& file, int percent) {
        EXPECT_EQ(file, "lv20.zip");
        percents.push_back(percent);
    };
    // The last argument is the folder's URL; the file name is appended to it, giving
    // /res/lv20.zip.
    korin::HttpBridge::instance().resource_down(20, "lv20.zip", korin::strmd5(zip), server.url("/res/"));
    ASSERT_TRUE(kztest::pumpUntil([&] { return completes == 1; }));
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("resource-version-code"), "20");
    EXPECT_TRUE(fs::exists(fs::path(temp.content()) / "res/images/lv20.png"));
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
}

TEST_F(HttpBridgeTest, ResourcePatchWithWrongDigestReportsNothing) {
    server.put("/res/lv30.zip", kztest::buildZip({{"res/x.png", "x"}}));
    int completes = 0;
    korin::HostEntries::instance().resource_down_complete = [&] { ++completes; };
    // A value set beforehand tells an untouched key from one that was erased or overwritten with
    // 30.
    engine::UserDefault::instance().setStringForKey("resource-version-code", "10");
    korin::HttpBridge::instance().resource_down(30, "lv30.zip", korin::strmd5("nope"), server.url("/res/"));
    // No callback is expected, so the end of the work is read from isBusy(). This relies on
    // resource_down() marking the bridge busy before it returns.
    ASSERT_TRUE(kztest::pumpUntil([&] { return !korin::HttpBridge::instance().isBusy(); }));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("resource-version-code"), "10");
    EXPECT_TRUE(installedNothing());
}

TEST_F(HttpBridgeTest, HotUpdateInstallsEachEntryThenCallsBackOnce) {
    const std::string a = kztest::buildZip({{"src/legacy/Data/a.json", "[1]"}});
    const std::string b = kztest::buildZip({{"src/legacy/Data/b.json", "[2]"}});
    server.put("/hot/a.zip", a);
    server.put("/hot/b.zip", b);
    int calls = 0;
    korin::HostEntries::instance().update_activity_version = [&] { ++calls; };
    // nlohmann turns a braced list of pairs that start with a string into an object, and other
    // lists into arrays. So "downlist" is an array of two objects.
    nlohmann::json record = {
        {"source", server.url("/hot/")},
        {"downlist",
         {{{"version_id", "1.0.40"}, {"src_path", "a.zip"}, {"md5", korin::strmd5(a)}},
          {{"version_id", "1.0.42"}, {"src_path", "b.zip"}, {"md5", korin::strmd5(b)}}}}};
    korin::HttpBridge::instance().update_activity(record);
    ASSERT_TRUE(kztest::pumpUntil([&] { return calls == 1; }));
    // The stored version is that of the last entry, 1.0.42, not of the first, 1.0.40.
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("activity-version-code"), "1.0.42");
    EXPECT_EQ(readFile(fs::path(temp.content()) / "src/legacy/Data/b.json"), "[2]");
}

TEST_F(HttpBridgeTest, HotUpdateWithoutDigestOrFailingCheckIsRefused) {
    const std::string a = kztest::buildZip({{"src/legacy/Data/a.json", "[1]"}});
    server.put("/hot/a.zip", a);
    int calls = 0;
    korin::HostEntries::instance().update_activity_version = [&] { ++calls; };
    // The empty digest stands for an entry without one; the other is well formed but belongs to
    // different bytes.
    for (const std::string& md5 : {std::string(), korin::strmd5("tampered")}) {
        SCOPED_TRACE(md5);
        nlohmann::json record = {
            {"source", server.url("/hot/")},
            {"downlist", {{{"version_id", "1.0.40"}, {"src_path", "a.zip"}, {"md5", md5}}}}};
        korin::HttpBridge::instance().update_activity(record);
        kztest::pumpUntil([&] { return !korin::HttpBridge::instance().isBusy(); });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(engine::UserDefault::instance().getStringForKey("activity-version-code"), "");
        EXPECT_TRUE(installedNothing());
    }
}

TEST_F(HttpBridgeTest, CopyAssetsAndRestartToUpdate) {
    bool copied = false;
    korin::HostEntries::instance().copy_assets_success = [&] { copied = true; };
    korin::HttpBridge::instance().copy_apk_resource();
    EXPECT_FALSE(copied) << "reported on the next frame";
    ASSERT_TRUE(kztest::pumpUntil([&] { return copied; }));
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("Copy-Assets-Resource"), "true");

    auto& runtime = korin::Runtime::instance();
    // Taken once and dropped: the runtime is shared by the process, and the request checked below
    // should stem from restart_to_update().
    runtime.takeLaunchRequest();
    korin::HttpBridge::instance().restart_to_update();
    EXPECT_EQ(runtime.takeLaunchRequest(), korin::Runtime::LaunchRequest::Updater);
}

TEST_F(HttpBridgeTest, RequestAnswersStatusAndBodyAndRecordsThePackageVersion) {
    // The update poll compares the web service's package version with this key; empty would
    // rate every package newer and force an update at each game start.
    server.put("/business_version_config.php", R"({"current_version":"1.0.0","arr":[]})");
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("common-version-code"), "");
    // Optional, so that no reply yet differs from a reply with an empty body.
    std::optional<std::pair<int, std::string>> reply;
    korin::HttpBridge::instance().request(
        server.url("/business_version_config.php"),
        [&](int status, const std::string& body) { reply.emplace(status, body); });
    // Checked before any pumping: the key is written inside request() itself, not when the answer
    // arrives.
    EXPECT_EQ(engine::UserDefault::instance().getStringForKey("common-version-code"),
              korin::Runtime::kPackageVersion);
    ASSERT_TRUE(kztest::pumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->first, 200);
    EXPECT_EQ(reply->second, R"({"current_version":"1.0.0","arr":[]})");
}
