// The real kzclient program as a user starts it, in a process of its own, against the local
// stand-in servers with a fresh writable folder: the launcher's road (version check, three
// patches, relaunch, hand-over) into the game layer's first screen, and out again with exit
// status 0. In the sanitizer build the program is instrumented too, so a fault at exit fails
// the run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/system/login/BootFailure.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/tools/ChildProcess.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game layer's boot ends with this trace: the launcher has handed over.
constexpr const char* HANDED_OVER = "platform code:";

// One run of the program: its output lines and how it ended.
struct ProgramRun {
    std::vector<std::string> lines;
    std::optional<int> status;  // the wait status; nothing when it had to be killed

    bool exitedWith(int code) const { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code; }
    bool logged(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string describe() const {
        std::string out = !status                ? "still running after the time limit"
                          : WIFSIGNALED(*status) ? "killed by signal " + std::to_string(WTERMSIG(*status))
                                                 : "exit status " + std::to_string(WEXITSTATUS(*status));
        out += "; last lines:";
        const std::size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
        for (std::size_t i = from; i < lines.size(); ++i) out += "\n  " + lines[i];
        return out;
    }
};

class ClientProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(servers.start()) << servers.error();
        root_ = fs::temp_directory_path() / ("kz_program_" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A writable folder no run has used.
    fs::path freshWritable() { return root_ / ("w" + std::to_string(runs_++)); }

    // Runs kzclient headless (paced: replies arrive within the frames) with the writable
    // folder and the arguments; its output (the log and any sanitizer report) is collected
    // while it runs.
    ProgramRun run(const fs::path& writable, std::vector<std::string> arguments,
                   std::chrono::seconds limit = 60s) {
        ::setenv("KZ_WRITABLE_PATH", writable.c_str(), 1);
        arguments.insert(arguments.begin(), {"--web_root=" + servers.webRoot(), "--headless"});
        kztest::ChildProcess program(KZ_BINARY_DIR "/src/kzclient", arguments, true);
        ProgramRun result;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto line = program.readLine(200ms)) {
                result.lines.push_back(*line);
                continue;
            }
            if ((result.status = program.waitExit(0ms))) break;
        }
        while (auto line = program.readLine(0ms)) result.lines.push_back(*line);
        return result;
    }

    // Writes the text to the file, its folders made.
    static void put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The packaged data file with one edit, as a patch would bring it.
    static std::string edited(const std::string& packaged, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json doc = nlohmann::json::parse(read(fs::path(KZ_SOURCE_DIR) / "src" / packaged));
        edit(doc);
        return doc.dump();
    }
    // Publishes a patch archive of the files (path -> text) on the web service as `version`.
    void publish(int version, const std::map<std::string, std::string>& files) {
        const fs::path src = root_ / ("patch_" + std::to_string(version));
        for (const auto& [path, text] : files) put(src / path, text);
        const std::string name = "content_" + std::to_string(version) + ".zip";
        const std::string zip = (servers.webData() / "patches" / name).string();
        ASSERT_EQ(std::system(("cd '" + src.string() + "' && zip -q -r '" + zip + "' .").c_str()), 0);
        nlohmann::json list = nlohmann::json::parse(read(servers.webData() / "version.json"));
        list["arr"].push_back({{"name", name}, {"version", version}});
        put(servers.webData() / "version.json", list.dump());
    }

    e2e::LocalServers servers;
    fs::path root_;
    int runs_ = 0;
};

// A bad item table and a bad layout record, where patches install them.
const char* const BAD_ITEM = "legacy/Data/prop_item.json";
const char* const BAD_LAYOUT = "legacy/Data/layouts/layout_gamepad.json";

TEST_F(ClientProgram, BootsThroughTheLauncherIntoTheGameLayerAndExitsCleanly) {
    const fs::path writable = freshWritable();
    const std::string shot = e2e::GameClient::screenshotPath("boot-game-layer");
    fs::create_directories(fs::path(shot).parent_path());
    fs::remove(shot);
    // 300 frames are five seconds: the version check, three downloads, the relaunch and the
    // hand-over all happen inside them.
    const ProgramRun first = run(writable, {"--frames", "300", "--screenshot", shot});
    ASSERT_TRUE(first.exitedWith(0)) << first.describe();
    EXPECT_TRUE(first.logged("[Runtime] relaunch requested"));
    EXPECT_TRUE(first.logged("version.php?version=3&platform=android"));
    EXPECT_TRUE(first.logged(HANDED_OVER)) << first.describe();
    EXPECT_TRUE(fs::exists(shot));
    for (const char* patch : {"content_1.txt", "content_2.txt", "content_3.txt"})
        EXPECT_TRUE(fs::exists(writable / "content" / "patch_notes" / patch)) << patch;

    // The next start on the installed content: no download, the same hand-over, exit 0.
    const ProgramRun second = run(writable, {"--frames", "120"});
    ASSERT_TRUE(second.exitedWith(0)) << second.describe();
    EXPECT_FALSE(second.logged("download content_"));
    EXPECT_TRUE(second.logged(HANDED_OVER)) << second.describe();
}

