#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;

namespace {

class TempFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kz_base_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
        FileUtils::instance().setWritablePath((root_ / "writable").string());
        FileUtils::instance().setResourceRoot((root_ / "res").string());
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path root_;
};

using FileUtilsTest = TempFolders;
using UserDefaultTest = TempFolders;

TEST_F(FileUtilsTest, ContentFolderShadowsPackagedResources) {
    auto& fu = FileUtils::instance();
    write(root_ / "res/res/a.txt", "packaged");
    write(root_ / "res/res/b.txt", "only packaged");
    write(fs::path(fu.contentPath()) / "res/a.txt", "patched");

    EXPECT_EQ(fu.readText("res/a.txt").value(), "patched");
    EXPECT_EQ(fu.readText("res/b.txt").value(), "only packaged");
    // Content, packaged resources, the art generated at build time, data.
    ASSERT_EQ(fu.searchPaths().size(), 4u);
    EXPECT_EQ(fu.searchPaths()[0], fu.contentPath());
    EXPECT_EQ(fu.searchPaths()[1], fu.resourceRoot());
}

TEST_F(FileUtilsTest, MissingFileIsLoggedAndEmpty) {
    engine::LogCapture logs;
    auto& fu = FileUtils::instance();
    EXPECT_EQ(fu.fullPathForFilename("res/none.png"), "");
    EXPECT_FALSE(fu.readBytes("res/none.png").has_value());
    EXPECT_FALSE(fu.isFileExist(""));
    EXPECT_TRUE(logs.contains("res/none.png"));
}

// Reads find the same copy the lookup finds, whole (files larger than any first guess, empty
// ones), and a folder named like the file is not taken for it.
TEST_F(FileUtilsTest, ReadsTakeTheFirstRegularCopyWhole) {
    auto& fu = FileUtils::instance();
    std::string big;
    for (int i = 0; i < 100000; ++i) big += char('a' + i % 26);
    write(root_ / "res/res/big.txt", big);
    write(root_ / "res/res/empty.txt", "");
    fs::create_directories(fs::path(fu.contentPath()) / "res/shadow.txt");  // a folder, not a copy
    write(root_ / "res/res/shadow.txt", "packaged");

    EXPECT_EQ(fu.readText("res/big.txt").value(), big);
    EXPECT_EQ(fu.readBytes("res/big.txt").value().size(), big.size());
    EXPECT_EQ(fu.readText("res/empty.txt").value(), "");
    EXPECT_EQ(fu.readText("res/shadow.txt").value(), "packaged");
    EXPECT_EQ(fu.findFile("res/shadow.txt"), fu.resourceRoot() + "res/shadow.txt");
    EXPECT_EQ(fu.readText((root_ / "res/res/big.txt").string()).value(), big);  // by full path
}

// A lookup cache searches the disk once per name, found or missing, until the lookups change:
// new search paths, or files installed behind the file layer's back.
TEST_F(FileUtilsTest, LookupCacheProbesOncePerNameUntilTheLookupsChange) {
    auto& fu = FileUtils::instance();
    write(root_ / "res/res/here.txt", "x");
    engine::FileLookupCache cache;
    bool firstMiss = true;
    EXPECT_EQ(cache.find("res/here.txt", &firstMiss), fu.resourceRoot() + "res/here.txt");
    EXPECT_FALSE(firstMiss);
    EXPECT_EQ(cache.find("res/later.txt", &firstMiss), "");
    EXPECT_TRUE(firstMiss);

    const auto calls = fu.fileSystemCalls();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.find("res/here.txt"), fu.resourceRoot() + "res/here.txt");
        EXPECT_EQ(cache.find("res/later.txt", &firstMiss), "");
        EXPECT_FALSE(firstMiss);  // reported once
    }
    EXPECT_EQ(fu.fileSystemCalls(), calls);

    write(root_ / "res/res/later.txt", "y");
    fu.noteFilesChanged();
    EXPECT_EQ(cache.find("res/later.txt"), fu.resourceRoot() + "res/later.txt");

    // Another resource root: the name answers from there.
    write(root_ / "other/res/here.txt", "z");
    fu.setResourceRoot((root_ / "other").string());
    EXPECT_EQ(cache.find("res/here.txt"), fu.resourceRoot() + "res/here.txt");
}

