#pragma once
// The old interface's asynchronous picture loader. Each load captures the function
// registered when it starts, so two requests that overlap each reach their own function;
// every finished file calls it once, on the frame loop, in the order the loads finish.
#include <functional>
#include <memory>
#include <string>

class AsyncLoadImage {
public:
    // Gets the path that was loaded.
    using Callback = std::function<void(const std::string& path)>;

    static std::shared_ptr<AsyncLoadImage> getLoading() { return std::make_shared<AsyncLoadImage>(); }

    void registerFunc(Callback callback) { callback_ = std::move(callback); }
    bool has_callback() const { return static_cast<bool>(callback_); }

    // Starts one load and answers the texture path the native runtime gives for the path.
    // A path holding "plist" after at least one other character is a frame file for the
    // sprite-frame cache; anything else a picture for the texture cache. Without a
    // registered function: an assertion.
    std::string add(const std::string& path);
    std::string addSprite(const std::string& path) { return add(path); }
    std::string addPng(const std::string& path) { return add(path); }
    // Does nothing: loads already started still call their function.
    void delete_() {}

    static bool is_frame_file(const std::string& path);

private:
    Callback callback_;
};
