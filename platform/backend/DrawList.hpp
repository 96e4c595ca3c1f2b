#pragma once
// The draws of one render waiting for SDL: triangle batches, one per texture and blend mode
// where it can be, copies of their own (turned pictures) and fills, sent to SDL in drawing
// order at flush().
//
// Reordering (on by default): a batch takes the triangles of a later draw of its texture when
// nothing queued after the batch touches the pixels the new draw can cover, so the figures of a
// crowd (shadow, body, name, shadow, body, name, ...) go out as one batch per picture instead of
// taking turns. Draws whose pixels do not meet give the same picture in either order, so the
// output is the same as in plain drawing order. Which pixels were touched since a batch opened
// is kept per 16 x 16 tile of the output: the draw that touched each tile last. Off, only
// consecutive triangles of one texture share a batch.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace backend {

class DrawList {
public:
    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    explicit DrawList(SDL_Renderer* renderer) : renderer_(renderer) {}

    void setReordering(bool on) { reordering_ = on; }
    // A new render on an output of the given pixels, nothing queued.
    void begin(int width, int height);
    // The batch that draws next triangles of the texture in the blend mode, which are to
    // cover no pixel outside `bounds`; append to its vertices and indices (indices count
    // from the batch's first vertex).
    Batch& batch(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& bounds);
    // A copy of its own, through SDL_RenderCopyExF when turned or flipped. `bounds` holds
    // every pixel it can cover.
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle, bool flipV,
              SDL_Color color, const SDL_Rect& bounds);
    void fill(const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend, const SDL_Rect& bounds);
    // Sends everything queued to SDL in drawing order.
    void flush();
    // After the render: textures drawn may go away (and a new one take an old address).
    void end() { modTexture_ = nullptr; }
    // Calls into SDL that drew since resetCount().
    int drawCalls() const { return drawCalls_; }
    void resetCount() { drawCalls_ = 0; }
    // One more call that drew, made by the caller.
    void countCall() { ++drawCalls_; }

private:
    struct Draw {
        enum class Kind : uint8_t { Batch, Copy, Fill } kind;
        SDL_BlendMode blend;
        SDL_Texture* texture;
        size_t batch;  // Batch: its place in batches_
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_Color color;
        bool flipV;
    };
    struct Open {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        size_t draw;  // its place in draws_
    };

    // The tiles a pixel rectangle meets, clipped to the output: x0 <= x < x1, y0 <= y < y1.
    struct Tiles {
        int x0, y0, x1, y1;
    };
    Tiles tilesOf(const SDL_Rect& r) const;
    uint32_t lastTouch(const Tiles& t) const;
    void touch(const Tiles& t, uint32_t seq);
    uint32_t seqOf(size_t draw) const { return uint32_t(draw) + 1; }
    // Appends a draw and marks its tiles.
    Draw& push(const Draw& draw, const SDL_Rect& bounds);

    SDL_Renderer* renderer_;
    bool reordering_ = true;
    std::vector<Draw> draws_;
    std::vector<Batch> batches_;  // kept between flushes for their memory; the first used ones are live
    size_t batchesUsed_ = 0;
    std::vector<Open> open_;  // the batch of each texture and mode that later draws may join
    static constexpr int kTile = 16;
    int tilesX_ = 0, tilesY_ = 0;
    // Per tile, the place + 1 in draws_ of the last draw that may touch it (0: none since
    // the last flush).
    std::vector<uint32_t> touched_;
    // The texture whose colour and alpha modulation were set last, and those values.
    SDL_Texture* modTexture_ = nullptr;
    SDL_Color modColor_{};
    int drawCalls_ = 0;
};

}  // namespace backend