// Data files live in the last search folder: once a folder on their way is found missing in
// the folders before it, the next files of that folder are opened there directly, with the
// calls of a plain read. A patched copy written into the content folder and announced is read
// at once, and a copy of the data root's folder answers again after it is removed.
TEST_F(FileUtilsTest, FoldersASearchFolderLacksAreNotTriedAgainUntilFilesChange) {
    auto& fu = FileUtils::instance();
    const std::string oldDataRoot = fu.dataRoot();
    for (const char* name : {"a", "b", "c"})
        write(root_ / "data/legacy/Data" / (std::string(name) + ".json"), std::string("packaged ") + name);
    fu.setDataRoot((root_ / "data").string());
    ASSERT_EQ(fu.searchPaths().back(), fu.dataRoot());

    EXPECT_EQ(fu.readText("legacy/Data/a.json").value(), "packaged a");
    auto calls = fu.fileSystemCalls();
    EXPECT_EQ(fu.readText("legacy/Data/b.json").value(), "packaged b");
    EXPECT_EQ(fu.readBytes("legacy/Data/c.json").value().size(), std::string("packaged c").size());
    EXPECT_EQ(fu.fileSystemCalls() - calls, 4u) << "one open and one read per file";
    calls = fu.fileSystemCalls();
    EXPECT_EQ(fu.findFile("legacy/Data/c.json"), fu.dataRoot() + "legacy/Data/c.json");
    EXPECT_EQ(fu.fileSystemCalls() - calls, 1u);
    EXPECT_FALSE(fu.readText("legacy/Data/none.json"));  // missing in a folder that is there

    write(fs::path(fu.contentPath()) / "legacy/Data/b.json", "patched b");
    fu.noteFilesChanged();
    EXPECT_EQ(fu.readText("legacy/Data/b.json").value(), "patched b");
    EXPECT_EQ(fu.readText("legacy/Data/a.json").value(), "packaged a");
    EXPECT_TRUE(fu.isContentCopy("legacy/Data/b.json"));

    fs::remove_all(fs::path(fu.contentPath()) / "legacy");
    fu.noteFilesChanged();
    EXPECT_EQ(fu.readText("legacy/Data/b.json").value(), "packaged b");
    fu.setDataRoot(oldDataRoot);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    fs::path target = root_ / "w/deep/file.txt";
    ASSERT_TRUE(FileUtils::writeFileAtomic(target.string(), "first"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(target.string(), "second"));
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(target.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReload) {
    auto& ud = UserDefault::instance();
    ud.load();
    EXPECT_EQ(ud.getStringForKey("downloadVersion"), "");
    ud.setStringForKey("downloadVersion", "3");
    ud.setStringForKey("serverName", "花果山");
    ASSERT_TRUE(ud.flush());
    ud.clear();
    EXPECT_TRUE(ud.load());
    EXPECT_EQ(ud.getStringForKey("downloadVersion"), "3");
    EXPECT_EQ(ud.getStringForKey("serverName"), "花果山");
}

TEST_F(UserDefaultTest, ADamagedStoreKeepsWhatIsValidAndACopyOfTheFile) {
    auto& ud = UserDefault::instance();
    const std::string path = FileUtils::instance().writablePath() + "UserDefault.json";
    const auto copies = [&] {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            if (e.path().filename().string().rfind("UserDefault.json.corrupt-", 0) == 0)
                out.push_back(e.path());
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::string> kept;
    };
    const std::vector<Case> cases = {
        {"cut short", "{\"a\": \"1\"", {}},
        {"a list", "[1,2]", {}},
        {"not text", std::string("\x00\xff", 2), {}},
        {"one number among texts",
         R"({"korin-content-version": 3, "account": "wukong", "serverId": "7"})",
         {{"account", "wukong"}, {"serverId", "7"}}},
        {"a record and a null", R"({"a": {"b": "c"}, "d": null, "e": "f"})", {{"e", "f"}}},
    };
    size_t expected_copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(path, c.text);
        engine::LogCapture logs;
        EXPECT_FALSE(ud.load());
        EXPECT_TRUE(logs.contains("[ERR] [UserDefault]"));
        for (const char* key : {"a", "korin-content-version", "account", "serverId", "e"}) {
            auto it = c.kept.find(key);
            EXPECT_EQ(ud.getStringForKey(key), it == c.kept.end() ? "" : it->second) << key;
        }
        EXPECT_FALSE(fs::exists(path));
        // Every damaged file keeps a copy of its own, however fast they come.
        EXPECT_EQ(copies().size(), ++expected_copies);
    }
    // The next flush writes what was kept.
    ASSERT_TRUE(ud.flush());
    ud.clear();
    EXPECT_TRUE(ud.load());
    EXPECT_EQ(ud.getStringForKey("e"), "f");
    for (const auto& copy : copies()) fs::remove(copy);
}

TEST_F(UserDefaultTest, LoadRemovesWhatInterruptedFlushesLeftAndReadsWithADefault) {
    auto& ud = UserDefault::instance();
    const std::string path = FileUtils::instance().writablePath() + "UserDefault.json";
    write(path, R"({"annouce_open_num": "1"})");
    write(path + ".tmp-4242", "{half");
    write(path + ".tmp-77", "");
    write(path + ".other", "kept");
    EXPECT_TRUE(ud.load());
    EXPECT_FALSE(fs::exists(path + ".tmp-4242"));
    EXPECT_FALSE(fs::exists(path + ".tmp-77"));
    EXPECT_TRUE(fs::exists(path + ".other"));
    EXPECT_EQ(ud.getStringForKey("annouce_open_num", "0"), "1");
    EXPECT_EQ(ud.getStringForKey("annouce_version", "0.0.0"), "0.0.0");
    ud.setStringForKey("level", 42);
    ud.setStringForKey("volume", 0.5);
    EXPECT_EQ(ud.getStringForKey("level"), "42");
    EXPECT_EQ(ud.getStringForKey("volume"), "0.5");
    fs::remove(path + ".other");
}

TEST(FramePollersTest, PollerMayRemoveItselfAndOthersDuringRun) {
    auto& p = engine::FramePollers::instance();
    std::vector<int> ran;
    int second = 0;
    int first = 0;
    first = p.add([&] {
        ran.push_back(1);
        p.remove(first);
        p.remove(second);
    });
    second = p.add([&] { ran.push_back(2); });
    p.runAll();
    p.runAll();
    EXPECT_EQ(ran, std::vector<int>{1});
}

// A task for while the loop waits runs once: at the loop's next wait, or at the next frame's
// pollers when the frames run back to back; before the frame's pollers, in the order given.
TEST(FramePollersTest, IdleTasksRunOnceAtTheNextWaitOrElseTheNextFrame) {
    auto& p = engine::FramePollers::instance();
    std::vector<std::string> ran;
    const int poller = p.add([&] { ran.push_back("poller"); });
    double waited = -1;
    bool delivery = false;
    const int idle = p.addIdle([&](double seconds) {
        waited = seconds;
        ran.push_back("wait");
        return delivery;
    });
    p.runWhenIdle([&] { ran.push_back("a"); });
    p.runWhenIdle([&] {
        ran.push_back("b");
        p.runWhenIdle([&] { ran.push_back("c"); });  // waits for the next turn
    });
    p.runWhenIdle({});
    EXPECT_EQ(p.idleTasks(), 2u) << "an empty task is no task";
    EXPECT_TRUE(ran.empty()) << "nothing inside the call";
    EXPECT_TRUE(p.idle(0.004));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "wait"}));
    EXPECT_DOUBLE_EQ(waited, 0.004);
    ran.clear();
    p.runAll();  // no wait came first
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "poller"}));
    ran.clear();
    p.idle(0);
    p.runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"wait", "poller"})) << "each task ran once";
    EXPECT_FALSE(p.deliveryDue());

    // A wait that took in something for a callback says so until the next frame's pollers.
    delivery = true;
    p.idle(0);
    delivery = false;
    p.idle(0);
    EXPECT_TRUE(p.deliveryDue()) << "a later empty wait does not take it back";
    p.runAll();
    EXPECT_FALSE(p.deliveryDue());
    p.removeIdle(idle);
    p.remove(poller);

    // Without idle work the wait is the caller's, but the tasks still run at its start.
    p.runWhenIdle([&] { ran.push_back("d"); });
    ran.clear();
    EXPECT_FALSE(p.idle(0.001));
    EXPECT_EQ(ran, std::vector<std::string>{"d"});
}

}  // namespace
