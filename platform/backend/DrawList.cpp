/*
 * Records a frame's draws and sends them to SDL in flush, joining geometry of one texture and
 * blend mode into batches so that fewer draw calls are made. begin lays a grid of tiles over the
 * output, and each tile holds the number of the latest draw that touched it. With reordering on,
 * batch reads the grid to see whether new geometry may join an earlier batch without changing what
 * lies on top; with it off, only the very last draw can be joined. Copies and fills stay draws of
 * their own but mark the grid too.
 */
#include "platform/backend/DrawList.hpp"

#include <algorithm>
#include <cstring>

namespace backend {

void DrawList::begin(int width, int height) {
    draws_.clear();
    batchesUsed_ = 0;
    open_.clear();
    // Rounded up so that a partly covered tile at the edge counts: if kTile were 32, a width of
    // 100 would give (100 + 31) / 32 = 4 tiles.
    tilesX_ = std::max(0, (width + kTile - 1) / kTile);
    tilesY_ = std::max(0, (height + kTile - 1) / kTile);
    touched_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
}

// Gives a half-open range of tiles. A rectangle that is empty or wholly outside the output gives
// the empty range, for which lastTouch returns 0 and touch marks nothing.
DrawList::Tiles DrawList::tilesOf(const SDL_Rect& r) const {
    if (r.w <= 0 || r.h <= 0) return Tiles{0, 0, 0, 0};
    // Pixels left of or above the output fall in no tile; floor division keeps them there.
    auto tile = [](int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); };
    // The last covered pixel is x + w - 1, and the final + 1 makes the end exclusive. With tiles
    // of 32, x = 30 and w = 4 cover pixels 30 to 33 and give tiles 0 up to but not including 2;
    // pixel -1 falls in tile -1, where plain division would say 0.
    Tiles t{tile(r.x), tile(r.y), tile(r.x + r.w - 1) + 1, tile(r.y + r.h - 1) + 1};
    t.x0 = std::clamp(t.x0, 0, tilesX_);
    t.x1 = std::clamp(t.x1, 0, tilesX_);
    t.y0 = std::clamp(t.y0, 0, tilesY_);
    t.y1 = std::clamp(t.y1, 0, tilesY_);
    if (t.x0 >= t.x1 || t.y0 >= t.y1) return Tiles{0, 0, 0, 0};
    return t;
}

uint32_t DrawList::lastTouch(const Tiles& t) const {
    uint32_t last = 0;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint32_t* row = &touched_[size_t(y) * size_t(tilesX_)];
        for (int x = t.x0; x < t.x1; ++x) last = std::max(last, row[x]);
    }
    return last;
}

void DrawList::touch(const Tiles& t, uint32_t seq) {
    for (int y = t.y0; y < t.y1; ++y) {
        uint32_t* row = &touched_[size_t(y) * size_t(tilesX_)];
        // A tile's number never goes down, so it keeps naming the latest draw there.
        for (int x = t.x0; x < t.x1; ++x) row[x] = std::max(row[x], seq);
    }
}

DrawList::Draw& DrawList::push(const Draw& draw, const SDL_Rect& bounds) {
    draws_.push_back(draw);
    if (reordering_) touch(tilesOf(bounds), seqOf(draws_.size() - 1));
    return draws_.back();
}

