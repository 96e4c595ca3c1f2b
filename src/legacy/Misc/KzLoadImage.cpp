/*
 * Hands sheet and picture paths to one shared asynchronous loader and builds the screen shown
 * while a scene loads. The loading view picks one picture row when it is constructed, registers
 * that row's frames and stacks the picture, the bar and a line of text as children. Progress
 * reports pass through the view to the bar, which animates from its present value to the new one.
 * Closing the view takes it off the screen first and then uses the remembered row to drop the same
 * frames and texture from the caches.
 */
#include "src/legacy/Misc/KzLoadImage.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/korin/Random.hpp"
#include "src/legacy/AsyncLoadImage.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// ---- KzLoadImage ----

const std::shared_ptr<AsyncLoadImage>& KzLoadImage::loader() {
    // Built by the first call and kept for the rest of the program; the registrar at the end of
    // the code makes that call.
    static const std::shared_ptr<AsyncLoadImage> shared = AsyncLoadImage::getLoading();
    return shared;
}

KzLoadImage::KzLoadImage(const std::vector<std::string>& paths, Callback callback, const std::string& kind) {
    load_image(paths, std::move(callback), kind);
}

void KzLoadImage::load_image(const std::vector<std::string>& paths, Callback callback,
                             const std::string& kind) {
    const auto& shared = loader();
    // The callback is registered before its paths are queued, so the loader already holds it when
    // the first load starts.
    shared->registerFunc(std::move(callback));
    for (const auto& path : paths) {
        if (kind == "plist")
            shared->addSprite(path);
        else if (kind == "png")
            shared->addPng(path);
    }
}

// ---- KzLoadProcessTimer ----

KzLoadProcessTimer::KzLoadProcessTimer(std::optional<KzProgressType> type, double,
                                       const LegacyPoint& midpoint, const LegacyPoint& change_rate,
                                       std::optional<std::string> progress_picture) {
    // The bar sits 70 above the bottom point and the view's text 40 above it, which leaves 30
    // between their positions.
    const LegacyPoint at = addPoints(VisibleRect::bottom(), makePoint(0, 70));
    // A missing background frame leaves progress_bar_bg_ null and the bar is built without it, so
    // test the pointer before using it.
    if (auto frame = kz_sprite_frame("loading_bar_bg")) {
        progress_bar_bg_ = engine::Sprite::createWithSpriteFrame(frame);
        progress_bar_bg_->setPosition(at.x, at.y);
        core_->addChild(progress_bar_bg_);
    }
    // Without a type the bar falls back to BAR. The 1 is the starting percentage.
    progress_ = kz_make_progress("loading_bar_progress", type.value_or(KzProgressType::BAR), 1, midpoint,
                                 change_rate);
    progress_->setAnchorPoint(engine::Vec2(0.5, 0.5));
    progress_->setPosition(at.x, at.y);
    core_->addChild(progress_);
    KzCache::add_cache(progress_picture);
}

// The action runs on the bar itself, not on core_ as in the base class, so the background stays
// out of it.
std::shared_ptr<engine::Action> KzLoadProcessTimer::run_action(std::shared_ptr<engine::Action> action) {
    if (!action) return nullptr;
    return progress_->runAction(std::move(action));
}

void KzLoadProcessTimer::update_press(double percent, double seconds) {
    // The start value is read from the bar at the call: with the bar at 30, a call for 60 runs
    // from 30 to 60 instead of starting over.
    progress_->runAction(engine::ProgressFromTo::create(seconds, progress_->getPercentage(), percent));
}

// ---- KzLoadingView ----

const std::array<KzLoadingPicture, 4>& KzLoadingView::pictures() {
    static const std::array<KzLoadingPicture, 4> rows{{
        {"loading/loading_bailong.plist", "loading/loading_bailong.jpg", "loading_bailong"},
        {"loading/loading_yaohou.plist", "loading/loading_yaohou.jpg", "loading_yaohou"},
        {"loading/loading_niumow.plist", "loading/loading_niumow.jpg", "loading_niumow"},
        {"loading/loading_ziwei.plist", "loading/loading_ziwei.jpg", "loading_ziwei"},
    }};
    return rows;
}

KzLoadingView::KzLoadingView() {
    init();
}

void KzLoadingView::init() {
    // 0 and 3 are the first and last index of the four rows, so a change in the number of rows
    // must change these bounds too. The row is copied into the view because close() needs its file
    // names again.
    loding_pic_ = pictures()[korin::Random::shared().uniform(0, 3)];
    // Decoded when first drawn: a scene that builds its screen at once closes this view
    // before any frame shows it.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFileOnFirstUse(std::string(RESOURCE_PATH) +
                                                                           loding_pic_.frame_file);

    // The sprite finds its picture by frame name, so the sheet has to be registered before this.
    auto picture = std::make_shared<KzSprite>();
    picture->set_sprite_from_frame_name(loding_pic_.frame_name);
    picture->set_point_position(VisibleRect::center());
    add_child(picture);

    progress_ = std::make_shared<KzLoadProcessTimer>(KzProgressType::BAR, 0, makePoint(0, 0), makePoint(1, 0),
                                                     std::string(RESOURCE_PATH) + "frameui/loadingpress.png");
    add_child(progress_);

    auto text = std::make_shared<KzLabelTTF>(TEXT, "Arial", 22);
    text->set_anchor_point(0.5, 0.5);
    text->set_point_position(addPoints(VisibleRect::bottom(), makePoint(0, 40)));
    text->set_color(KzColor::create(1));
    add_child(text);
}

void KzLoadingView::update_press(double percent, std::optional<double> seconds) {
    progress_->update_press(percent, seconds.value_or(0.1));
}

void KzLoadingView::close() {
    if (get_parent()) {
        remove_from_parent();
    } else if (core_ && core_->getParent()) {
        // Added by a scene's constructor, before the scene had an owner to be recorded as
        // the parent: only the engine tree knows where the view is.
        mark_subtree_removed(*this);
        core_->removeFromParentAndCleanup(true);
    }
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) +
                                                                    loding_pic_.frame_file);
    // The texture is keyed by the path of the picture file, not by that of the frame file, hence
    // the second name of the row.
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) +
                                                         loding_pic_.picture_file);
}

static KzModuleRegistrar registrar("legacy.Misc.KzLoadImage", [] {
    KzLoadImage::loader();
    return std::any{};
});
