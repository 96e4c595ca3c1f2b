// Frame time of drawing N sprites from one sheet with the software renderer into an
// 1136 x 640 offscreen surface (the scene walk and the drawing, no present). A quarter of the
// sprites are rotated.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/backend/Offscreen.hpp"
#include "platform/backend/SceneRenderer.hpp"
#include "platform/engine/cache/SpriteFrame.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace {

// A 256 x 256 sheet of 64 frames of 32 x 32, each a different colour with a transparent rim.
std::vector<std::shared_ptr<engine::SpriteFrame>> makeSheet() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            const int cell = (y / 32) * 8 + x / 32;
            const bool rim = x % 32 < 2 || x % 32 > 29 || y % 32 < 2 || y % 32 > 29;
            p[0] = uint8_t(cell * 4), p[1] = uint8_t(255 - cell * 4), p[2] = uint8_t(cell * 37),
            p[3] = rim ? 0 : 255;
        }
    auto tex = engine::Texture::createWithPixels(256, 256, std::move(px), "bench-sheet");
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (int i = 0; i < 64; ++i)
        frames.push_back(engine::SpriteFrame::create(tex, engine::Rect((i % 8) * 32, (i / 8) * 32, 32, 32)));
    return frames;
}

void BM_DrawSprites(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::TestDriver driver;
    auto& director = engine::Director::instance();
    director.getView().setFrameSize(1136, 640);
    const auto frames = makeSheet();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        auto s = engine::Sprite::createWithSpriteFrame(frames[size_t(i) % frames.size()]);
        s->setPosition(double(next() % 1136), double(next() % 640));
        if (i % 4 == 0) s->setRotation(double(next() % 360));  // a quarter of them turned
        driver.scene()->addChild(s);
    }
    driver.step();
    backend::Offscreen out(1136, 640);
    backend::SceneRenderer renderer(out.renderer());
    for (auto _ : state) {
        renderer.renderDirector(director);
        benchmark::ClobberMemory();
    }
    // The time per iteration is the frame time.
    state.counters["draw_calls"] = renderer.lastDrawCalls();
}

}  // namespace

BENCHMARK(BM_DrawSprites)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
