/*
 * Tests the sprite frame cache, the texture cache with its textures, the property-list reader and
 * a sheet generator against small files written to a temporary directory. The cache tests share
 * process-wide singletons, so a fixture resets both caches, registers the directory as a search
 * path and writes one 64x32 picture before each test body runs. A typical test writes a plist
 * naming that picture, adds it by bare file name, then checks the frames by name and their texture
 * by object identity. Work that is put off or handed to workers is observed through decode state,
 * pending counts, polled callbacks and captured log lines. The property-list tests need no files:
 * they compare parsed values with the C library's number reading and with a compact text form of
 * the document.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/PropertyList.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "tests/engine/content/TestSupport.hpp"

using namespace engine;

namespace {

// Both arguments are pasted in unescaped, as runs of key and value elements. That lets a caller
// pass broken content on purpose, and it means any markup in them becomes part of the document.
std::string sheet(const std::string& frames, const std::string& meta) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
}

// Offset {1,-2} and source size {12,14} are the same for each frame made here, and the geometry
// test expects exactly these values. The rect is taken as text rather than as numbers so that a
// test can write something like {4,abc} into it.
std::string v2Frame(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{1,-2}</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{10,10}}</string><key>sourceSize</key><string>{12,14}</string></dict>";
}

// The state that could leak from one test to the next lives in the singletons, not in this class.
// The caches are emptied on the way in, so a test starts clean even when the one before it stopped
// early at a failed assertion.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test, which keeps tests that reuse names such
        // as s.plist apart on disk.
        dir = testsupport::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // With this path registered, tests can name files as "sheet.png", and that bare name is
        // also the key they use with the texture cache.
        FileUtils::instance().addSearchPath(dir.string() + "/", true);
        TextureCache::instance().reset();
        SpriteFrameCache::instance().reset();
        // The sheets below rely on this size: a frame has to fit into 64x32, and the decoded
        // picture takes 64 * 32 * 4 = 8192 bytes. Changing it breaks the out-of-bounds cases and
        // the size checks.
        testsupport::writePng(dir / "sheet.png", 64, 32);
    }
    void TearDown() override {
        // The search paths go before the directory they point into, so the shared file lookup is
        // not left with a path to a deleted place.
        FileUtils::instance().resetSearchPaths();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(CacheTest, LoadsFormatTwoAndThreeSheetsWithGeometry) {
    testsupport::writeText(dir / "v2.plist", sheet(v2Frame("a.png", "{{0,0},{10,20}}") +
                                                       v2Frame("b.png", "{{10,0},{20,10}}", true),
                                                   "<key>format</key><integer>2</integer>"
                                                   "<key>textureFileName</key><string>sheet.png</string>"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("v2.plist"));
    auto a = SpriteFrameCache::instance().getSpriteFrameByName("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getRect().size, Size(10, 20));
    EXPECT_EQ(a->getOffset(), Vec2(1, -2));
    EXPECT_EQ(a->getOriginalSize(), Size(12, 14));
    EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName("b.png")->isRotated());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 64);

    // The helper writes format 2 keys only, so the format 3 frame is spelled out by hand: the
    // rect, offset, rotation and source size all go by other key names there.
    std::string v3 = sheet(
        "<key>c.png</key><dict><key>textureRect</key><string>{{30,2},{8,6}}</string><key>spriteOffset</key>"
        "<string>{0,1}</string><key>textureRotated</key><true/><key>spriteSourceSize</key><string>{9,9}</string></dict>",
        "<key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string>");
    testsupport::writeText(dir / "v3.plist", v3);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("v3.plist"));
    auto c = SpriteFrameCache::instance().getSpriteFrameByName("c.png");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isRotated());
    EXPECT_EQ(c->getOriginalSize(), Size(9, 9));

    // Both sheets lie on sheet.png, yet removing one leaves the other's frame in place. Removal
    // goes by the file that filed a frame, not by the texture it lies on.
    SpriteFrameCache::instance().removeSpriteFramesFromFile("v2.plist");
    EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrameByName("a.png"));
    EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName("c.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrameByName("nothing"));
}

// Whether a sheet was read again shows in object identity: the same frame pointer means the filed
// frames were kept, a new pointer means they were built anew.
TEST_F(CacheTest, ASheetAddedAgainIsReadAgainOnlyWhenWhatItFiledMayHaveChanged) {
    const std::string meta =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>";
    auto& cache = SpriteFrameCache::instance();
    const auto frame = [&](const char* name) { return cache.getSpriteFrameByName(name); };
    testsupport::writeText(dir / "s.plist",
                           sheet(v2Frame("a", "{{0,0},{4,4}}") + v2Frame("b", "{{4,0},{4,4}}"), meta));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    // Holding the old frame here matters for the inequality check further down. While it is alive,
    // a new frame cannot be given the same address, so different pointers prove a different
    // object.
    const auto first = frame("a");
    ASSERT_TRUE(first);

    // Nothing changed: the frames filed stand.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(frame("a"), first);

    // The file replaced (and said so): read again.
    testsupport::writeText(dir / "s.plist",
                           sheet(v2Frame("a", "{{0,0},{8,8}}") + v2Frame("b", "{{8,0},{4,4}}"), meta));
    // The rewrite on disk is announced before the next add. The rect of "a" grows from 4x4 to 8x8,
    // so the size check shows that the new text was read and not just that a new object was made.
    FileUtils::instance().noteFilesChanged();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    ASSERT_TRUE(frame("a"));
    EXPECT_NE(frame("a"), first);
    EXPECT_EQ(frame("a")->getRect().size, Size(8, 8));

    // A frame removed, or replaced by another sheet's: the sheet files its own again.
    cache.removeSpriteFrameByName("b");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    ASSERT_TRUE(frame("b"));
    EXPECT_EQ(frame("b")->getRect().size, Size(4, 4));
    // This second sheet files its own 2x2 frame under the name "a", taking the place of the 8x8
    // one. Adding s.plist again brings 8x8 back, so the sheet added last owns a shared name.
    testsupport::writeText(dir / "t.plist", sheet(v2Frame("a", "{{0,0},{2,2}}"), meta));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("t.plist"));
    EXPECT_EQ(frame("a")->getRect().size, Size(2, 2));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(frame("a")->getRect().size, Size(8, 8));

    // The texture cache emptied: the frames lie on the texture it holds again.
    const auto third = frame("a");
    TextureCache::instance().removeAllTextures();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_NE(frame("a"), third);
    ASSERT_TRUE(frame("a")->getTexture());
    // Compares the texture objects, not their contents. A frame still lying on the texture from
    // before the emptying would show the same picture but fail here.
    EXPECT_EQ(frame("a")->getTexture(), TextureCache::instance().getTextureForKey("sheet.png"));

    // Removed with its file: read again.
    cache.removeSpriteFramesFromFile("s.plist");
    EXPECT_FALSE(frame("a"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(frame("a"));
}

// A sheet read again holds on to none of the frames it replaced, nor to the texture they lay on,
// by file (read again once the texture cache was emptied) and by content (read on every add).
TEST_F(CacheTest, ASheetReadAgainLetsGoOfTheFramesItReplaced) {
    const std::string meta =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>";
    const std::string text = sheet(v2Frame("a", "{{0,0},{4,4}}") + v2Frame("b", "{{4,0},{4,4}}"), meta);
    auto& cache = SpriteFrameCache::instance();
    testsupport::writeText(dir / "s.plist", text);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    // Weak pointers watch the frame and its texture without keeping them alive. The shared
    // pointers returned by these calls are temporaries that end with their statement, so from here
    // on only the caches' own references count.
    std::weak_ptr<SpriteFrame> oldFrame = cache.getSpriteFrameByName("a");
    std::weak_ptr<Texture> oldTexture = cache.getSpriteFrameByName("a")->getTexture();
    // Emptying the texture cache is not enough to free the texture, because the filed frames still
    // refer to it. It can expire only once the sheet is read again and those frames are replaced.
    TextureCache::instance().removeAllTextures();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(oldFrame.expired());
    EXPECT_TRUE(oldTexture.expired());

    // This local keeps the texture alive to the end of the test, so the part that adds by content
    // can check only that old frames expire, not the texture.
    const auto texture = TextureCache::instance().addImage("sheet.png");
    // The last argument, "c", is the name these frames are filed under, and the removal below uses
    // it in place of a file name. The sheet also takes over "a" and "b" from s.plist.
    ASSERT_TRUE(cache.addSpriteFramesWithContent(text, texture, "c"));
    oldFrame = cache.getSpriteFrameByName("b");
    // Each add by content builds new frames, so the watched "b" has to be gone after these.
    // Repeating it also shows that nothing piles up from one add to the next.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.addSpriteFramesWithContent(text, texture, "c"));
    EXPECT_TRUE(oldFrame.expired());

    // Each list still names what its sheet filed last: removing the sheets removes the frames.
    cache.removeSpriteFramesFromFile("c");
    EXPECT_FALSE(cache.getSpriteFrameByName("a"));
    EXPECT_FALSE(cache.getSpriteFrameByName("b"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(cache.getSpriteFrameByName("a"));
    cache.removeSpriteFramesFromFile("s.plist");
    EXPECT_FALSE(cache.getSpriteFrameByName("a"));
}

TEST_F(CacheTest, HostileSheetsAreRejectedAndLeaveTheCacheUnchanged) {
    const std::string meta = "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>";
    // The last field is searched for inside the reported error, so it needs to be only a telling
    // part of the message.
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The truncated text ends at character 120, right after "{{0,0}," in the first rect, with its
    // elements still open, so it fails as XML before any number is looked at. In "outside
    // texture", x spans 60 + 10 = 70 of 64 pixels, while "ok" before it is valid. In "rotated
    // outside", the side of 40 fits the width of 64 but not the height of 32; with one frame of
    // 10x40 and one of 40x10, one of them sticks out whichever way a rotated rect is measured.
    const Case cases[] = {
        {"truncated", sheet(v2Frame("x", "{{0,0},{4,4}}"), meta).substr(0, 120), "malformed XML"},
        {"bad number", sheet(v2Frame("x", "{{0,0},{4,abc}}"), meta), "bad frame"},
        {"nan", sheet(v2Frame("x", "{{0,0},{nan,4}}"), meta), "bad frame"},
        {"huge", sheet(v2Frame("x", "{{0,0},{1e300,4}}"), meta), "out of range"},
        {"outside texture", sheet(v2Frame("ok", "{{0,0},{4,4}}") + v2Frame("x", "{{60,0},{10,4}}"), meta), "outside"},
        {"rotated outside", sheet(v2Frame("x", "{{0,0},{10,40}}", true) + v2Frame("y", "{{0,0},{40,10}}", true), meta),
         "outside"},
        {"missing texture", sheet(v2Frame("x", "{{0,0},{4,4}}"),
                                  "<key>format</key><integer>2</integer><key>textureFileName</key><string>none.png</string>"),
         "missing"},
        {"escaping texture", sheet(v2Frame("x", "{{0,0},{4,4}}"),
                                   "<key>textureFileName</key><string>../../etc/passwd</string>"),
         "leaves"},
        {"no frames", "<plist><dict><key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>", "no frames"},
        {"not a plist", "<html/>", "not a property list"},
    };
    // One good frame is filed first, so the size of 1 checked in the loop means that nothing was
    // added and also that nothing already there was lost.
    testsupport::writeText(dir / "good.plist", sheet(v2Frame("good", "{{0,0},{4,4}}"), meta));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("good.plist"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeText(dir / "bad.plist", c.text);
        // A new capture on each turn ties the error line to the current case, so one case's
        // message cannot satisfy the check of the next.
        LogCapture capture;
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("bad.plist"));
        EXPECT_NE(SpriteFrameCache::instance().lastError().find(c.error), std::string::npos)
            << SpriteFrameCache::instance().lastError();
        EXPECT_TRUE(capture.contains("[ERR] [SpriteFrameCache]"));
        EXPECT_EQ(SpriteFrameCache::instance().size(), 1u);
        // The frame "ok" stands before the bad one in its sheet. Its absence shows that a sheet is
        // checked as a whole before any of its frames are filed.
        EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrameByName("ok"));
    }
}

TEST_F(CacheTest, BadPicturesGiveNothing) {
    std::vector<uint8_t> png;
    {
        auto bytes = FileUtils::instance().readBytes("sheet.png");
        ASSERT_TRUE(bytes);
        png = *bytes;
    }
    // In a PNG the width is a big-endian number that starts at byte 16, after the 8-byte signature
    // and the length and type of the first chunk. Setting its top byte to 0x7F turns 64 into
    // 0x7F000040, about 2.1 billion.
    std::vector<uint8_t> hugeHeader = png;
    hugeHeader[16] = 0x7F;  // width 2^30 and more
    // A third of the file still holds the whole header, so this picture states a valid size and
    // fails only over its pixel data.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 3);
    std::vector<uint8_t> garbage(100, 0x41);
    std::vector<uint8_t> empty;
    for (auto* bytes : {&hugeHeader, &truncated, &garbage, &empty}) {
        // Declared inside the loop so that it starts empty: a message left from the previous bytes
        // would otherwise pass the check below.
        std::string error;
        EXPECT_FALSE(Texture::createWithData(*bytes, "x", &error));
        EXPECT_FALSE(error.empty());
    }
    LogCapture capture;
    EXPECT_FALSE(TextureCache::instance().addImage("missing.png"));
    EXPECT_TRUE(capture.contains("missing.png"));
}

TEST_F(CacheTest, PicturesLoadedAheadDecodeOnFirstUse) {
    auto& tc = TextureCache::instance();
    const auto ahead = tc.addImageOnFirstUse("sheet.png");
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->getPixelsWide(), 64);
    EXPECT_EQ(ahead->getPixelsHigh(), 32);
    EXPECT_FALSE(ahead->isDecoded()) << "the size comes from the header alone";
    // Returns the very object made by the earlier call, so a picture asked for in both ways is
    // held once.
    EXPECT_EQ(tc.addImage("sheet.png"), ahead) << "one entry for both ways in";
    const auto png = FileUtils::instance().readBytes("sheet.png");
    ASSERT_TRUE(png);
    // Decoded straight from the bytes without going through the cache, which gives an independent
    // picture to compare with.
    const auto now = Texture::createWithData(*png, "now");
    ASSERT_TRUE(now);
    // This is the first read of a pixel, and it is what triggers the decode. The check on the next
    // line holds only after it.
    EXPECT_EQ(ahead->pixelAt(3, 5), now->pixelAt(3, 5));
    EXPECT_TRUE(ahead->isDecoded());
    // The form of std::equal with both end iterators compares the lengths too, so a shorter pixel
    // buffer cannot pass as a matching prefix.
    EXPECT_TRUE(std::equal(ahead->pixels().begin(), ahead->pixels().end(), now->pixels().begin(),
                           now->pixels().end()));

    // Refused at once: a stated size out of range; not a picture at all.
    std::vector<uint8_t> hugeHeader = *png;
    hugeHeader[16] = 0x7F;
    std::string error;
    EXPECT_FALSE(Texture::createOnFirstUse(hugeHeader, "x", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(Texture::createOnFirstUse(std::vector<uint8_t>(100, 0x41), "x", &error));
    EXPECT_FALSE(error.empty());

    // A sound header over cut-off data: transparent pixels of the stated size, and a log line.
    const auto cut = Texture::createOnFirstUse({png->begin(), png->begin() + png->size() / 3}, "cut.png");
    ASSERT_TRUE(cut);
    LogCapture capture;
    EXPECT_EQ(cut->pixels().size(), 64u * 32u * 4u);
    EXPECT_EQ(cut->pixelAt(3, 5), 0u);
    EXPECT_TRUE(capture.contains("[ERR] [Texture] \"cut.png\""));
}

// A picture from a file lets its pixels go and decodes the same ones again on the next read;
// one with nothing to decode again (made pixels, a file that did not decode) keeps them.
TEST_F(CacheTest, PicturesFromFilesReleaseTheirPixelsAndDecodeThemAgain) {
    testsupport::writePng(dir / "other.png", 16, 8);
    auto& tc = TextureCache::instance();
    const auto png = FileUtils::instance().readBytes("sheet.png");
    ASSERT_TRUE(png);
    const auto reference = Texture::createWithData(*png, "reference");
    ASSERT_TRUE(reference);
    // The pixels are copied out so that the expected bytes stand on their own and do not depend on
    // any texture still holding its pixels.
    const std::vector<uint8_t> expected(reference->pixels().begin(), reference->pixels().end());
    const auto ahead = tc.addImageOnFirstUse("sheet.png");
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->releasePixels()) << "nothing to let go before the first use";
    // One texture was filed for first use and the other loaded at once, so both ways into the
    // cache are shown to keep what a second decode needs.
    for (const auto& texture : {ahead, tc.addImage("other.png")}) {
        ASSERT_TRUE(texture);
        // Called for its effect alone: it makes sure the pixels are there, since releasing before
        // a first decode would return false.
        texture->pixels();
        ASSERT_TRUE(texture->isDecoded());
        EXPECT_TRUE(texture->releasePixels()) << texture->getPath();
        EXPECT_FALSE(texture->isDecoded());
        // Asking for the pixels decodes them again. For other.png that is 16 * 8 * 4 = 512 bytes.
        EXPECT_EQ(texture->getPixelsWide() * texture->getPixelsHigh() * 4, int(texture->pixels().size()));
        EXPECT_TRUE(texture->isDecoded());
    }
    // The size check in the loop decoded this picture once more, so there is something to let go
    // again.
    ASSERT_TRUE(ahead->releasePixels());
    EXPECT_EQ(ahead->pixelAt(3, 5), reference->pixelAt(3, 5));
    EXPECT_TRUE(std::equal(ahead->pixels().begin(), ahead->pixels().end(), expected.begin(), expected.end()));

    const auto made = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 0x7F), "made");
    EXPECT_FALSE(made->releasePixels());
    // All 16 bytes are 0x7F, so each of the four channels is the same and the expected value does
    // not depend on the byte order within a pixel.
    EXPECT_EQ(made->pixelAt(1, 1), 0x7F7F7F7Fu);
    const auto cut = Texture::createOnFirstUse({png->begin(), png->begin() + png->size() / 3}, "cut.png");
    ASSERT_TRUE(cut);
    LogCapture capture;
    EXPECT_EQ(cut->pixelAt(3, 5), 0u);
    EXPECT_FALSE(cut->releasePixels()) << "its stand-in has no file bytes to come back from";
    EXPECT_EQ(cut->pixels().size(), 64u * 32u * 4u);
}

TEST_F(CacheTest, AsyncLoadsFinishOnFramesInRequestOrderIncludingFailures) {
    testsupport::writePng(dir / "b.png", 8, 8);
    std::vector<std::string> order;
    auto& tc = TextureCache::instance();
    // The callbacks write to a local by reference, which works because they run inside the polling
    // calls below, while this function is still active.
    tc.addImageAsync("b.png", [&](auto t) { order.push_back(t ? "b" : "b-fail"); });
    tc.addImageAsync("nope.png", [&](auto t) { order.push_back(t ? "nope" : "nope-fail"); });
    tc.addImageAsync("sheet.png", [&](auto t) { order.push_back(t ? "sheet" : "sheet-fail"); });
    EXPECT_TRUE(order.empty());  // nothing inside the call
    // Three turns of the frame loop allow for one load finishing per turn. The test fixes the
    // order of the answers, not the turn in which each one comes.
    for (int i = 0; i < 3; ++i) FramePollers::instance().runAll();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "nope-fail", "sheet"}));
    // The failed load was answered in its turn but left no entry behind, so only b.png and
    // sheet.png are counted.
    EXPECT_EQ(tc.size(), 2u);
}

TEST_F(CacheTest, GpuCopyReleaseAndReloadKeepTheTexture) {
    auto& tc = TextureCache::instance();
    auto t = tc.addImage("sheet.png");
    ASSERT_TRUE(t);
    // A name of 0 stands for a texture without a GPU copy, so this number is what the release and
    // the reload are judged by.
    EXPECT_NE(t->getName(), 0u);
    EXPECT_TRUE(tc.releaseGLTexture("sheet.png"));
    EXPECT_EQ(tc.getTextureForKey("sheet.png")->getName(), 0u);
    EXPECT_TRUE(tc.reloadTexture("sheet.png"));
    // Read through the pointer taken at the start: the reload gives the existing object a GPU copy
    // again, so holders of the texture need not fetch it anew.
    EXPECT_NE(t->getName(), 0u);
    EXPECT_EQ(tc.addImage("sheet.png"), t);
    tc.removeTextureForKey("sheet.png");
    EXPECT_EQ(tc.size(), 0u);
    // With the entry removed there is nothing under this key to release, and the call says so by
    // returning false, even though the local pointer keeps the texture itself alive.
    EXPECT_FALSE(tc.releaseGLTexture("sheet.png"));
}

TEST_F(CacheTest, AsyncSheetLoadParsesWhenTheTextureArrives) {
    testsupport::writeText(dir / "s.plist", sheet(v2Frame("f", "{{0,0},{4,4}}"),
                                                  "<key>format</key><integer>2</integer>"
                                                  "<key>textureFileName</key><string>sheet.png</string>"));
    // Two flags tell a callback that reported failure apart from one that never ran.
    bool done = false, ok = false;
    SpriteFrameCache::instance().addSpriteFramesWithFileAsync("s.plist", [&](bool r) { done = true, ok = r; });
    // Nothing is filed inside the call itself. The frames appear once the pollers have run, and
    // one turn is enough here.
    EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrameByName("f"));
    FramePollers::instance().runAll();
    EXPECT_TRUE(done && ok);
    EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName("f"));
}

// The pixels of a file decoded alone, on this thread.
std::vector<uint8_t> decodedAlone(const std::string& file) {
    // Goes around the texture cache, so decodes in progress there cannot affect the result. A file
    // that cannot be read or decoded gives an empty vector, so a caller should make sure its
    // reference is not empty before trusting a match.
    const auto png = FileUtils::instance().readBytes(file);
    if (!png) return {};
    const auto texture = Texture::createWithData(*png, "alone");
    if (!texture) return {};
    return {texture->pixels().begin(), texture->pixels().end()};
}

// Reading the pixels decodes them if that has not happened yet. The result is a copy, so it stays
// valid after the texture releases its own. The pointer must not be null.
std::vector<uint8_t> pixelsOf(const std::shared_ptr<Texture>& texture) {
    return {texture->pixels().begin(), texture->pixels().end()};
}

TEST_F(CacheTest, PicturesDecodedAheadAreTakenByTheLoadOfTheSameBytes) {
    auto& tc = TextureCache::instance();
    testsupport::writePng(dir / "other.png", 16, 8, true);
    // The references are made before any decode ahead is started, so that they come from plain
    // decodes on this thread.
    const auto sheetPixels = decodedAlone("sheet.png"), otherPixels = decodedAlone("other.png");
    ASSERT_FALSE(sheetPixels.empty());

    tc.decodeAhead("sheet.png");
    tc.decodeAhead("other.png");
    // Three requests give a count of two: the full path leads to the same file as the bare name
    // and is not queued a second time.
    tc.decodeAhead(dir.string() + "/sheet.png");  // the same picture by its full path
    EXPECT_EQ(tc.decodesAhead(), 2u);
    // On first use: the size from the header, the pixels from the worker.
    const auto lazy = tc.addImageOnFirstUse("sheet.png");
    ASSERT_TRUE(lazy);
    // The load took over the waiting decode, so the count falls from 2 to 1. Each waiting decode
    // is handed out once.
    EXPECT_EQ(tc.decodesAhead(), 1u);
    EXPECT_EQ(lazy->getPixelsWide(), 64);
    // Holds whether or not the worker has finished: a picture loaded for first use counts as
    // decoded only once its pixels are read.
    EXPECT_FALSE(lazy->isDecoded());
    EXPECT_EQ(pixelsOf(lazy), sheetPixels);
    // At once: decoded when the load answers.
    const auto now = tc.addImage("other.png");
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isDecoded());
    EXPECT_EQ(pixelsOf(now), otherPixels);
    EXPECT_EQ(tc.decodesAhead(), 0u);
    // The file bytes are kept as on any load: pixels let go decode again to the same.
    for (const auto& texture : {lazy, now}) {
        // The release must succeed here too, which shows that a picture whose pixels came from a
        // worker still has its file bytes to decode from.
        EXPECT_TRUE(texture->releasePixels());
        EXPECT_EQ(pixelsOf(texture), texture == lazy ? sheetPixels : otherPixels);
    }

    // A picture cached already, a file that is not there: nothing to decode.
    tc.decodeAhead("sheet.png");
    tc.decodeAhead("missing.png");
    EXPECT_EQ(tc.decodesAhead(), 0u);
}

TEST_F(CacheTest, ALoadAfterItsFileChangedTakesTheNewBytes) {
    auto& tc = TextureCache::instance();
    // A patch replaces the file between the decode ahead and the load. The pictures are
    // made first: nothing here calls the picture library while a worker may.
    testsupport::writePng(dir / "patched.png", 8, 8);
    testsupport::writePng(dir / "patch.png", 12, 6, true);
    testsupport::writePng(dir / "again.png", 8, 8);
    testsupport::writePng(dir / "again2.png", 4, 2);
    // Copies one file's bytes over another. The string is built from a pair of iterators because
    // picture bytes can contain zeros, which would end a C string early. A failed assertion in
    // here leaves only the lambda, not the whole test.
    auto replace = [&](const char* file, const char* by) {
        const auto bytes = FileUtils::instance().readBytes(by);
        ASSERT_TRUE(bytes);
        testsupport::writeText(dir / file, std::string(bytes->begin(), bytes->end()));
    };
    tc.decodeAhead("patched.png");
    replace("patched.png", "patch.png");
    const auto patched = tc.addImageOnFirstUse("patched.png");
    ASSERT_TRUE(patched);
    // The old picture was 8 wide and the patch is 12, so the width alone tells which bytes the
    // load used.
    EXPECT_EQ(patched->getPixelsWide(), 12);
    EXPECT_EQ(pixelsOf(patched), decodedAlone("patched.png"));
    EXPECT_EQ(tc.decodesAhead(), 0u) << "the stale decode is gone";
    // A second decode ahead of changed bytes replaces the first.
    tc.decodeAhead("again.png");
    replace("again.png", "again2.png");
    // Asking again after the bytes changed swaps the waiting decode for a new one. The count
    // therefore stays at 1, and the height becomes 2 where the first file had 8.
    tc.decodeAhead("again.png");
    EXPECT_EQ(tc.decodesAhead(), 1u);
    const auto again = tc.addImage("again.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getPixelsHigh(), 2);
    EXPECT_EQ(pixelsOf(again), decodedAlone("again.png"));

    // Started before the bad bytes are queued, so it covers whatever the decode ahead and the load
    // report between them.
    LogCapture capture;
    // Bytes that are no picture fail their load as without the decode ahead.
    testsupport::writeText(dir / "bad.png", "not a picture at all");
    tc.decodeAhead("bad.png");
    EXPECT_FALSE(tc.addImage("bad.png"));
    EXPECT_TRUE(capture.contains("[ERR] [TextureCache] \"bad.png\": cannot decode picture"));
    // A sound header over cut-off data: the transparent stand-in of the stated size.
    const auto png = FileUtils::instance().readBytes("sheet.png");
    ASSERT_TRUE(png);
    // A third of the sheet's bytes keeps the header, so the load can still state 64x32 while the
    // pixel data breaks off.
    testsupport::writeText(dir / "cut.png", std::string(png->begin(), png->begin() + png->size() / 3));
    tc.decodeAhead("cut.png");
    const auto cut = tc.addImageOnFirstUse("cut.png");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelAt(3, 5), 0u);
    EXPECT_EQ(cut->pixels().size(), 64u * 32u * 4u);
    EXPECT_TRUE(capture.contains("[ERR] [Texture] \"" + cut->getPath() + "\""));

    // Decodes that no load took go, with a line each.
    tc.decodeAhead("sheet.png");
    tc.dropDecodesAhead();
    EXPECT_EQ(tc.decodesAhead(), 0u);
    // The line gives the full path of the file, although the request used the bare name.
    EXPECT_TRUE(
        capture.contains("[TextureCache] decoded ahead, never loaded: \"" + dir.string() + "/sheet.png\""));
    // Dropping the waiting decode does not stop a later load, which then decodes the file by
    // itself.
    EXPECT_TRUE(tc.addImage("sheet.png"));
}

// Workers decode ahead while this thread decodes other pictures, the way the launcher's
// decodes run beside the frame loop: each picture comes out as it does decoded alone.
TEST_F(CacheTest, DecodesAheadRunBesideDecodesOnTheFrameLoop) {
    constexpr int kPictures = 16;
    auto name = [](int i) { return "p" + std::to_string(i) + ".png"; };
    // All sixteen references are finished before the first worker starts, so none of them was made
    // while other decodes were running.
    std::vector<std::vector<uint8_t>> alone;
    for (int i = 0; i < kPictures; ++i) {
        // Width and height grow with the index, from 90x60 up to 195x105, so no two pictures share
        // a size and a mix-up between them cannot go unnoticed.
        testsupport::writePng(dir / name(i), 90 + 7 * i, 60 + 3 * i, i % 3 == 0);
        alone.push_back(decodedAlone(name(i)));
    }
    auto& tc = TextureCache::instance();
    // The eight even pictures go to the workers, and the loop after this decodes the odd ones here
    // in the meantime.
    for (int i = 0; i < kPictures; i += 2) tc.decodeAhead(name(i));
    for (int i = 1; i < kPictures; i += 2) {
        const auto now = tc.addImage(name(i));
        ASSERT_TRUE(now) << name(i);
        EXPECT_EQ(pixelsOf(now), alone[i]) << name(i);
        // Decodes the same file a second time past the cache, which adds more work on this thread
        // beside the workers and checks that the result is repeatable.
        EXPECT_EQ(decodedAlone(name(i)), alone[i]) << name(i);
    }
    for (int i = 0; i < kPictures; i += 2) {
        // The even pictures are collected in both ways: 0, 4, 8 and 12 for first use, 2, 6, 10 and
        // 14 at once. Either way takes the waiting decode, so none is left at the end.
        const auto ahead = i % 4 == 0 ? tc.addImageOnFirstUse(name(i)) : tc.addImage(name(i));
        ASSERT_TRUE(ahead) << name(i);
        EXPECT_EQ(pixelsOf(ahead), alone[i]) << name(i);
    }
    EXPECT_EQ(tc.decodesAhead(), 0u);
}

TEST_F(CacheTest, SheetsFiledOnFirstUseDecodeTheirTextureWhenFirstRead) {
    testsupport::writeText(dir / "s.plist", sheet(v2Frame("f", "{{2,4},{10,6}}"),
                                                  "<key>format</key><integer>2</integer>"
                                                  "<key>textureFileName</key><string>sheet.png</string>"));
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFileOnFirstUse("s.plist"));
    const auto f = frames.getSpriteFrameByName("f");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getRect().size, Size(10, 6));
    // The width is known without decoding, which is all that is needed to check the frame rects
    // against the texture.
    EXPECT_EQ(f->getTexture()->getPixelsWide(), 64);
    EXPECT_FALSE(f->getTexture()->isDecoded()) << "filing the frames reads no pixel";
    EXPECT_EQ(pixelsOf(f->getTexture()), decodedAlone("sheet.png"));
    // A later plain load finds the texture the sheet filed, so the frames and direct users share
    // one object.
    EXPECT_EQ(TextureCache::instance().addImage("sheet.png"), f->getTexture());

    // The same checks as a sheet loaded at once: its texture must be there.
    testsupport::writeText(dir / "lost.plist", sheet(v2Frame("g", "{{0,0},{4,4}}"),
                                                     "<key>format</key><integer>2</integer>"
                                                     "<key>textureFileName</key><string>lost.png</string>"));
    LogCapture capture;
    EXPECT_FALSE(frames.addSpriteFramesWithFileOnFirstUse("lost.plist"));
    EXPECT_FALSE(frames.getSpriteFrameByName("g"));
    // The error names the texture file, not just the sheet, so the log tells which of the two is
    // absent.
    EXPECT_NE(frames.lastError().find("lost.png"), std::string::npos);
}

}  // namespace

#include "tools/assetgen/AssetGen.hpp"

// The C library's reading of a plain decimal number: every text a sheet's numbers may take
// reads to the same value, bit for bit, or is refused alike (signs, zeros, the ends of the
// range, underflow and overflow, white space, spellings that are not plain decimals).
TEST(PropertyList, NumbersReadAsTheCLibraryReadsThem) {
    // The yardstick for the reader under test: it trims white space, lets strtod read the rest and
    // refuses whatever strtod takes beyond plain decimals.
    const auto cLibrary = [](const std::string& raw) -> std::optional<double> {
        const size_t b = raw.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return std::nullopt;
        const std::string t = raw.substr(b, raw.find_last_not_of(" \t\r\n") - b + 1);
        // Lets through only characters that a decimal number can contain. Without this, strtod
        // would accept "0x10", "inf" and "nan", which a sheet's numbers may not be.
        if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
        // strtod sets errno on a range error but does not clear it on success, so a value left
        // from an earlier call would make a good number look out of range.
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        // The end pointer catches text that is a number only at its start: for "1.2.3" strtod
        // stops after "1.2". ERANGE covers values like 1e400 that do not fit a double.
        if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    // The list leans towards places where a hand-written reader could go wrong. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so it has to round to 9007199254740992. The values
    // around 2.2250738585072014e-308 lie at the border between normal and subnormal numbers.
    for (const std::string text : {"0",
                                   "-0",
                                   "+0",
                                   "0.0",
                                   "0e5",
                                   "00",
                                   "000.000e-9",
                                   "1",
                                   "+1",
                                   "-1",
                                   "12.5",
                                   "-0.25",
                                   ".5",
                                   "5.",
                                   "-.5",
                                   "1e3",
                                   "1E-3",
                                   "2.5e+2",
                                   "0.1",
                                   "0.30000000000000004",
                                   "123456789012345678901234567890",
                                   "3.14159265358979323846",
                                   "2.2250738585072014e-308",
                                   "4.450147717014403e-308",
                                   "2.225073858507201e-308",
                                   "4.9e-324",
                                   "1e-400",
                                   "0.0000001e-320",
                                   "1.7976931348623157e308",
                                   "8.98846567431158e307",
                                   "1.8e308",
                                   "1e400",
                                   "-1e400",
                                   " 7 ",
                                   "\t-3\n",
                                   "-0",
                                   "007",
                                   "-000",
                                   "123456789012345",
                                   "-999999999999999",
                                   "1234567890123456",
                                   "9007199254740993",
                                   "",
                                   "  ",
                                   "-",
                                   "+",
                                   ".",
                                   "e5",
                                   "1e",
                                   "1e+",
                                   "--1",
                                   "+-1",
                                   "1-",
                                   "1.2.3",
                                   "0x10",
                                   "inf",
                                   "nan",
                                   "1,5",
                                   "1 2"}) {
        SCOPED_TRACE("\"" + text + "\"");
        const auto expected = cLibrary(text);
        const auto read = plist::parseNumber(text);
        // An assertion rather than an expectation, because the comparison below reads both values
        // and may do so only when both are there.
        ASSERT_EQ(read.has_value(), expected.has_value());
        // The bytes are compared because == treats -0 and 0 as equal, and the sign of zero must
        // come out the same as well.
        if (read)
            EXPECT_EQ(std::memcmp(&*read, &*expected, sizeof(double)), 0)
                << *read << " against " << *expected;
    }
    // White space, even a line break, may stand around braces, commas and numbers. Exponents work
    // inside a rect too: 3e2 becomes a width of 300.
    const auto rect = plist::parseRect(" { {1.5, -2} ,\n {3e2,4} } ");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->origin, Vec2(1.5, -2));
    EXPECT_EQ(rect->size, Size(300, 4));
    const auto point = plist::parsePoint("{+1,-0}");
    ASSERT_TRUE(point);
    // The second coordinate was read as -0, which equals 0 in this comparison, so the sign of zero
    // is not checked here.
    EXPECT_EQ(*point, Vec2(1, 0));
    // One number out of range refuses the whole pair. The two rects after it fail on their form
    // instead: one number too many, then a lacking comma between the halves.
    EXPECT_FALSE(plist::parseSize("{1e400,1}"));
    EXPECT_FALSE(plist::parseRect("{{0,0},{1,1,1}}"));
    EXPECT_FALSE(plist::parseRect("{{0,0}{1,1}}"));
}

// The value as text: s"..", i.., r.., b0/b1, {key=value,...}, [value,...].
std::string described(const plist::Value& v) {
    using K = plist::Value::Kind;
    // Numbers are shown by their stored text, not by value, so white space kept from the document
    // is visible: an integer written as " 7 " comes out as "i 7 ".
    switch (v.kind) {
        case K::String:
            return "s\"" + v.text + "\"";
        case K::Integer:
            return "i" + v.text;
        case K::Real:
            return "r" + v.text;
        case K::Bool:
            return v.flag ? "b1" : "b0";
        case K::Dict: {
            std::string out = "{";
            // The text already holds the opening brace, so a length above 1 means an item was
            // written before and a comma is due. Nested values are described by the same function.
            for (const auto& [key, item] : v.dict)
                out += (out.size() > 1 ? "," : "") + key + "=" + described(item);
            return out + "}";
        }
        case K::Array: {
            std::string out = "[";
            for (const auto& item : v.array) out += (out.size() > 1 ? "," : "") + described(item);
            return out + "]";
        }
    }
    return "?";
}

// What a sheet file may hold of XML, and what makes it malformed or no property list.
TEST(PropertyListTest, ReadsTheDocumentAsXmlDefinesIt) {
    struct Case {
        std::string xml;
        const char* value;  // nullptr: refused with `error`
        const char* error;
    };
    // Puts in front what an editor or exporter may write: a byte order mark, a Windows line end, a
    // comment and a DOCTYPE. The entity value contains a quoted '>', which must not be taken for
    // the end of the declaration.
    const std::string prolog =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made by hand -->\n"
        "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://x/PropertyList-1.0.dtd\" [<!ENTITY e "
        "'x>'>]>\n";
    // A string takes its first piece of text only: after the skipped inner element, " y " counts
    // and the part behind the comment does not, and an empty CDATA section hides the "v" that
    // follows. A reference without its semicolon, as in "&amp", stays as written. Numeric
    // references become UTF-8, so &#x4e2d; gives the bytes E4 B8 AD. The NUL is added as a
    // separate one-character string because inside a literal it would cut off the rest.
    const Case cases[] = {
        {prolog + "<plist version=\"1.0\"><dict><key>a</key><integer> 7 </integer></dict></plist>",
         "{a=i 7 }", ""},
        // references, CDATA, line ends, white space alone is no text, text around an element
        {"<plist><array><string>&lt;&amp;&gt;&quot;&apos;&#65;&#x4e2d;&#x1F600;&amp</string>"
         "<string><![CDATA[<&amp;>]]></string><string>a\r\nb\rc</string><string> \n </string>"
         "<string><i>x</i> y <!-- z --> "
         "w</string><string><![CDATA[]]>v</string><string>&#0;t</string></array></plist>",
         "[s\"<&>\"'A\xE4\xB8\xAD\xF0\x9F\x98\x80&amp\",s\"<&amp;>\",s\"a\nb\nc\",s\"\",s\" y "
         "\",s\"\",s\"\"]",
         ""},
        // a key given twice keeps its last value; keys come out in order
        {"<plist><dict><key>b</key><true/><key>a</key><false/><key>b</key><real>2.5</real></dict></plist>",
         "{a=b0,b=r2.5}", ""},
        // only the first <plist> at the top and its first value count; a NUL byte ends the text
        {"<x/>text<plist><string>1</string><dict/></plist><plist><i/></plist>" + std::string(1, '\0') + "<",
         "s\"1\"", ""},
        {"<plist><array/></plist>", "[]", ""},
        {"<plist><dict><key>a</key><string>x</string></dict>", nullptr, "malformed XML"},
        {"<plist><dict></array></plist>", nullptr, "malformed XML"},
        {"<plist a=1/>", nullptr, "malformed XML"},
        {"<plist a='1'b='2'/>", nullptr, "malformed XML"},
        {"<plist><!-- open</plist>", nullptr, "malformed XML"},
        {"<plist><![CDATA[x</plist>", nullptr, "malformed XML"},
        {"<plist><!DOCTYPE x></plist>", nullptr, "malformed XML"},
        {"<plist></plist></plist>", nullptr, "malformed XML"},
        {"< plist/>", nullptr, "malformed XML"},
        {"", nullptr, "malformed XML"},
        // well-formed, but no property list: the XML reports come first
        {"<plist><foo/></plist><", nullptr, "malformed XML"},
        {"<dict/>", nullptr, "not a property list"},
        {"<plist> </plist>", nullptr, "empty property list"},
        {"<plist><foo/></plist>", nullptr, "unknown property-list element <foo>"},
        {"<plist><integer>1x</integer></plist>", nullptr, "bad number \"1x\""},
        {"<plist><dict><string>v</string></dict></plist>", nullptr, "dictionary value without a key"},
        {"<plist><dict><key>a</key><key>b</key></dict></plist>", nullptr, "key \"a\" without a value"},
        {"<plist><dict><key>a</key></dict></plist>", nullptr, "key \"a\" without a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string error;
        const auto v = plist::parse(c.xml, &error);
        if (c.value) {
            ASSERT_TRUE(v) << error;
            EXPECT_EQ(described(*v), c.value);
        } else {
            EXPECT_FALSE(v);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message may go on with details after the listed words.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // Nesting: 33 levels below the top value are read, one more is refused.
    auto nested = [](int levels) {
        std::string xml = "<plist>";
        for (int i = 0; i < levels; ++i) xml += "<array>";
        for (int i = 0; i < levels; ++i) xml += "</array>";
        return xml + "</plist>";
    };
    std::string error;
    EXPECT_TRUE(plist::parse(nested(33), &error)) << error;
    EXPECT_FALSE(plist::parse(nested(34), &error));
    EXPECT_EQ(error, "property list nested too deeply");
    // Found by key without a copy of it.
    const auto dict =
        plist::parse("<plist><dict><key>b</key><true/><key>a</key><false/></dict></plist>", &error);
    ASSERT_TRUE(dict);
    // Asserted first because the next line reads through the result. That line then shows that a
    // key whose value is false is still found, unlike the absent "c".
    ASSERT_TRUE(dict->find("a"));
    EXPECT_FALSE(dict->find("a")->flag);
    EXPECT_TRUE(dict->find("b")->flag);
    EXPECT_FALSE(dict->find("c"));
    EXPECT_FALSE(dict->find(""));
}

// Runs without the fixture, so there is no search path and no reset cache. The test empties the
// frame cache itself and passes the sheet's full path.
TEST(AssetGen, GeneratedSheetLoadsEveryFrame) {
    auto dir = testsupport::tempDir("assetgen");
    std::vector<std::string> names = {"btn_ok", "btn_cancel", "icon_gold", "bg_1", "bg_2"};
    std::string error;
    // The generator writes the sheet that the loader then reads, so the two are checked against
    // each other: each name must come back as a 32x32 frame.
    ASSERT_TRUE(assetgen::writeSheet(dir.string(), "ui", names, 32, &error)) << error;
    auto& cache = engine::SpriteFrameCache::instance();
    // Frames filed by an earlier test would still be in the shared cache and could answer for
    // names the generated sheet lacks.
    cache.reset();
    ASSERT_TRUE(cache.addSpriteFramesWithFile((dir / "ui.plist").string()));
    for (auto& n : names) EXPECT_EQ(cache.getSpriteFrameByName(n)->getRect().size, engine::Size(32, 32)) << n;
    std::filesystem::remove_all(dir);
}
