// Loading a 256-frame sheet (property-list parse, validation, filing) and looking frames up
// by name. Lookup is one hash probe, so its cost must not grow with the number of frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"

namespace {

// Lays the frames out row by row, 16 to a row on a 64-pixel grid, so frame 17 sits at (64,64) and
// 256 frames fill 1024 x 1024. Each frame is 60 x 60 inside a 64 x 64 source, which leaves the
// 2-pixel trim given in sourceColorRect.
std::string makeSheet(int frames) {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < frames; ++i) {
        int x = (i % 16) * 64, y = (i / 16) * 64;
        s += "<key>frame_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) +
             "," + std::to_string(y) +
             "},{60,60}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
             "<key>sourceColorRect</key><string>{{2,2},{60,60}}</string><key>sourceSize</key><string>{64,64}</string>"
             "</dict>";
    }
    s += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    return s;
}

// 1024 is 16 cells of 64 pixels, so the rectangles of a 256-frame sheet all lie inside the
// texture; a larger sheet would run past its bottom edge.
std::shared_ptr<engine::Texture> sheetTexture() {
    return engine::Texture::createWithPixels(1024, 1024, std::vector<uint8_t>(1024 * 1024 * 4, 255), "bench.png");
}

void BM_LoadSheet256(benchmark::State& state) {
    std::string text = makeSheet(256);
    auto tex = sheetTexture();
    auto& cache = engine::SpriteFrameCache::instance();
    for (auto _ : state) {
        // Emptied on every pass so that each load files its names afresh instead of meeting those
        // of the pass before; the reset is part of the measured time.
        cache.reset();
        bool ok = cache.addSpriteFramesWithContent(text, tex, "bench.plist");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadSheet256);

void BM_LookupByName(benchmark::State& state) {
    auto& cache = engine::SpriteFrameCache::instance();
    cache.reset();
    auto tex = sheetTexture();
    // range(0) sheets of 256 frames each: the lookup time should stay flat.
    for (int sheet = 0; sheet < state.range(0); ++sheet) {
        std::string text = makeSheet(256);
        std::string prefix = "s" + std::to_string(sheet) + "_";
        // The prefix goes in right after the five-character key tag, turning frame_0.png into
        // s0_frame_0.png, so names differ between sheets. The text at p then no longer matches the
        // pattern, and searching on from p + 1 finds the next frame.
        for (size_t p = text.find("<key>frame_"); p != std::string::npos; p = text.find("<key>frame_", p + 1))
            text.insert(p + 5, prefix);
        cache.addSpriteFramesWithContent(text, tex, "bench" + std::to_string(sheet));
    }
    std::vector<std::string> names;
    for (int i = 0; i < 256; ++i) names.push_back("s0_frame_" + std::to_string(i) + ".png");
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index over the 256 names, which works because 256 is a power of two:
        // i = 256 reads names[0] again.
        benchmark::DoNotOptimize(cache.getSpriteFrameByName(names[i++ & 255]));
    }
}
BENCHMARK(BM_LookupByName)->Arg(1)->Arg(16);

}  // namespace
