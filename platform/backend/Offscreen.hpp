#pragma once
// A renderer without a display: SDL's software renderer drawing into an RGBA surface in
// memory. Used for screenshots, for tests and for the benchmark.
#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace backend {

class Offscreen {
public:
    // A surface of width x height pixels; valid() is false when SDL refuses.
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA of one pixel (x from the left, y from the top) packed 0xRRGGBBAA; 0 outside.
    uint32_t pixelAt(int x, int y) const;
    // Writes the surface as PNG; false (with a log line) on failure.
    bool savePng(const std::string& path) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace backend
