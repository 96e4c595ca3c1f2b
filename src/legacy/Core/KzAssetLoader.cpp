#include "src/legacy/Core/KzAssetLoader.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Runtime.hpp"
#include "src/legacy/KzCache.hpp"

KzAssetLoader::KzAssetLoader() = default;

bool KzAssetLoader::is_frame_file(const std::string& path) {
    return path.size() > 1 && path.find("plist", 1) != std::string::npos;
}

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

void KzAssetLoader::start() {
    if (started_ || is_destroyed()) return;
    started_ = true;
    total_ = static_cast<int>(list_.size());
    count_ = 0;
    if (total_ == 0) {
        end_core();
        dispatch_event(KzAssetLoaderEvent::COMPLETE);
        return;
    }
    // Engine callbacks may arrive after this loader is gone: they check its life token.
    std::weak_ptr<const void> life = life_token();
    auto finished = [this, life]() {
        if (!life.expired()) on_file_finished();
    };
    for (const auto& descriptor : list_) {
        const std::string& path = descriptor->get_path();
        if (is_frame_file(path)) {
            engine::SpriteFrameCache::instance().addSpriteFramesWithFileAsync(
                path, [finished](bool) { finished(); });
        } else {
            engine::TextureCache::instance().addImageAsync(
                path, [finished](const std::shared_ptr<engine::Texture>&) { finished(); });
        }
        descriptor->set_image(korin::Runtime::instance().getImagePath(path));
        KzCache::add_asset(descriptor);
    }
}

void KzAssetLoader::on_file_finished() {
    if (!core_active_ || is_destroyed()) return;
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
