/*
 * Loads generated pictures and frame files through the asset loader and records the events it
 * sends as plain text lines. Paths are queued first, start() begins the loads, and their results
 * arrive only as the test driver steps the frame loop. Finished files are registered in the shared
 * cache module, which can later release them together. The cases cover duplicates, failures, an
 * empty queue, and loaders that are destroyed before or during their events. Because the caches
 * are process-wide, the fixture resets them on both sides of each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetFiles.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/KzCache.hpp"

namespace {

struct LoaderFixture : ::testing::Test {
    // Declared first and so destroyed last: the folder and its search path are there before SetUp
    // runs and outlast the loader and the driver.
    AssetFiles files;
    std::unique_ptr<engine::TestDriver> driver;
    std::unique_ptr<KzAssetLoader> loader;
    std::vector<std::string> events;  // "progress <percent> <path>" / "complete"

    void SetUp() override {
        driver = std::make_unique<engine::TestDriver>();
        engine::SpriteFrameCache::instance().reset();
        engine::TextureCache::instance().reset();
        KzCache::init_module();
        // Writes act_1.plist and act_1.png together, so loading the frame file can find its
        // texture.
        files.sheet("res/images/actions", "act_1", {"act_1_idle_0", "act_1_idle_1"});
        files.picture("res/images/item/sword.png");
        loader = std::make_unique<KzAssetLoader>();
        listen(*loader);
    }
    void TearDown() override {
        // The loader goes before the caches are emptied, taking with it the listeners that point
        // back at this fixture.
        loader.reset();
        engine::SpriteFrameCache::instance().reset();
        engine::TextureCache::instance().reset();
        KzCache::init_module();
    }
    void listen(KzAssetLoader& l) {
        l.add_listener(EVENT_PROGRESS, [this](KzEventDispatcher*, const KzArgs& v) {
            // Both arguments are checked for null before use. The percentage is cut to a whole
            // number below, so two files of three are recorded as 66 and not 67.
            const double* percent = kz_arg<double>(v, 0);
            const auto* d = kz_arg<std::shared_ptr<KzAssetDescriptor>>(v, 1);
            ASSERT_TRUE(percent && d);
            events.push_back("progress " + std::to_string(static_cast<int>(*percent)) + " " +
                             (*d)->get_path());
        });
        l.add_listener(EVENT_COMPLETE,
                       [this](KzEventDispatcher*, const KzArgs&) { events.push_back("complete"); });
    }
};

TEST_F(LoaderFixture, TwoFilesReportFiftyThenHundredInAddOrderThenComplete) {
    loader->add_path("res/images/item/sword.png");
    loader->add_path("res/images/actions/act_1.plist");
    loader->start();
    EXPECT_TRUE(events.empty());  // loads finish on the frame loop
    driver->steps(4);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 50 res/images/item/sword.png",
                                                "progress 100 res/images/actions/act_1.plist", "complete"}));
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName("act_1_idle_1"));
    EXPECT_TRUE(engine::TextureCache::instance().getTextureForKey("res/images/item/sword.png"));

    // Both registered for release, with the texture path their load resolved.
    const auto& assets = KzCache::loader_assets();
    // The loader registered its files by path on its own. For the frame file the image is the
    // sheet's .png, which lets the sweep below drop the texture as well as the frames.
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(*assets.at("res/images/actions/act_1.plist")->get_image(), "res/images/actions/act_1.png");
    EXPECT_EQ(*assets.at("res/images/item/sword.png")->get_image(), "res/images/item/sword.png");
    KzCache::remove_all_unusecache();
    EXPECT_FALSE(engine::SpriteFrameCache::instance().getSpriteFrameByName("act_1_idle_1"));
    EXPECT_FALSE(engine::TextureCache::instance().getTextureForKey("res/images/actions/act_1.png"));
}

// Three ways of adding one path end in a single entry, and the descriptor added first is the one
// that is kept: it is the one that receives the image path.
TEST_F(LoaderFixture, SamePathTwiceLoadsOnce) {
    auto named = std::make_shared<KzAssetDescriptor>("res/images/item/sword.png", "sword");
    loader->add(named);
    loader->add_path("res/images/item/sword.png");
    loader->add_all_path(std::vector<std::string>{"res/images/item/sword.png"});
    EXPECT_FALSE(named->get_image());
    loader->start();
    EXPECT_EQ(loader->get_total(), 1);
    // Counted in the texture cache itself, so a second load hidden behind a correct total would
    // still be noticed.
    EXPECT_EQ(engine::TextureCache::instance().pendingAsync(), 1u);
    driver->steps(3);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 100 res/images/item/sword.png", "complete"}));
    EXPECT_EQ(*named->get_image(), "res/images/item/sword.png");
}

TEST_F(LoaderFixture, EmptyLoaderCompletesDuringStart) {
    loader->start();
    // No frame has been stepped yet, so with nothing to load the complete event is sent from
    // inside start(). Listeners must therefore be added before start(), as the second loader
    // shows.
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    KzAssetLoader late;
    late.start();
    listen(late);  // added after: hears nothing
    driver->steps(2);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

// A failed file counts as finished just like a loaded one: one, two and three of three give 33, 66
// and 100. Otherwise one missing picture would keep the complete event from ever arriving.
TEST_F(LoaderFixture, FailedFilesStillFinishSoTheLoaderCompletes) {
    loader->add_path("res/images/missing.png");
    loader->add_path("res/images/missing.plist");
    loader->add_path("res/images/item/sword.png");
    loader->start();
    driver->steps(6);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 33 res/images/missing.png",
                                                "progress 66 res/images/missing.plist",
                                                "progress 100 res/images/item/sword.png", "complete"}));
}

TEST_F(LoaderFixture, DestroyedOrFreedLoaderReportsNothingMore) {
    loader->add_path("res/images/item/sword.png");
    loader->add_path("res/images/actions/act_1.plist");
    loader->start();
    // One step delivers the first of the two files, so the loader is destroyed with a load still
    // under way.
    driver->step();
    ASSERT_EQ(events.size(), 1u);
    loader->destroy();
    // Destroying twice has to be harmless.
    loader->destroy();
    driver->steps(3);
    EXPECT_EQ(events.size(), 1u);
    // The loads it started still arrive in the caches.
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName("act_1_idle_0"));

    events.clear();
    // Empties the frames left by the first half, so that the lookup at the end can only succeed
    // through the second loader's own load.
    engine::SpriteFrameCache::instance().reset();
    auto freed = std::make_unique<KzAssetLoader>();
    listen(*freed);
    freed->add_path("res/images/actions/act_1.plist");
    freed->start();
    // Freed before any step, so the load's result arrives when its loader no longer exists. It
    // must reach the cache without touching the loader.
    freed.reset();
    driver->steps(3);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName("act_1_idle_0"));
}

TEST_F(LoaderFixture, ListenerMayDestroyTheLoaderOnProgress) {
    loader->add_path("res/images/item/sword.png");
    // Frees the loader from inside its own event dispatch. The recording listener was added
    // earlier in SetUp and has already noted the progress; the complete event that would normally
    // follow must not be sent.
    loader->add_listener(EVENT_PROGRESS, [this](KzEventDispatcher*, const KzArgs&) { loader.reset(); });
    loader->start();
    driver->steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 100 res/images/item/sword.png"}));
}

TEST_F(LoaderFixture, LoadsTheAssetIndexSetsThroughItsPictureLoaderUntilComplete) {
    KzAssetMng::clear();
    KzAssetMng::add_action_asset(1, {{100, {"res/images/actions/act_1.plist"}},
                                     {101, {"res/images/actions/act_1.plist", "res/images/item/sword.png"}}});
    // Keeps its own reference, so the picture loader can still be compared after the asset loader
    // has let go of it. The callback is attached by start() and not on creation.
    const std::shared_ptr<AsyncLoadImage> core = loader->get_core();
    ASSERT_TRUE(core);
    EXPECT_FALSE(core->has_callback());
    // The two actions name three paths, but act_1.plist is in both, so the union has two and three
    // events follow: two progress lines and the complete.
    loader->add_all_path(KzAssetMng::get_action_asset(1, 100, 101));
    loader->start();
    EXPECT_EQ(loader->get_total(), 2);
    EXPECT_TRUE(core->has_callback());
    EXPECT_EQ(loader->get_core(), core);
    driver->steps(4);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_FALSE(loader->get_core());  // ended with the loading
    KzAssetMng::clear();
}

// Only the place of "plist" in the name matters, not the ending: "a.plist.bak" counts, while a
// bare "plist" has it at the very first character and does not.
TEST(KzAssetLoaderPaths, FrameFilesAreToldByPlistAfterTheFirstCharacter) {
    EXPECT_TRUE(KzAssetLoader::is_frame_file("res/images/login/login.plist"));
    EXPECT_TRUE(KzAssetLoader::is_frame_file("a.plist.bak"));
    EXPECT_FALSE(KzAssetLoader::is_frame_file("plist"));
    EXPECT_FALSE(KzAssetLoader::is_frame_file("res/images/login/login.png"));
}

}  // namespace
