#pragma once
// SDL copies of the engine's decoded pictures, one per (picture, look). The looks are the
// grey, silhouette and alpha-mask programs, baked into the copy on the CPU with the engine's reference
// formulas, so any SDL renderer (the software one included) draws them. Copies are made on
// first use and dropped when their picture is gone.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

namespace engine {
class Texture;
}

namespace backend {

// Whether the renderer draws on the CPU from textures kept in memory (SDL's software
// renderer): locking one of its streaming textures hands out the very pixels it draws from.
bool drawsInMemory(SDL_Renderer* renderer);

// How a picture is recoloured: the framework's programs of the same names.
enum class Look { Plain, Gray, White, Black };

class TextureStore {
public:
    // How a copy's pixels reach SDL. Locked: converted straight into a streaming texture's own
    // pixels, which a renderer that draws on the CPU keeps in memory as they are (no scratch
    // copy, no second copy by SDL). Banded: converted a band of rows at a time into a scratch
    // band and uploaded into a static texture, for a renderer that keeps its textures elsewhere.
    enum class Upload { Locked, Banded };
    // Locked on a renderer that draws in memory, Banded otherwise.
    explicit TextureStore(SDL_Renderer* renderer);
    TextureStore(SDL_Renderer* renderer, Upload upload) : renderer_(renderer), upload_(upload) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // nullptr when the picture has no pixels or SDL refuses the copy.
    // A mask applies to the plain and grey looks ("mask", "maskGray").
    // A copy answered earlier stays valid until the next collect(), even when its entry is
    // replaced: draws queued with it may not have reached SDL yet.
    SDL_Texture* get(const std::shared_ptr<engine::Texture>& texture, Look look = Look::Plain,
                     const std::shared_ptr<engine::Texture>& mask = nullptr);
    // The part `rect` of a copy answered by get(), as a texture of its own with the same
    // pixels (made on first use, kept with the copy); nullptr when it cannot be made. SDL's
    // software renderer turns a whole texture without first cutting the part out of it.
    SDL_Texture* part(SDL_Texture* copy, const SDL_Rect& rect);
    // Drops copies whose picture (or mask) no longer exists, and replaced ones.
    void collect();
    // Once a copy is made, the picture's own pixels are let go where it can decode them again
    // (engine::Texture::releasePixels): SDL's copy is the one drawn, and a later read (another
    // look, a hit test on its alpha, a screenshot's renderer) decodes the file bytes again.
    // Off by default: a renderer drawn now and then (a screenshot) would decode every time.
    void setReleasePixelsOnUpload(bool release) { releasePixels_ = release; }
    size_t size() const { return entries_.size(); }

private:
    using Rect = std::tuple<int, int, int, int>;
    struct Entry {
        std::weak_ptr<engine::Texture> texture;
        std::weak_ptr<engine::Texture> mask;
        SDL_Texture* sdl = nullptr;
        Look look = Look::Plain;
        std::map<Rect, SDL_Texture*> parts;
    };
    using Key = std::tuple<const engine::Texture*, const engine::Texture*, Look>;
    // A copy of the look's pixels of the picture's part `rect` (inside the picture); nullptr
    // when SDL refuses it.
    SDL_Texture* upload(const engine::Texture& texture, const engine::Texture* mask, Look look,
                        const Rect& rect);
    void destroy(Entry& e);
    SDL_Renderer* renderer_;
    Upload upload_;
    std::vector<uint8_t> band_;  // the Banded road's converted rows, kept from copy to copy
    bool releasePixels_ = false;
    std::map<Key, Entry> entries_;
    std::vector<SDL_Texture*> retired_;  // replaced copies, destroyed by collect()
    // The entry answered last: scenes draw run after run of sprites from one sheet.
    std::map<Key, Entry>::iterator last_ = entries_.end();
    std::map<SDL_Texture*, Key> keyOf_;  // the entry of each copy
};

}  // namespace backend
