#pragma once
// The client's command line:
//   --headless          no window and no sound; each frame advances the game by the animation
//                       interval (1/60 s) and waits that long in real time, as the window
//                       does, so `--frames 300` is five seconds in which replies can arrive
//   --unpaced           with --headless: frames back to back, no waiting (tests)
//   --frames N          stop after N frames (N >= 1)
//   --screenshot FILE   after the last frame, draw it offscreen (software renderer) to a PNG
//   --window WxH        window (and headless frame) size in pixels, default 1136x640
//   --stats             start with the frame-time readout shown (F3 switches it in the window)
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct ClientOptions {
    static constexpr int kMaxEdge = 8192;

    bool headless = false;
    bool unpaced = false;
    long frames = -1;  // -1: until the program ends
    std::string screenshot;
    int width = 1136;
    int height = 640;
    bool stats = false;

    // nullopt with *error set on an unknown option, a missing value or a bad number.
    static std::optional<ClientOptions> parse(const std::vector<std::string>& args, std::string* error);
    static std::optional<ClientOptions> parse(int argc, char** argv, std::string* error);
    static const char* usage();
};

}  // namespace backend
