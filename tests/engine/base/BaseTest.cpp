#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
        root_ = fs::temp_directory_path() /
                ("kz_base_" + std::to_string(::getpid()) + "_" +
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

TEST_F(UserDefaultTest, CorruptStoreIsSetAsideNotOverwritten) {
    auto& ud = UserDefault::instance();
    std::string path = FileUtils::instance().writablePath() + "UserDefault.json";
    for (const std::string& bad : std::vector<std::string>{"{\"a\": \"1\"", "[1,2]", "{\"a\": 5}", std::string("\x00\xff", 2)}) {
        write(path, bad);
        engine::LogCapture logs;
        EXPECT_FALSE(ud.load()) << bad;
        EXPECT_TRUE(logs.contains("[ERR]"));
        EXPECT_EQ(ud.getStringForKey("a"), "");
        EXPECT_TRUE(fs::exists(path + ".corrupt"));
        EXPECT_FALSE(fs::exists(path));
        fs::remove(path + ".corrupt");
    }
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

}  // namespace
