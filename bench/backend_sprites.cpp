// Frame time of drawing N sprites from one sheet with the software renderer into an
// 1136 x 640 offscreen surface (the scene walk and the drawing, no present), beside plain
// SDL_RenderCopyF / SDL_RenderCopyExF calls that draw the same pictures at the same places
// into a second surface of the same format. A quarter of the sprites are rotated. Before the
// timing both frames are compared pixel by pixel: pixels_differ must be 0, or the run fails.
// draw_calls are the renderer's calls into SDL (a batch of upright sprites is one).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/SideBySide.hpp"
#include "platform/backend/Offscreen.hpp"
#include "platform/backend/SceneRenderer.hpp"
#include "platform/engine/cache/SpriteFrame.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"

namespace {

constexpr int kW = 1136, kH = 640, kSheet = 256, kCell = 32;

// A 256 x 256 sheet of 64 frames of 32 x 32, each a different colour with a transparent rim.
std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> px(kSheet * kSheet * 4);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            uint8_t* p = &px[size_t(y * kSheet + x) * 4];
            const int cell = (y / kCell) * 8 + x / kCell;
            const bool rim = x % kCell < 2 || x % kCell > 29 || y % kCell < 2 || y % kCell > 29;
            p[0] = uint8_t(cell * 4), p[1] = uint8_t(255 - cell * 4), p[2] = uint8_t(cell * 37),
            p[3] = rim ? 0 : 255;
        }
    return px;
}

// Where one sprite goes: design point (y up) of its centre, its frame and its turn.
struct Placement {
    double x, y, rotation;
    int frame;
};

std::vector<Placement> placements(int count) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i) {
        Placement p{};
        p.frame = i % 64;
        p.x = double(next() % kW);
        p.y = double(next() % kH);
        if (i % 4 == 0) p.rotation = double(next() % 360);  // a quarter of them turned
        out.push_back(p);
    }
    return out;
}

// The same pictures drawn directly: one blended ARGB8888 texture, one copy per sprite.
class PlainCopies {
public:
    PlainCopies(SDL_Renderer* renderer, const std::vector<uint8_t>& rgba,
                const std::vector<Placement>& sprites)
        : renderer_(renderer) {
        std::vector<uint8_t> argb(rgba.size());
        SDL_ConvertPixels(kSheet, kSheet, SDL_PIXELFORMAT_RGBA32, rgba.data(), kSheet * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), kSheet * 4);
        texture_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSheet, kSheet);
        SDL_UpdateTexture(texture_, nullptr, argb.data(), kSheet * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        for (const auto& p : sprites) {
            Copy c;
            c.src = SDL_Rect{(p.frame % 8) * kCell, (p.frame / 8) * kCell, kCell, kCell};
            c.dst = SDL_FRect{float(p.x - kCell / 2.0), float(kH - p.y - kCell / 2.0), float(kCell),
                              float(kCell)};
            c.angle = p.rotation;
            copies_.push_back(c);
        }
    }
    ~PlainCopies() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Copy& c : copies_) {
            if (c.angle == 0)
                SDL_RenderCopyF(renderer_, texture_, &c.src, &c.dst);
            else
                SDL_RenderCopyExF(renderer_, texture_, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    struct Copy {
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
    };
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<Copy> copies_;
};

int pixelsDiffering(const backend::Offscreen& a, const backend::Offscreen& b) {
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += a.pixelAt(x, y) != b.pixelAt(x, y);
    return differ;
}

void BM_DrawSprites(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::TestDriver driver;
    auto& director = engine::Director::instance();
    director.getView().setFrameSize(kW, kH);
    const std::vector<uint8_t> rgba = sheetPixels();
    auto tex = engine::Texture::createWithPixels(kSheet, kSheet, std::vector<uint8_t>(rgba), "bench-sheet");
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (int i = 0; i < 64; ++i)
        frames.push_back(
            engine::SpriteFrame::create(tex, engine::Rect((i % 8) * kCell, (i / 8) * kCell, kCell, kCell)));
    const auto sprites = placements(count);
    for (const auto& p : sprites) {
        auto s = engine::Sprite::createWithSpriteFrame(frames[size_t(p.frame)]);
        s->setPosition(p.x, p.y);
        if (p.rotation != 0) s->setRotation(p.rotation);
        driver.scene()->addChild(s);
    }
    driver.step();
    backend::Offscreen out(kW, kH), plainOut(kW, kH);
    backend::SceneRenderer renderer(out.renderer());
    PlainCopies plain(plainOut.renderer(), rgba, sprites);
    auto project = [&] {
        renderer.renderDirector(director);
        SDL_RenderFlush(out.renderer());
    };

    project();
    plain.draw();
    const double differ = pixelsDiffering(out, plainOut);
    state.counters["pixels_differ"] = differ;
    if (differ != 0) {
        state.SkipWithError("the renderer's pixels differ from plain SDL's");
        return;
    }

    SideBySide timing(state);
    for (auto _ : state) {
        timing.round(project, [&] { plain.draw(); });
        benchmark::ClobberMemory();
    }
    timing.report();
    state.counters["draw_calls"] = renderer.lastDrawCalls();
}

}  // namespace

BENCHMARK(BM_DrawSprites)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