// Say texture A is drawn, then B, then A again. If the new geometry shares no tile with B it joins
// the first batch of A; if it does, it must stay above B and gets a new batch. A joined batch
// comes back with its earlier geometry, so the caller's new indices have to count from the
// vertices already in it.
DrawList::Batch& DrawList::batch(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& bounds) {
    if (reordering_) {
        for (const Open& o : open_) {
            if (o.texture != texture || o.blend != blend) continue;
            const Tiles tiles = tilesOf(bounds);
            // Nothing after the batch touches these pixels: drawing them with it changes nothing.
            if (lastTouch(tiles) > seqOf(o.draw)) break;
            // The batch keeps its place in the list, so the tiles get its old number and not that
            // of a new draw.
            touch(tiles, seqOf(o.draw));
            return batches_[draws_[o.draw].batch];
        }
    } else if (!draws_.empty() && draws_.back().kind == Draw::Kind::Batch &&
               draws_.back().texture == texture && draws_.back().blend == blend) {
        return batches_[draws_.back().batch];
    }
    // begin and flush reset batchesUsed_ but leave batches_ as it is, so a batch used before is
    // cleared here and its vectors keep their memory.
    if (batchesUsed_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[batchesUsed_];
    b.vertices.clear();
    b.indices.clear();
    Draw d{};
    d.kind = Draw::Kind::Batch;
    d.texture = texture;
    d.blend = blend;
    d.batch = batchesUsed_++;
    push(d, bounds);
    if (reordering_) {
        const Open o{texture, blend, draws_.size() - 1};
        auto same = [&](const Open& k) { return k.texture == texture && k.blend == blend; };
        // The newer batch takes over the entry of its texture and blend mode. With one entry for
        // each pair, the search above can stop at the first match.
        auto it = std::find_if(open_.begin(), open_.end(), same);
        if (it != open_.end())
            *it = o;
        else
            open_.push_back(o);
    }
    return b;
}

// bounds serves only the grid and has to cover all that the draw can change, rotation included.
// Were it too small, later geometry could join a batch beneath this picture and vanish under it.
void DrawList::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle, bool flipV,
                    SDL_Color color, const SDL_Rect& bounds) {
    Draw d{};
    d.kind = Draw::Kind::Copy;
    d.texture = texture;
    d.src = src;
    d.dst = dst;
    d.angle = angle;
    d.color = color;
    d.flipV = flipV;
    push(d, bounds);
}

void DrawList::fill(const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend, const SDL_Rect& bounds) {
    Draw d{};
    d.kind = Draw::Kind::Fill;
    d.dst = dst;
    d.color = color;
    d.blend = blend;
    push(d, bounds);
}

void DrawList::flush() {
    if (draws_.empty()) return;
    for (const Draw& d : draws_) {
        switch (d.kind) {
            case Draw::Kind::Batch: {
                const Batch& b = batches_[d.batch];
                // A batch that was asked for but never filled costs no draw call.
                if (b.indices.empty()) break;
                // Pictures keep the usual mode; a batch of another mode sets it for its one draw.
                const bool ownMode = d.blend != SDL_BLENDMODE_BLEND && d.texture;
                if (ownMode) SDL_SetTextureBlendMode(d.texture, d.blend);
                SDL_RenderGeometry(renderer_, d.texture, b.vertices.data(), int(b.vertices.size()),
                                   b.indices.data(), int(b.indices.size()));
                // Copies set no blend mode of their own, so the texture must be back in the usual
                // one before the next of them.
                if (ownMode) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
                // The software renderer's copies of the batch's quads left their colour on the texture.
                if (d.texture == modTexture_) modTexture_ = nullptr;
                ++drawCalls_;
                break;
            }
            case Draw::Kind::Copy:
                // SDL keeps a texture's modulation; runs of one picture in one colour set it once.
                if (d.texture != modTexture_ || std::memcmp(&d.color, &modColor_, sizeof(SDL_Color)) != 0) {
                    SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                    SDL_SetTextureAlphaMod(d.texture, d.color.a);
                    modTexture_ = d.texture;
                    modColor_ = d.color;
                }
                // The plain call serves the usual upright picture; in the other, the null centre
                // makes SDL turn it about the middle of dst.
                if (d.angle == 0 && !d.flipV)
                    SDL_RenderCopyF(renderer_, d.texture, &d.src, &d.dst);
                else
                    SDL_RenderCopyExF(renderer_, d.texture, &d.src, &d.dst, d.angle, nullptr,
                                      d.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                ++drawCalls_;
                break;
            case Draw::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, d.blend);
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(renderer_, &d.dst);
                ++drawCalls_;
                break;
        }
    }
    // The entries of open_ are positions in draws_, so both are emptied together. The numbers
    // start over with the empty list, and old ones left in the grid would keep new geometry from
    // joining.
    draws_.clear();
    batchesUsed_ = 0;
    open_.clear();
    if (reordering_) std::fill(touched_.begin(), touched_.end(), 0);
}

}  // namespace backend
