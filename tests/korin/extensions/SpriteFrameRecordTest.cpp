#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "src/korin/extensions/SpriteFrameRecord.hpp"

using korin::SpriteFrameRecord;

namespace {

// A 1x1 PNG and a one-frame sheet over it, written to a folder of the build tree.
std::string writeSheet() {
    static const std::vector<unsigned char> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
        0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // Per process: ctest runs the cases in parallel processes that would rewrite one sheet
    // while another reads it.
    const std::filesystem::path dir =
        std::filesystem::path(KZ_BINARY_DIR) / ("korin_sprite_record_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(dir / "one.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>dot.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key>"
           "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{1,1}}"
           "</string><key>sourceSize</key><string>{1,1}</string></dict></dict><key>metadata</key><dict>"
           "<key>format</key><integer>2</integer><key>textureFileName</key><string>one.png</string></dict>"
           "</dict></plist>";
    return (dir / "one.plist").string();
}

TEST(SpriteFrameRecord, FollowsLoadAndRemove) {
    SpriteFrameRecord::clear();
    const std::string sheet = writeSheet();
    EXPECT_FALSE(SpriteFrameRecord::exist(sheet));
    ASSERT_TRUE(SpriteFrameRecord::addSpriteFrames(sheet))
        << engine::SpriteFrameCache::instance().lastError();
    EXPECT_TRUE(SpriteFrameRecord::exist(sheet));
    EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName("dot.png"), nullptr);
    SpriteFrameRecord::removeSpriteFramesFromFile(sheet);
    EXPECT_FALSE(SpriteFrameRecord::exist(sheet));
    EXPECT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName("dot.png"), nullptr);
}

TEST(SpriteFrameRecord, OtherRoadsAndFailedLoadsAreNotRecorded) {
    SpriteFrameRecord::clear();
    const std::string sheet = writeSheet();
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet));
    EXPECT_FALSE(SpriteFrameRecord::exist(sheet));
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
    const std::string missing = "res/no/such/sheet.plist";
    EXPECT_FALSE(SpriteFrameRecord::addSpriteFrames(missing));
    EXPECT_FALSE(SpriteFrameRecord::exist(missing));
}

}  // namespace
