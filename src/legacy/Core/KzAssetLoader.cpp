#include "src/legacy/Core/KzAssetLoader.hpp"

#include "src/legacy/KzCache.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzAssetLoader::KzAssetLoader() : core_(AsyncLoadImage::getLoading()) {}

void KzAssetLoader::add(const std::shared_ptr<KzAssetDescriptor>& descriptor) {
    if (!descriptor || list_map_.count(descriptor->get_path())) return;
    list_map_.insert(descriptor->get_path());
    list_.push_back(descriptor);
}

void KzAssetLoader::add_all(const std::vector<std::shared_ptr<KzAssetDescriptor>>& descriptors) {
    for (const auto& d : descriptors) add(d);
}

void KzAssetLoader::add_path(const std::string& path) {
    add(std::make_shared<KzAssetDescriptor>(path));
}

void KzAssetLoader::end_core() {
    if (!core_) return;
    core_->delete_();
    core_.reset();
}

void KzAssetLoader::start() {
    if (started_ || is_destroyed() || !core_) return;
    started_ = true;
    total_ = static_cast<int>(list_.size());
    count_ = 0;
    if (total_ == 0) {
        end_core();
        dispatch_event(KzAssetLoaderEvent::COMPLETE);
        return;
    }
    // Each load keeps this function; it may call after the loader is gone, so it checks
    // the loader's life token first.
    std::weak_ptr<const void> life = life_token();
    core_->registerFunc([this, life](const std::string&) {
        if (!life.expired()) on_file_finished();
    });
    // Copied: a load cannot finish inside add(), but the loop must not depend on that.
    const std::shared_ptr<AsyncLoadImage> core = core_;
    for (const auto& descriptor : list_) {
        descriptor->set_image(core->add(descriptor->get_path()));
        KzCache::add_asset(descriptor);
    }
}

void KzAssetLoader::on_file_finished() {
    if (!core_ || is_destroyed()) return;
    ++count_;
    const double percent = 100.0 * count_ / total_;
    std::weak_ptr<const void> life = life_token();
    dispatch_event(KzAssetLoaderEvent::PROGRESS, {percent, list_[static_cast<size_t>(count_ - 1)]});
    // A listener may have destroyed or freed the loader.
    if (life.expired() || is_destroyed()) return;
    if (count_ >= total_) {
        end_core();
        dispatch_event(KzAssetLoaderEvent::COMPLETE);
    }
}

void KzAssetLoader::destroy() {
    if (is_destroyed()) return;
    end_core();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Core.KzAssetLoader", [] { return std::any{}; });
