#pragma once
// Background picture loading and the loading view of the scenes.
// - KzLoadImage loads sheets ("plist") or pictures ("png") through the one shared
//   asynchronous loader and calls back once per path, on the frame loop, in the order the
//   loads finish; requests that overlap each reach their own callback. Another kind loads
//   nothing. A callback must be given (the loader asserts otherwise).
// - KzLoadingView is a random one of four loading pictures with a bar and a line of text.
// - KzLoadProcessTimer is its bar, starting at 1 %.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"

class AsyncLoadImage;

class KzLoadImage {
public:
    using Callback = std::function<void(const std::string& path)>;

    // The loader every request shares, made when the module loads.
    static const std::shared_ptr<AsyncLoadImage>& loader();

    KzLoadImage(const std::vector<std::string>& paths, Callback callback, const std::string& kind);
    static void load_image(const std::vector<std::string>& paths, Callback callback, const std::string& kind);
};

// One loading picture: its frame file, picture file and frame name (under RESOURCE_PATH).
struct KzLoadingPicture {
    std::string frame_file;
    std::string picture_file;
    std::string frame_name;
};

class KzLoadProcessTimer : public KzLayer {
public:
    KzLoadProcessTimer(std::optional<KzProgressType> type, double initial_percent,
                       const LegacyPoint& midpoint, const LegacyPoint& change_rate,
                       std::optional<std::string> progress_picture);
    std::shared_ptr<engine::Action> run_action(std::shared_ptr<engine::Action> action) override;
    void update_press(double percent, double seconds = 0.1);

    std::shared_ptr<engine::Node> progress_bar_bg_;
    std::shared_ptr<engine::ProgressTimer> progress_;
};

class KzLoadingView : public KzLayer {
public:
    static const std::array<KzLoadingPicture, 4>& pictures();
    static constexpr const char* TEXT = "拼命加载资源中......";

    KzLoadingView();
    void update_press(double percent, std::optional<double> seconds = std::nullopt);
    // Leaves the parent and drops the picture's frames and texture from the caches.
    void close();

    KzLoadingPicture loding_pic_;
    std::shared_ptr<KzLoadProcessTimer> progress_;

private:
    void init();
};
