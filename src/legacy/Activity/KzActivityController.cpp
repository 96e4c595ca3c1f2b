#include "src/legacy/Activity/KzActivityController.hpp"

#include "src/legacy/Activity/KzNorMalActivityView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetHooks.hpp"

std::shared_ptr<KzActivityController> kz_activity_controller() {
    return KzSession::get<KzActivityController>(KzActivityController::MEMBER);
}

void KzActivityController::syn_open_normalactivity_view() {
    const std::string sheet = std::string(RESOURCE_PATH) + SHEET;
    KzCache::add_cache(sheet);
    KzCache::add_cache(std::string(RESOURCE_PATH) + PICTURE);
    KzNetHooks::set_wait();
    KzLoadImage::load_image(
        {sheet},
        [](const std::string&) {
            // The session may have ended while the sheet loaded.
            if (auto self = kz_activity_controller()) self->open_normalactivity_view();
        },
        "plist");
}

void KzActivityController::open_normalactivity_view() {
    KzNetHooks::remove_wait();
    if (normalacitvity_view_) close_normalactivtiy_view();
    normalacitvity_view_ = KzNorMalActivityView::create();
    normalacitvity_view_->set_close_callback([] {
        if (auto self = kz_activity_controller()) self->normalacitvity_view_.reset();
    });
    normalacitvity_view_->show();
}

void KzActivityController::close_normalactivtiy_view() {
    if (auto view = std::move(normalacitvity_view_)) view->close();
    normalacitvity_view_.reset();
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzActivityController>(KzActivityController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Activity.KzActivityController", [] { return std::any{}; });
}  // namespace
