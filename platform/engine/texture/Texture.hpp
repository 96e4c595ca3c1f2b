#pragma once
// A decoded picture. Pixels are kept in memory as 8-bit RGBA (bytes in R, G, B, A order,
// rows top first, no padding), which is what the window backend uploads or wraps in an
// SDL_Surface. The "GPU name" models the uploaded copy: non-zero while the texture is
// resident, 0 after releaseGLTexture(); reloadGLTexture() gives it a fresh name. The
// pixels stay either way, so a reload never touches the file again. A picture made from
// file bytes keeps those (compressed) bytes: once a window has its own copy, its pixels can
// be let go (releasePixels) and are decoded again should anything read them later.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    // Largest edge accepted from any input, in pixels. Bigger claims in a file header are
    // refused before any pixel memory is reserved.
    static constexpr int kMaxEdge = 8192;

    // Decodes PNG, JPEG, BMP, GIF or TGA bytes. Answers nullptr and sets *error when the
    // data is empty, truncated, not a picture, or larger than kMaxEdge on either edge.
    static std::shared_ptr<Texture> createWithData(const std::vector<uint8_t>& bytes, const std::string& key,
                                                     std::string* error = nullptr);
    // The same, keeping the bytes so that the pixels can be released and decoded again.
    static std::shared_ptr<Texture> createWithFileData(std::vector<uint8_t> bytes, const std::string& key,
                                                       std::string* error = nullptr);
    // A PNG that states its size in its header, decoded on the first look at its pixels
    // (pixels(), pixelAt()): a picture loaded ahead of need costs no decoding or pixel memory
    // until something draws or reads it. nullptr and *error for data that is no PNG or states
    // an edge out of range; other formats are decoded at once, as by createWithData. Should
    // the pixels then fail to decode, they read transparent and a log line says why.
    static std::shared_ptr<Texture> createOnFirstUse(std::vector<uint8_t> bytes, const std::string& key,
                                                     std::string* error = nullptr);
    // Wraps caller-made RGBA pixels (size must be width * height * 4).
    static std::shared_ptr<Texture> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                       const std::string& key);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The span stays valid until releasePixels().
    std::span<const uint8_t> pixels() const {
        if (!pixels_) decode();
        return {pixels_, size_t(width_) * size_t(height_) * 4};
    }
    // False while the picture waits for its first use, and after releasePixels().
    bool isDecoded() const { return pixels_ != nullptr; }
    // Lets the decoded pixels go when the picture's file bytes are kept to decode them again
    // (a picture made from a file); true when they went. For a window's renderer once it has
    // its own copy: the next read of the pixels decodes the file bytes again.
    bool releasePixels();
    // RGBA of one pixel (x from the left, y from the top); all zero outside.
    uint32_t pixelAt(int x, int y) const;
    const std::string& getPath() const { return path_; }

    unsigned getName() const { return name_; }
    bool hasGLTexture() const { return name_ != 0; }
    void releaseGLTexture() { name_ = 0; }
    void reloadGLTexture();

private:
    // A decoded picture keeps the decoder's own surface as its pixels; a made one, its vector.
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };

    Texture() = default;
    static unsigned nextName();
    // Takes the decoded RGBA surface as the pixels.
    void adopt(SDL_Surface* rgba) const;
    // Decodes the kept file bytes into the pixels.
    void decode() const;

    int width_ = 0;
    int height_ = 0;
    // The pixels, in surface_ or made_; decoded from encoded_ on first use (nullptr until
    // then, and after releasePixels()).
    mutable const uint8_t* pixels_ = nullptr;
    mutable std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    mutable std::vector<uint8_t> made_;
    mutable std::vector<uint8_t> encoded_;
    std::string path_;
    unsigned name_ = 0;
};

}  // namespace engine
