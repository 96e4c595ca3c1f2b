#pragma once
// Loads a set of pictures and sprite sheets asynchronously behind a progress bar.
//
// Fill it (a path added twice loads once), start it once: every file starts loading at
// once through the old interface's picture loader AsyncLoadImage (a frame file into the
// sprite-frame cache, any other file into the texture cache) and is handed to KzCache
// for release before the next large scene. Each finished file dispatches
// "progress" (percent as a double, the descriptor at position count of the add order);
// the last one then dispatches "complete". With no files, "complete" goes out during
// start(), before any listener added afterwards could hear it.
//
// A file that fails to load (missing, unreadable, a broken sheet) finishes like any
// other, so a loading screen never waits forever; its failure is the engine's log line.
// Loads that finish after completion or destroy() are ignored; the loader may be freed
// while loads are under way.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "src/legacy/AsyncLoadImage.hpp"
#include "src/legacy/Core/KzAssetDescriptor.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"

struct KzAssetLoaderEvent {
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* COMPLETE = "complete";
};
inline constexpr const char* EVENT_PROGRESS = KzAssetLoaderEvent::PROGRESS;
inline constexpr const char* EVENT_COMPLETE = KzAssetLoaderEvent::COMPLETE;

class KzAssetLoader : public KzEventDispatcher {
public:
    KzAssetLoader();

    void add(const std::shared_ptr<KzAssetDescriptor>& descriptor);
    void add_all(const std::vector<std::shared_ptr<KzAssetDescriptor>>& descriptors);
    void add_path(const std::string& path);
    template <class Paths>
    void add_all_path(const Paths& paths) {
        for (const auto& path : paths) add_path(path);
    }

    // Starts loading every file; a second start does nothing.
    void start();
    // Once: ends the picture loader, then the dispatcher's destroy.
    void destroy() override;

    int get_count() const { return count_; }
    int get_total() const { return total_; }
    const std::vector<std::shared_ptr<KzAssetDescriptor>>& get_list() const { return list_; }

    // Whether a path names a frame file (sprite sheet) rather than a picture.
    static bool is_frame_file(const std::string& path) { return AsyncLoadImage::is_frame_file(path); }
    // The picture loader while loading may still report; nullptr once loading has ended.
    const std::shared_ptr<AsyncLoadImage>& get_core() const { return core_; }

private:
    void on_file_finished();
    void end_core();

    std::unordered_set<std::string> list_map_;
    std::vector<std::shared_ptr<KzAssetDescriptor>> list_;
    int count_ = 0;
    int total_ = 0;
    bool started_ = false;
    // Made with the loader; dropped when loading ends or on destroy(), after which late
    // loads find no core and are ignored.
    std::shared_ptr<AsyncLoadImage> core_;
};
