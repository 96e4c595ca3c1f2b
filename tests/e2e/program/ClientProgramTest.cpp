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
#include <filesystem>
#include <string>
#include <vector>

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

    e2e::LocalServers servers;
    fs::path root_;
    int runs_ = 0;
};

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

}  // namespace
