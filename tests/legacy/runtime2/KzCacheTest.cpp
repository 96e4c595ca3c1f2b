/*
 * Checks which frames and textures the cache module releases, and when, and that the shader module
 * finds its programs by name. The cache module keeps two collections: paths marked for release and
 * assets registered by loaders. A sweep releases and empties both, while a single registered asset
 * can also be removed alone. The cases load generated pictures into the engine's caches, sweep,
 * and look at what is left. The shader case works on the shader cache alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AssetFiles.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Core/KzAssetDescriptor.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"

namespace {

engine::SpriteFrameCache& frames() {
    return engine::SpriteFrameCache::instance();
}
engine::TextureCache& textures() {
    return engine::TextureCache::instance();
}
bool has_frame(const char* name) {
    return frames().getSpriteFrameByName(name) != nullptr;
}
// Only looks in the cache and never loads, so it can answer false although the picture is still on
// disk.
bool has_texture(const char* path) {
    return textures().getTextureForKey(path) != nullptr;
}

struct CacheFixture : ::testing::Test {
    AssetFiles files;
    void SetUp() override {
        frames().reset();
        textures().reset();
        // Besides clearing, this marks the login pictures again, so each case begins with a
        // release set that is not empty.
        KzCache::init_module();
        files.sheet("res/images/login", "login", {"login_bg"});
        files.sheet("res/images/login", "login2", {"login2_bg"});
        files.sheet("res/images/town", "town", {"town_bg"});
        files.picture("res/images/login/login2.jpg");
    }
    void TearDown() override {
        frames().reset();
        textures().reset();
        KzCache::init_module();
    }
};

TEST_F(CacheFixture, FirstSweepReleasesTheLoginPicturesOnly) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/login/login.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/login/login2.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/town/town.plist"));
    ASSERT_TRUE(textures().addImage("res/images/login/login2.jpg"));
    // Nothing has been marked by this case: the six entries come from init_module.
    EXPECT_EQ(KzCache::release_set().size(), 6u);

    KzCache::remove_all_unusecache();
    EXPECT_FALSE(has_frame("login_bg"));
    EXPECT_FALSE(has_texture("res/images/login/login.png"));
    EXPECT_FALSE(has_frame("login2_bg"));
    EXPECT_FALSE(has_texture("res/images/login/login2.jpg"));
    // A frame file's entry removes frames only: login2's sheet texture is a .png nobody marked.
    EXPECT_TRUE(has_texture("res/images/login/login2.png"));
    EXPECT_TRUE(has_frame("town_bg"));
    EXPECT_TRUE(has_texture("res/images/town/town.png"));
    // A sweep uses up its marks, so a path must be marked again before a later sweep releases it.
    EXPECT_TRUE(KzCache::release_set().empty());
}

TEST_F(CacheFixture, MarkedTwiceReleasedOnceAndSweepsRepeat) {
    // Uses up the six login marks first, so the count below covers only what this case adds.
    KzCache::remove_all_unusecache();
    // An absent path is accepted and ignored, which spares callers a check.
    KzCache::add_cache(std::nullopt);
    KzCache::add_cache(std::string("res/images/town/town.plist"));
    KzCache::add_cache(std::string("res/images/town/town.plist"));
    KzCache::add_cache(std::string("res/images/town/town.png"));
    // The frame file was marked twice but is held once, which with the texture makes two.
    EXPECT_EQ(KzCache::release_set().size(), 2u);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/town/town.plist"));
    KzCache::remove_all_unusecache();
    EXPECT_FALSE(has_frame("town_bg"));
    EXPECT_FALSE(has_texture("res/images/town/town.png"));

    // The same again after a sweep.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/town/town.plist"));
    KzCache::add_cache(std::string("res/images/town/town.plist"));
    KzCache::remove_all_unusecache();
    EXPECT_FALSE(has_frame("town_bg"));
    // Only the frame file was marked this time, so its frames went and the texture stayed.
    // Releasing both takes two marks, as in the first half.
    EXPECT_TRUE(has_texture("res/images/town/town.png"));
}

TEST_F(CacheFixture, LoaderAssetsGoWithTheSweepOrAlone) {
    KzCache::remove_all_unusecache();
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/town/town.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/login/login.plist"));
    auto town = std::make_shared<KzAssetDescriptor>("res/images/town/town.plist");
    // With the image set, one registered asset covers both the frames and their texture, unlike a
    // plain mark on the frame file.
    town->set_image("res/images/town/town.png");
    auto login = std::make_shared<KzAssetDescriptor>("res/images/login/login.plist");
    login->set_image("res/images/login/login.png");
    KzCache::add_asset(town);
    KzCache::add_asset(login);

    KzCache::remove_asset("res/images/never.plist");  // never registered: nothing
    // Takes out one asset at once and leaves the other registered for the sweep.
    KzCache::remove_asset("res/images/town/town.plist");
    EXPECT_FALSE(has_frame("town_bg"));
    EXPECT_FALSE(has_texture("res/images/town/town.png"));
    EXPECT_TRUE(has_frame("login_bg"));
    EXPECT_EQ(KzCache::loader_assets().size(), 1u);

    KzCache::remove_all_unusecache();
    EXPECT_FALSE(has_frame("login_bg"));
    EXPECT_FALSE(has_texture("res/images/login/login.png"));
    EXPECT_TRUE(KzCache::loader_assets().empty());
    ASSERT_TRUE(frames().addSpriteFramesWithFile("res/images/login/login.plist"));
    // The sweep already dropped the registration, so frames loaded again since then under the same
    // path are left alone.
    KzCache::remove_asset("res/images/login/login.plist");  // already swept: nothing
    EXPECT_TRUE(has_frame("login_bg"));
}

TEST(KzShaderMng, AnswersTheFrameworkProgramsByName) {
    auto& cache = engine::ShaderCache::instance();
    cache.reset();
    // With an empty shader cache the lookup asserts instead of answering null, so the programs
    // must be registered before anyone asks for them.
    EXPECT_THROW(KzShaderMng::get_gray_shader(), korin::AssertionError);
    const char* names[] = {"gray", "default", "white", "black"};
    // The four programs share the same source text, so only their names and identities tell them
    // apart in the checks below.
    for (const char* name : names)
        cache.addGLProgram(engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"),
                           name);
    EXPECT_EQ(KzShaderMng::get_gray_shader(), cache.getGLProgram("gray"));
    EXPECT_EQ(KzShaderMng::get_default_shader(), cache.getGLProgram("default"));
    EXPECT_EQ(KzShaderMng::get_white_shader(), cache.getGLProgram("white"));
    EXPECT_EQ(KzShaderMng::get_black_shader(), cache.getGLProgram("black"));
    EXPECT_NE(KzShaderMng::get_white_shader(), KzShaderMng::get_black_shader());
    // Leaves the process-wide shader cache empty, so these dummy programs do not reach other
    // tests.
    cache.reset();
}

}  // namespace
