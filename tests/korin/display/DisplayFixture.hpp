#pragma once
// A headless director with a fresh application object and one scene class bound, so
// that tests build widgets on a real stage and drive frames and touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/korin/ClassBuilder.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/UIScene.hpp"

namespace kztest {

using namespace korin;
using namespace korin::display;

inline void registerTestScene() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDisplayClasses();
    ClassBuilder<UIScene>("TestScene", "UIScene");
}

// A w x h 24-bit BMP picture (rows padded to 4 bytes).
inline void writeBmp(const std::string& path, int w = 2, int h = 2) {
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const int size = 54 + rowBytes * h;
    auto le32 = [](unsigned char* p, int v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    unsigned char hdr[54] = {'B', 'M'};
    le32(hdr + 2, size);
    le32(hdr + 10, 54);
    le32(hdr + 14, 40);
    le32(hdr + 18, w);
    le32(hdr + 22, h);
    hdr[26] = 1;
    hdr[28] = 24;
    le32(hdr + 34, rowBytes * h);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(hdr), 54);
    std::string row(static_cast<size_t>(rowBytes), '\x7f');
    for (int y = 0; y < h; ++y) out.write(row.data(), rowBytes);
}

// A fresh folder of w x h pictures under the temp folder, put first on the search path.
// The folder is per process: ctest runs tests in parallel processes, and one writing a
// picture while another decodes it would fail at random.
inline std::filesystem::path pictureFolder(const std::string& folder,
                                           std::initializer_list<const char*> names, int w = 2, int h = 2) {
    auto dir = std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto n : names) writeBmp((dir / n).string(), w, h);
    engine::FileUtils::instance().addSearchPath(dir.string(), true);
    return dir;
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestScene();
        engine::TextureCache::instance().reset();
        Korin::create();
        Korin::instance().bindScene(ClassRegistry::instance().find("TestScene"), "test");
    }
    void TearDown() override { Korin::destroy(); }

    Korin& app() { return Korin::instance(); }
    std::shared_ptr<Stage> stage() { return app().stage; }
    std::shared_ptr<UIScene> pushScene() {
        app().pushScene("test");
        return app().topScene();
    }

    engine::TestDriver driver;
};

}  // namespace kztest
