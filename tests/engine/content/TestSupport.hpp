#pragma once
// Small helpers: a temporary folder per test, and PNG pictures written with SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline std::filesystem::path tempDir(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("kz_engine_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Solid RGBA picture; the left half opaque, the right half transparent when `halfClear`.
inline void writePng(const std::filesystem::path& file, int w, int h, bool halfClear = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = (halfClear && x >= w / 2) ? 0 : 255;
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    FILE* f = std::fopen(file.string().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace testsupport
