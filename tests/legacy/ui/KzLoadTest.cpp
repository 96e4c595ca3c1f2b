/*
 * Runs the coroutine delay loader, the image loader and the loading view on a headless director,
 * with time passing only as the driver steps frames. Sheets are written into a temporary directory
 * that is registered as a search path, so relative names such as res/images/loading/a.plist
 * resolve to them. The texture cache is shared by the whole process and is therefore reset before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "tests/legacy/ui/UiFixture.hpp"
#include "tools/assetgen/AssetGen.hpp"

namespace {

class KzLoadTest : public UiFixture {
protected:
    KzLoadTest() {
        // The directory carries the test's name, so two tests never share one. Clearing it first
        // drops what an aborted run left behind.
        root_ = std::filesystem::temp_directory_path() /
                ("kz_ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res/images/loading");
        engine::FileUtils::instance().addSearchPath(root_.string() + "/", true);
        engine::TextureCache::instance().reset();
    }
    ~KzLoadTest() override {
        // The texture cache and the search paths are process-wide and outlive the fixture, so both
        // forget the directory before it is deleted.
        engine::TextureCache::instance().reset();
        engine::FileUtils::instance().resetSearchPaths();
        std::filesystem::remove_all(root_);
    }
    void sheet(const std::string& name, const std::vector<std::string>& frames) {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked as failed
        // but goes on.
        ASSERT_TRUE(assetgen::writeSheet((root_ / "res/images/loading").string(), name, frames, 8));
    }
    std::filesystem::path root_;
};

TEST_F(KzLoadTest, DelayResumesTheBodyNFramesLaterThenCallsDone) {
    std::vector<std::string> trail;
    int frame = 0;
    KzLoadDelay loader(
        [&](KzLoadDelay& self) -> KzLoadDelay::Body {
            trail.push_back("first@" + std::to_string(frame));
            // The body starts in step 1 and waits three frames, so it resumes in step 1 + 3 = 4.
            // The done callback follows in that same step.
            co_await self.delay(3);
            trail.push_back("rest@" + std::to_string(frame));
        },
        [&] { trail.push_back("done@" + std::to_string(frame)); });
    EXPECT_TRUE(trail.empty());  // runs from the next frame on
    // The counter is set before the step it numbers, and the lambdas read it by reference. Steps 5
    // and 6 prove that nothing runs a second time.
    for (frame = 1; frame <= 6; ++frame) driver.step();
    EXPECT_EQ(trail, (std::vector<std::string>{"first@1", "rest@4", "done@4"}));
    EXPECT_FALSE(loader.is_running());
}

TEST_F(KzLoadTest, StopBeforeTheFirstFrameRunsNothing) {
    int runs = 0, done = 0;
    KzLoadDelay loader(
        [&](KzLoadDelay&) -> KzLoadDelay::Body {
            ++runs;
            co_return;
        },
        [&] { ++done; });
    loader.stop();
    driver.steps(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(done, 0);
    // A loader built without a body counts as finished from the start.
    KzLoadDelay nothing(nullptr);
    EXPECT_FALSE(nothing.is_running());
}

// What the body and its callbacks hold goes with stop(), not with the loader: stopped from
// outside between two frames, or by the body itself (then as it suspends, or as it ends).
TEST_F(KzLoadTest, StopLetsGoOfWhatTheBodyHolds) {
    enum class Stop { OUTSIDE, INSIDE_THEN_WAIT, INSIDE_THEN_RETURN };
    for (const Stop how : {Stop::OUTSIDE, Stop::INSIDE_THEN_WAIT, Stop::INSIDE_THEN_RETURN}) {
        auto held = std::make_shared<int>(0);
        auto in_callback = std::make_shared<int>(0);
        // The weak pointers are taken before the strong ones move into the lambdas. After that
        // only the loader's side keeps the integers alive, so expired() tells whether it has let
        // go.
        std::weak_ptr<int> body_side = held, callback_side = in_callback;
        int runs = 0, done = 0;
        KzLoadDelay loader(
            [held = std::move(held), how, &runs](KzLoadDelay& self) -> KzLoadDelay::Body {
                auto local = held;  // in the coroutine's own frame too
                ++runs;
                // The coroutine is still executing here, so its frame with the local copy can't go
                // yet; it has to last until the co_return or the co_await below.
                if (how != Stop::OUTSIDE) self.stop();
                if (how == Stop::INSIDE_THEN_RETURN) co_return;
                co_await self.delay();
                ++runs;
            },
            [in_callback = std::move(in_callback), &done] { ++done; });
        driver.step();
        EXPECT_EQ(runs, 1);
        if (how == Stop::OUTSIDE) loader.stop();
        EXPECT_TRUE(body_side.expired()) << static_cast<int>(how);
        EXPECT_TRUE(callback_side.expired()) << static_cast<int>(how);
        // A wait that survived stop() would resume within these frames and raise runs to 2.
        driver.steps(3);
        EXPECT_EQ(runs, 1) << static_cast<int>(how);
        EXPECT_EQ(done, 0) << static_cast<int>(how);
        EXPECT_FALSE(loader.is_running());
    }
}

TEST_F(KzLoadTest, FailingBodyEndsWithoutDoneAndLogs) {
    engine::LogCapture log;
    int done = 0;
    KzLoadDelay loader(
        [](KzLoadDelay& self) -> KzLoadDelay::Body {
            co_await self.delay();
            throw std::runtime_error("broken cell");
        },
        [&] { ++done; });
    // The throw happens inside a driver step. The loader has to catch it there, because an
    // exception leaving driver.steps would fail the test.
    driver.steps(4);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(loader.is_running());
    EXPECT_TRUE(log.contains("broken cell"));
}

TEST_F(KzLoadTest, EachRequestCallsItsOwnCallbackOncePerPath) {
    sheet("a", {"fa"});
    sheet("b", {"fb"});
    std::vector<std::string> first, second;
    KzLoadImage(
        {"res/images/loading/a.plist", "res/images/loading/b.plist"},
        [&](const std::string& p) { first.push_back(p); }, "plist");
    // This request overlaps the first on sheet b but asks for the picture, and it must still get
    // its own call.
    KzLoadImage(
        {"res/images/loading/b.png"}, [&](const std::string& p) { second.push_back(p); }, "png");
    // The type "jpg" leads to no callback: second ends up with the b.png entry alone.
    KzLoadImage(
        {"res/images/loading/a.plist"}, [&](const std::string& p) { second.push_back(p); }, "jpg");
    driver.steps(10);
    // Only the number of calls is checked, which leaves the order of the two sheets open.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second, (std::vector<std::string>{"res/images/loading/b.png"}));
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName("fa"));
}

TEST_F(KzLoadTest, LoadingViewBarAndClose) {
    // The view may show any of the listed pictures, so a sheet is written for every row, named
    // after the stem of its file.
    for (const auto& row : KzLoadingView::pictures()) {
        const std::string stem = std::filesystem::path(row.frame_file).stem().string();
        sheet(stem, {row.frame_name});
    }
    frame("loading_bar_bg", 200, 10);
    frame("loading_bar_progress", 200, 10);
    auto view = std::make_shared<KzLoadingView>();
    auto parent = std::make_shared<KzLayer>();
    parent->add_child(view);
    show(parent);
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName(view->loding_pic_.frame_name));
    // The bar starts at 1, not at 0.
    EXPECT_EQ(view->progress_->progress_->getPercentage(), 1);
    view->update_press(50);
    // The fill is animated: after 0.05 s it is still under way between 1 and 50, and after 0.15 s
    // in total it has arrived.
    driver.advance(0.05);
    EXPECT_GT(view->progress_->progress_->getPercentage(), 1);
    EXPECT_LT(view->progress_->progress_->getPercentage(), 50);
    driver.advance(0.1);
    EXPECT_DOUBLE_EQ(view->progress_->progress_->getPercentage(), 50);

    // The name is copied first so that the lookup after close() doesn't depend on the closed view.
    const std::string frame_name = view->loding_pic_.frame_name;
    view->close();
    EXPECT_TRUE(view->is_removed());
    EXPECT_FALSE(engine::SpriteFrameCache::instance().getSpriteFrameByName(frame_name));
    auto again = std::make_shared<KzLoadingView>();  // loads its picture again
    EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrameByName(again->loding_pic_.frame_name));
}

}  // namespace