TEST_F(ClientProgram, TwentyFirstStartsInARowExitWithStatusZero) {
    // The first start is the one that downloads, relaunches and hands over; each run here is
    // one on a writable folder of its own. A second and a half of frames reaches the game layer.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        const ProgramRun r = run(freshWritable(), {"--frames", "90"});
        ASSERT_TRUE(r.exitedWith(0)) << r.describe();
        ASSERT_TRUE(r.logged(HANDED_OVER)) << r.describe();
    }
}

TEST_F(ClientProgram, PatchedDataThatFailsItsChecksGivesWayToThePackagedCopy) {
    const fs::path writable = freshWritable();
    put(writable / "content" / BAD_ITEM,
        edited(BAD_ITEM, [](nlohmann::json& d) { d["II_YELLOWSTONE03"]["SellPrice"] = "cheap"; }));
    put(writable / "content" / BAD_LAYOUT,
        edited(BAD_LAYOUT, [](nlohmann::json& d) { d["root"]["children"][0]["width"] = "wide"; }));
    const ProgramRun r = run(writable, {"--frames", "300"});
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_TRUE(
        r.logged("[ERR] [KzPatchedCopy] legacy/Data/prop_item.json: field II_YELLOWSTONE03.SellPrice: "
                 "expected a whole number, found a text; the patched copy is refused"))
        << r.describe();
    EXPECT_TRUE(
        r.logged("[ERR] [KzPatchedCopy] legacy/Data/layouts/layout_gamepad.json: field "
                 "root.children[0].width: expected a number"))
        << r.describe();
    EXPECT_TRUE(r.logged(HANDED_OVER)) << "the same screen as with good data";
}

TEST_F(ClientProgram, DataWithNoGoodCopyEndsTheStartWithItsErrorAndANonZeroStatus) {
    // The packaged data itself is faulty: a copy of the data root with a broken item table.
    const fs::path data = root_ / "data-root";
    fs::create_directories(data / "legacy");
    fs::copy(fs::path(KZ_SOURCE_DIR) / "src/legacy/Data", data / "legacy/Data", fs::copy_options::recursive);
    fs::copy(fs::path(KZ_SOURCE_DIR) / "src/data", data / "data", fs::copy_options::recursive);
    put(data / BAD_ITEM,
        edited(BAD_ITEM, [](nlohmann::json& d) { d["II_YELLOWSTONE03"]["SellPrice"] = "cheap"; }));
    ::setenv("KZ_DATA_ROOT", data.c_str(), 1);
    const std::string shot = e2e::GameClient::screenshotPath("boot-data-failure");
    fs::create_directories(fs::path(shot).parent_path());
    const ProgramRun r = run(freshWritable(), {"--frames", "300", "--screenshot", shot});
    ::unsetenv("KZ_DATA_ROOT");
    EXPECT_TRUE(r.exitedWith(korin::BootFailure::EXIT_STATUS)) << r.describe();
    EXPECT_TRUE(
        r.logged("kzclient: 游戏无法启动: legacy/Data/prop_item.json: field II_YELLOWSTONE03.SellPrice: "
                 "expected a whole number, found a text"))
        << r.describe();
    EXPECT_FALSE(r.logged(HANDED_OVER));
    EXPECT_FALSE(r.logged("terminate called"));
}

TEST_F(ClientProgram, ABadLauncherLayoutFromAPatchFallsBackAndALaterPatchMendsIt) {
    const std::string layout = "data/layouts/update.json";
    const std::string good = read(fs::path(KZ_SOURCE_DIR) / "src" / layout);
    nlohmann::json bad = nlohmann::json::parse(good);
    bad["classname"] = "UpdateUI2";
    publish(4, {{layout, bad.dump()}});
    const fs::path writable = freshWritable();
    // Start 1 installs content_1 to content_4 (the launcher already runs, so it notices nothing).
    const ProgramRun first = run(writable, {"--frames", "300"});
    ASSERT_TRUE(first.exitedWith(0)) << first.describe();
    ASSERT_EQ(read(writable / "content" / layout), bad.dump());

    // Start 2 refuses the patched record, shows the launcher from the packaged one, checks
    // for updates and installs the fix published meanwhile.
    publish(5, {{layout, good}});
    const ProgramRun second = run(writable, {"--frames", "300"});
    ASSERT_TRUE(second.exitedWith(0)) << second.describe();
    EXPECT_TRUE(
        second.logged("[ERR] [LayoutRecords] data/layouts/update.json: classname: no widget class "
                      "'UpdateUI2'; the patched copy is refused"))
        << second.describe();
    EXPECT_TRUE(second.logged("version.php?version=4&platform=android")) << second.describe();
    EXPECT_TRUE(second.logged("download content_5.zip")) << second.describe();
    EXPECT_EQ(read(writable / "content" / layout), good);

    // Start 3 takes the mended record as it is.
    const ProgramRun third = run(writable, {"--frames", "120"});
    ASSERT_TRUE(third.exitedWith(0)) << third.describe();
    EXPECT_FALSE(third.logged("[LayoutRecords]"));
    EXPECT_TRUE(third.logged(HANDED_OVER));
}

}  // namespace
